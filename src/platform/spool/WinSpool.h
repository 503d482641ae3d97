// SPDX-License-Identifier: MIT
// The print spooler: the machine's printers, their drivers' device-mode records and
// capabilities, and the forms they print on.
//
// Where the printers come from:
// - QVPREV_PRINTERS set: the virtual printers of that JSON file only (docs/virtual-printers.md);
//   a malformed file gives no printers and SpoolerConfigurationError() says why.
// - otherwise: the CUPS scheduler's destinations (when it answers within 2 seconds), then the
//   built-in PDF printer "qvprev PDF", which writes one PDF per job into $QVPREV_PDF_DIR, or
//   ~/PDF when that is not set. The default printer is CUPS's default, else the PDF printer.
// The list is read once and kept until RefreshPrinters().
//
// Signatures follow the platform's calls where the toolkit relies on them; lists come back as
// vectors and records travel as byte spans, so nothing is read beyond the bytes that are there.
#pragma once

#include "platform/rtl/System.h"
#include "platform/spool/DevMode.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

using HANDLE = void*;

// EnumPrintersW flags
constexpr DWORD PRINTER_ENUM_DEFAULT = 0x00000001;
constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;
constexpr DWORD PRINTER_ENUM_CONNECTIONS = 0x00000004;

// Printer attribute bits
constexpr DWORD PRINTER_ATTRIBUTE_QUEUED = 0x00000001;
constexpr DWORD PRINTER_ATTRIBUTE_DIRECT = 0x00000002;
constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
constexpr DWORD PRINTER_ATTRIBUTE_SHARED = 0x00000008;
constexpr DWORD PRINTER_ATTRIBUTE_NETWORK = 0x00000010;
constexpr DWORD PRINTER_ATTRIBUTE_HIDDEN = 0x00000020;
constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x00000040;

// A level-4 printer entry.
struct PRINTER_INFO_4W {
    String pPrinterName;
    String pServerName; // empty for a printer of this machine
    DWORD Attributes = 0;
};

// The printers in the spooler's order, hidden ones included. PRINTER_ENUM_LOCAL gives the
// printers of this machine, PRINTER_ENUM_CONNECTIONS those of other servers,
// PRINTER_ENUM_DEFAULT the default printer alone. A server name keeps the printers of that
// server only. Empty when there is no printer.
std::vector<PRINTER_INFO_4W> EnumPrintersW(DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS,
                                           const String& serverName = {});

// The system's default printer; empty when there is no printer.
String GetDefaultPrinterW();

// Reads the printer list afresh (the environment, the JSON file, the scheduler). Handles
// opened before stay usable with the printer as it was.
void RefreshPrinters();

// Why the printer list is empty or incomplete: the malformed QVPREV_PRINTERS file with the
// place and the reason. Empty when the configuration was read without fault.
String SpoolerConfigurationError();

// Access rights
constexpr DWORD PRINTER_ACCESS_ADMINISTER = 0x00000004;
constexpr DWORD PRINTER_ACCESS_USE = 0x00000008;
constexpr DWORD PRINTER_ALL_ACCESS = 0x000F000C;

struct PRINTER_DEFAULTSW {
    String pDatatype;
    const DEVMODEW* pDevMode = nullptr;
    DWORD DesiredAccess = 0;
};

// Opens a printer by name (exact, else ignoring ASCII case). FALSE and a null handle when
// there is no such printer or its driver cannot describe it.
BOOL OpenPrinterW(const String& printerName, HANDLE* printer, const PRINTER_DEFAULTSW* defaults = nullptr);
// FALSE for a handle that is not open.
BOOL ClosePrinter(HANDLE printer);

// DocumentPropertiesW modes
constexpr DWORD DM_UPDATE = 1;
constexpr DWORD DM_COPY = 2;
constexpr DWORD DM_PROMPT = 4;
constexpr DWORD DM_MODIFY = 8;
constexpr DWORD DM_OUT_DEFAULT = DM_UPDATE;
constexpr DWORD DM_OUT_BUFFER = DM_COPY;
constexpr DWORD DM_IN_PROMPT = DM_PROMPT;
constexpr DWORD DM_IN_BUFFER = DM_MODIFY;

// The driver's record for `printer`.
// - mode 0: returns the byte size of the driver's whole record (public part and private part).
// - DM_IN_BUFFER: the driver starts from its defaults and takes from `input` every member that
//   dmFields marks and it supports with a value it accepts; an unknown paper, bin or resolution,
//   an unsupported member and a private part that is not its own are replaced by its defaults.
//   `input` is read only within the span and its own dmSize + dmDriverExtra.
// - DM_IN_PROMPT: the driver's settings dialog (SetDriverSettingsDialog) edits the record;
//   without a dialog the call returns 2 (cancelled).
// - DM_OUT_BUFFER: the resulting record is written to `output`, which must hold the whole
//   record; input and output may be the same bytes.
// Returns 1 (OK), 2 when the dialog was cancelled, -1 on failure (handle not open, output too
// small).
LONG DocumentPropertiesW(void* ownerWindow, HANDLE printer, const String& deviceName, std::span<BYTE> output,
                         std::span<const BYTE> input, DWORD mode);

// The face of the driver's settings dialog, registered by the UI layer: it shows `record` (the
// driver's whole, validated record) for `printerName`, lets the user change it in place and
// returns true when the user accepted. The driver validates the accepted record again.
using DriverSettingsDialog =
    std::function<bool(void* ownerWindow, const String& printerName, std::vector<BYTE>& record)>;
// An empty function removes the dialog.
void SetDriverSettingsDialog(DriverSettingsDialog dialog);

