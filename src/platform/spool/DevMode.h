// SPDX-License-Identifier: MIT
// The printer's device-mode record: the platform's wide-character layout byte for byte
// (220 bytes of public part), followed in memory by dmDriverExtra bytes that belong to the
// printer's driver. A whole record is therefore dmSize + dmDriverExtra bytes long.
#pragma once

#include "platform/rtl/System.h"

#include <cstddef>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

constexpr int CCHDEVICENAME = 32;
constexpr int CCHFORMNAME = 32;

struct DEVMODEW {
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    SHORT dmOrientation;
    SHORT dmPaperSize;
    SHORT dmPaperLength; // 0.1 mm
    SHORT dmPaperWidth;  // 0.1 mm
    SHORT dmScale;       // percent
    SHORT dmCopies;
    SHORT dmDefaultSource;
    SHORT dmPrintQuality; // dots per inch along x, or a DMRES_ value
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
    SHORT dmCollate;
    WCHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmNup; // shares its place with the display flags of a display record
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};

static_assert(sizeof(DEVMODEW) == 220);
static_assert(offsetof(DEVMODEW, dmFields) == 72);
static_assert(offsetof(DEVMODEW, dmPaperSize) == 78);
static_assert(offsetof(DEVMODEW, dmDefaultSource) == 88);
static_assert(offsetof(DEVMODEW, dmFormName) == 102);
static_assert(offsetof(DEVMODEW, dmBitsPerPel) == 168);

using PDEVMODEW = DEVMODEW*;
using LPDEVMODEW = DEVMODEW*;

constexpr WORD DM_SPECVERSION = 0x0401;

// dmFields: which members a record sets, and (from the driver) which it supports.
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_SCALE = 0x00000010;
constexpr DWORD DM_POSITION = 0x00000020;
constexpr DWORD DM_NUP = 0x00000040;
constexpr DWORD DM_DISPLAYORIENTATION = 0x00000080;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_COLOR = 0x00000800;
constexpr DWORD DM_DUPLEX = 0x00001000;
constexpr DWORD DM_YRESOLUTION = 0x00002000;
constexpr DWORD DM_TTOPTION = 0x00004000;
constexpr DWORD DM_COLLATE = 0x00008000;
constexpr DWORD DM_FORMNAME = 0x00010000;
constexpr DWORD DM_LOGPIXELS = 0x00020000;
constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFLAGS = 0x00200000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;
constexpr DWORD DM_ICMMETHOD = 0x00800000;
constexpr DWORD DM_ICMINTENT = 0x01000000;
constexpr DWORD DM_MEDIATYPE = 0x02000000;
constexpr DWORD DM_DITHERTYPE = 0x04000000;
constexpr DWORD DM_PANNINGWIDTH = 0x08000000;
constexpr DWORD DM_PANNINGHEIGHT = 0x10000000;
constexpr DWORD DM_DISPLAYFIXEDOUTPUT = 0x20000000;

// dmOrientation
constexpr SHORT DMORIENT_PORTRAIT = 1;
constexpr SHORT DMORIENT_LANDSCAPE = 2;

// dmColor
constexpr SHORT DMCOLOR_MONOCHROME = 1;
constexpr SHORT DMCOLOR_COLOR = 2;

// dmDuplex
constexpr SHORT DMDUP_SIMPLEX = 1;
constexpr SHORT DMDUP_VERTICAL = 2;   // long edge
constexpr SHORT DMDUP_HORIZONTAL = 3; // short edge

// dmCollate
constexpr SHORT DMCOLLATE_FALSE = 0;
constexpr SHORT DMCOLLATE_TRUE = 1;

// dmPrintQuality below zero: a quality instead of dots per inch.
constexpr SHORT DMRES_DRAFT = -1;
constexpr SHORT DMRES_LOW = -2;
constexpr SHORT DMRES_MEDIUM = -3;
constexpr SHORT DMRES_HIGH = -4;

// dmTTOption
constexpr SHORT DMTT_BITMAP = 1;
constexpr SHORT DMTT_DOWNLOAD = 2;
constexpr SHORT DMTT_SUBDEV = 3;
constexpr SHORT DMTT_DOWNLOAD_OUTLINE = 4;

