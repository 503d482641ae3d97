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

// The printer sets of support/PrinterSets.h the engine's tests use.
using qvtest::EpsonPrinter;
using qvtest::NoPrinters;
using qvtest::ProofPrinters;

}  // namespace enginetest