// Settings of a printer's own that the record's public part has no member for (a CUPS
// queue's print-quality, output-bin, print-scaling ...), each with the values the printer
// lists; a record keeps them in its private part. Empty for printers without such settings.
struct PRINTER_CHOICE {
    std::string key;                 // the printer's name for it ("print-scaling")
    String label;                    // as the printer presents it
    std::vector<std::string> values; // its values ("auto", "fit" ...)
    std::vector<String> valueLabels; // as the printer presents them, one per value
};
std::vector<PRINTER_CHOICE> PrinterChoices(const String& printerName);
// The value `record` (a whole record of that printer) sets for `key`; empty when it sets none
// (the printer's default applies).
std::string GetPrinterChoice(const String& printerName, std::span<const BYTE> record, const std::string& key);
// Sets `key` to `value` in the record's private part (an empty value: the printer's default).
// False when the record is not the printer's or the printer lists no such key or value.
bool SetPrinterChoice(const String& printerName, std::vector<BYTE>& record, const std::string& key,
                      const std::string& value);

// DeviceCapabilitiesW queries
constexpr WORD DC_FIELDS = 1;
constexpr WORD DC_PAPERS = 2;
constexpr WORD DC_PAPERSIZE = 3;
constexpr WORD DC_BINS = 6;
constexpr WORD DC_DUPLEX = 7;
constexpr WORD DC_SIZE = 8;
constexpr WORD DC_EXTRA = 9;
constexpr WORD DC_VERSION = 10;
constexpr WORD DC_DRIVER = 11;
constexpr WORD DC_BINNAMES = 12;
constexpr WORD DC_ENUMRESOLUTIONS = 13;
constexpr WORD DC_PAPERNAMES = 16;
constexpr WORD DC_ORIENTATION = 17;
constexpr WORD DC_COPIES = 18;
constexpr WORD DC_COLLATE = 22;
constexpr WORD DC_COLORDEVICE = 32;

// Lengths of the platform's fixed name fields: a longer name is cut to the field.
constexpr int DC_PAPERNAME_LENGTH = 64;
constexpr int DC_BINNAME_LENGTH = 24;

// The driver's capabilities for the printer named `device` (the port is accepted as the
// platform passes it; the name decides). Each form returns -1 when there is no such printer
// or the query does not apply, else:
// - without a list: the element count of DC_PAPERS, DC_PAPERNAMES, DC_PAPERSIZE, DC_BINS,
//   DC_BINNAMES, DC_ENUMRESOLUTIONS; or the value of DC_FIELDS (supported dmFields bits),
//   DC_DUPLEX, DC_COLLATE, DC_COLORDEVICE (1 or 0), DC_COPIES (most copies), DC_ORIENTATION
//   (90: landscape is portrait turned 90 degrees counter-clockwise; 0: no landscape), DC_SIZE
//   (220), DC_EXTRA (private part's size), DC_VERSION (DM_SPECVERSION), DC_DRIVER (driver
//   version).
// - names (DC_PAPERNAMES: at most 64 characters each, DC_BINNAMES: at most 24),
// - numbers (DC_PAPERS, DC_BINS),
// - points (DC_PAPERSIZE: portrait width and height in 0.1 mm; DC_ENUMRESOLUTIONS: x and y dots
//   per inch): the list is filled and its count returned. Element i of the names and of the
//   numbers describe the same paper or bin.
LONG DeviceCapabilitiesW(const String& device, const String& port, WORD capability);
LONG DeviceCapabilitiesW(const String& device, const String& port, WORD capability,
                         std::vector<String>& names);
LONG DeviceCapabilitiesW(const String& device, const String& port, WORD capability,
                         std::vector<WORD>& numbers);
LONG DeviceCapabilitiesW(const String& device, const String& port, WORD capability,
                         std::vector<POINT>& points);

// Forms: named paper sizes in a printer's forms database. Sizes and areas in 0.001 mm.
constexpr DWORD FORM_USER = 0;
constexpr DWORD FORM_BUILTIN = 1;
constexpr DWORD FORM_PRINTER = 2;

struct FORM_INFO_1W {
    DWORD Flags = FORM_USER;
    String pName;
    SIZE Size;          // portrait width and height
    RECT ImageableArea; // within the sheet, portrait
};

// Whether the printer keeps a forms database: CUPS queues that accept custom sizes (a PPD's
// CustomPageSize, an IPP media-size range), the built-in PDF printer, and virtual printers
// that say so in their file. The forms of all printers are the user's, in one file
// ($XDG_DATA_HOME/qvprev/forms.json) that every program of the user shares: a form added
// in one program is listed in the others, and stays until it is deleted.
BOOL PrinterKeepsForms(HANDLE printer);
// Adds a form (level 1 only). The driver then lists it under its name (31 characters at most:
// it must fit dmFormName) with a paper number from 256 up and its own size. FALSE when a paper
// or form of that name exists, the printer keeps no forms or cannot take that size, the form
// is not sound, or the forms file cannot be changed: it cannot be locked within a few seconds
// or written, or would hold more than the reader takes (FormsDatabaseError says why).
BOOL AddFormW(HANDLE printer, DWORD level, const FORM_INFO_1W& form);
// Changes the size of the form `formName` (level 1); its paper number stays.
BOOL SetFormW(HANDLE printer, const String& formName, DWORD level, const FORM_INFO_1W& form);
// Removes a form that was added; the driver's own papers cannot be deleted.
BOOL DeleteFormW(HANDLE printer, const String& formName);
// Why the forms file cannot be used (it cannot be read, or is damaged: the place and the
// fault), or else why a change of it failed since the last one that succeeded; empty when
// neither. A damaged file lists
// no forms and is never overwritten.
String FormsDatabaseError();

#pragma GCC visibility pop
