// SPDX-License-Identifier: MIT
// The platform's font records: the logical-font description (LOGFONTW), the text metrics of
// a realized font (TEXTMETRICW) and kerning pairs (KERNINGPAIR), with their constants.
//
// Units: every length is in the logical units of the device context the font is used on.
// A font is realized at its logical size, so a height of -37 gives a 37-unit em whatever
// the mapping mode; drawing then follows the context's logical-to-device transform.
#pragma once

#include "platform/rtl/System.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

constexpr int LF_FACESIZE = 32;

// lfWeight / tmWeight
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_EXTRALIGHT = 200;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_EXTRABOLD = 800;
constexpr LONG FW_HEAVY = 900;

// lfCharSet / tmCharSet
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGEUL_CHARSET = 129;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE OEM_CHARSET = 255;

// lfOutPrecision
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE OUT_STROKE_PRECIS = 3;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_DEVICE_PRECIS = 5;
constexpr BYTE OUT_RASTER_PRECIS = 6;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE OUT_OUTLINE_PRECIS = 8;

// lfClipPrecision
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE CLIP_STROKE_PRECIS = 2;

// lfQuality: antialiased or not; the other values draw antialiased.
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;

// lfPitchAndFamily: pitch in the low two bits, family in the high nibble.
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

// tmPitchAndFamily flags (low nibble). TMPF_FIXED_PITCH set means a variable-pitch font.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr BYTE TMPF_DEVICE = 0x08;

// A logical font.
// - lfHeight < 0: the character height (em) is -lfHeight; > 0: the cell height (ascent +
//   descent) is lfHeight; 0: a default size (a 12-unit em).
// - lfWidth 0 keeps the face's proportions; a non-zero |lfWidth| scales the glyphs
//   horizontally so that the average character width equals it.
// - lfEscapement, in tenths of a degree, turns the baseline counter-clockwise about the
//   reference point; lfOrientation is kept but the glyphs follow the escapement.
// - lfFaceName: up to 31 UTF-16 units and a terminating null. "@" + name is that face's
//   vertical-writing variant (full-width characters stand upright in their vertical forms).
struct LOGFONTW {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_DONTCARE;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
    BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
    BYTE lfQuality = DEFAULT_QUALITY;
    BYTE lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    WCHAR lfFaceName[LF_FACESIZE] = {};
};

// The face name of a logical font, up to its first null (at most 31 units).
String FaceNameOf(const LOGFONTW& lf);
// Stores a face name, cut to 31 units, with the terminating null.
void SetFaceName(LOGFONTW& lf, std::u16string_view name);

// The metrics of a realized font, in logical units.
struct TEXTMETRICW {
    LONG tmHeight = 0; // cell height: tmAscent + tmDescent
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0; // tmHeight minus the em
    LONG tmExternalLeading = 0; // extra space the face asks for between lines
    LONG tmAveCharWidth = 0;    // average character width (lfWidth when that is set)
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0; // always 0: synthesized styles keep the advances
    LONG tmDigitizedAspectX = 0;
    LONG tmDigitizedAspectY = 0;
    WCHAR tmFirstChar = 0;
    WCHAR tmLastChar = 0;
    WCHAR tmDefaultChar = 0;
    WCHAR tmBreakChar = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

// The kerning of one pair of characters: iKernAmount is added to the advance of wFirst
// when wSecond follows it (negative brings them closer).
struct KERNINGPAIR {
    WORD wFirst = 0;
    WORD wSecond = 0;
    int iKernAmount = 0;
    friend bool operator==(const KERNINGPAIR&, const KERNINGPAIR&) = default;
};

#pragma GCC visibility pop
