// SPDX-License-Identifier: MIT
// The process's printer list and where it comes from.
#pragma once

#include "platform/spool/PrinterDriver_p.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::spool {

struct PrinterEntry {
    PRINTER_INFO_4W info;
    String driverName; // the printer object's driver and port strings
    String port;
    std::shared_ptr<PrinterDriver> driver;
};

struct PrinterSet {
    std::vector<PrinterEntry> printers; // the spooler's order
    int defaultIndex = -1;              // -1 only when there is no printer
    String error;                       // why the set is empty or incomplete
};

// The current printer list, read on first use (see WinSpool.h for the sources).
std::shared_ptr<const PrinterSet> CurrentPrinters();
void ReloadPrinters();

// The printer named `name`: exact, else ignoring ASCII case. nullptr when there is none.
const PrinterEntry* FindPrinter(const PrinterSet& set, const String& name);

// Backends.
PrinterSet LoadVirtualPrinters(const std::string& path);
// The scheduler's destinations; nullopt when no scheduler answers.
std::optional<PrinterSet> LoadCupsPrinters();
PrinterEntry BuiltinPdfPrinter();

// Where the built-in PDF printer writes: $QVPREV_PDF_DIR, else ~/PDF.
std::string BuiltinPdfFolder();
// Stores a finished job's PDF in `folder` (created when missing) under a name made from its
// title; never overwrites a file. Raises EPrinter when the folder cannot take it.
void StoreJobInFolder(const std::string& folder, const FinishedJob& job);

} // namespace platform::spool