// dmPaperSize: the platform's paper numbers; drivers and forms number the others from
// DMPAPER_USER up.
constexpr SHORT DMPAPER_LETTER = 1;             // 8.5 x 11 in
constexpr SHORT DMPAPER_LETTERSMALL = 2;        // 8.5 x 11 in
constexpr SHORT DMPAPER_TABLOID = 3;            // 11 x 17 in
constexpr SHORT DMPAPER_LEDGER = 4;             // 17 x 11 in
constexpr SHORT DMPAPER_LEGAL = 5;              // 8.5 x 14 in
constexpr SHORT DMPAPER_STATEMENT = 6;          // 5.5 x 8.5 in
constexpr SHORT DMPAPER_EXECUTIVE = 7;          // 7.25 x 10.5 in
constexpr SHORT DMPAPER_A3 = 8;                 // 297 x 420 mm
constexpr SHORT DMPAPER_A4 = 9;                 // 210 x 297 mm
constexpr SHORT DMPAPER_A4SMALL = 10;           // 210 x 297 mm
constexpr SHORT DMPAPER_A5 = 11;                // 148 x 210 mm
constexpr SHORT DMPAPER_B4 = 12;                // JIS B4, 257 x 364 mm
constexpr SHORT DMPAPER_B5 = 13;                // JIS B5, 182 x 257 mm
constexpr SHORT DMPAPER_FOLIO = 14;             // 8.5 x 13 in
constexpr SHORT DMPAPER_QUARTO = 15;            // 215 x 275 mm
constexpr SHORT DMPAPER_10X14 = 16;             // 10 x 14 in
constexpr SHORT DMPAPER_11X17 = 17;             // 11 x 17 in
constexpr SHORT DMPAPER_NOTE = 18;              // 8.5 x 11 in
constexpr SHORT DMPAPER_ENV_9 = 19;             // 3.875 x 8.875 in
constexpr SHORT DMPAPER_ENV_10 = 20;            // 4.125 x 9.5 in
constexpr SHORT DMPAPER_ENV_11 = 21;            // 4.5 x 10.375 in
constexpr SHORT DMPAPER_ENV_12 = 22;            // 4.75 x 11 in
constexpr SHORT DMPAPER_ENV_14 = 23;            // 5 x 11.5 in
constexpr SHORT DMPAPER_ENV_DL = 27;            // 110 x 220 mm
constexpr SHORT DMPAPER_ENV_C5 = 28;            // 162 x 229 mm
constexpr SHORT DMPAPER_ENV_C3 = 29;            // 324 x 458 mm
constexpr SHORT DMPAPER_ENV_C4 = 30;            // 229 x 324 mm
constexpr SHORT DMPAPER_ENV_C6 = 31;            // 114 x 162 mm
constexpr SHORT DMPAPER_ENV_B4 = 33;            // 250 x 353 mm
constexpr SHORT DMPAPER_ENV_B5 = 34;            // 176 x 250 mm
constexpr SHORT DMPAPER_ENV_B6 = 35;            // 176 x 125 mm
constexpr SHORT DMPAPER_ENV_MONARCH = 37;       // 3.875 x 7.5 in
constexpr SHORT DMPAPER_ISO_B4 = 42;            // 250 x 353 mm
constexpr SHORT DMPAPER_JAPANESE_POSTCARD = 43; // 100 x 148 mm
constexpr SHORT DMPAPER_A6 = 70;                // 105 x 148 mm
constexpr SHORT DMPAPER_JENV_KAKU2 = 71;        // 240 x 332 mm
constexpr SHORT DMPAPER_JENV_KAKU3 = 72;        // 216 x 277 mm
constexpr SHORT DMPAPER_JENV_CHOU3 = 73;        // 120 x 235 mm
constexpr SHORT DMPAPER_JENV_CHOU4 = 74;        // 90 x 205 mm
constexpr SHORT DMPAPER_B6_JIS = 88;            // 128 x 182 mm
constexpr SHORT DMPAPER_JENV_YOU4 = 91;         // 105 x 235 mm
constexpr SHORT DMPAPER_USER = 256;

// dmDefaultSource: the platform's bin numbers; drivers number the others from DMBIN_USER.
constexpr SHORT DMBIN_UPPER = 1;
constexpr SHORT DMBIN_ONLYONE = 1;
constexpr SHORT DMBIN_LOWER = 2;
constexpr SHORT DMBIN_MIDDLE = 3;
constexpr SHORT DMBIN_MANUAL = 4;
constexpr SHORT DMBIN_ENVELOPE = 5;
constexpr SHORT DMBIN_ENVMANUAL = 6;
constexpr SHORT DMBIN_AUTO = 7;
constexpr SHORT DMBIN_TRACTOR = 8;
constexpr SHORT DMBIN_SMALLFMT = 9;
constexpr SHORT DMBIN_LARGEFMT = 10;
constexpr SHORT DMBIN_LARGECAPACITY = 11;
constexpr SHORT DMBIN_CASSETTE = 14;
constexpr SHORT DMBIN_FORMSOURCE = 15;
constexpr SHORT DMBIN_USER = 256;

#pragma GCC visibility pop
