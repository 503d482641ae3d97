// SPDX-License-Identifier: MIT
// Virtual printers for the engine's tests: a printer file that the spooler reads in place of
// the machine's printers, and the printers the tests use.
#pragma once

#include "support/VirtualPrinters.h"

#include <string>

namespace enginetest {

// Installs virtual printers for the lifetime of the object, with the platform printer on
// the default printer and its default settings; afterwards the engine's tests run on a
// machine without printers again.
class PrinterFile {
public:
    explicit PrinterFile(const std::string& json);
    // Where the jobs of printers whose output is "@OUT@" land, one PDF per job.
    const std::string& OutputFolder() const { return printers_.OutputFolder(); }

private:
    qvtest::ScopedVirtualPrinters printers_;
};

// The machine's own printers with no CUPS scheduler to answer: the built-in PDF printer
// "qvprev PDF" alone, writing into a folder of its own, for the lifetime of the object;
// afterwards the engine's tests run without printers again.
class BuiltInPdfPrinter {
public:
    BuiltInPdfPrinter();
    ~BuiltInPdfPrinter();
    BuiltInPdfPrinter(const BuiltInPdfPrinter&) = delete;
    BuiltInPdfPrinter& operator=(const BuiltInPdfPrinter&) = delete;
    // Where the jobs land, one PDF per job named after its title.
    const std::string& OutputFolder() const { return folder_; }

private:
    std::string folder_;
    std::string previous_;
};

// The printer sets of support/PrinterSets.h the engine's tests use.
using qvtest::EpsonPrinter;
using qvtest::NoPrinters;
using qvtest::ProofPrinters;

} // namespace enginetest
