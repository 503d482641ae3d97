// SPDX-License-Identifier: MIT
// Virtual printers for tests: a JSON printer file (docs/virtual-printers.md) written to a
// temporary folder, QVPREV_PRINTERS pointed at it and the printer list read afresh; the
// printers' forms file is in that folder too (XDG_DATA_HOME). The destructor puts the
// previous QVPREV_PRINTERS and XDG_DATA_HOME back and reads the list again.
//
//   qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
//   ... printers.OutputFolder() holds the PDFs of jobs on printers whose "output" is "@OUT@".
#pragma once

#include "support/PrinterSets.h"

#include <optional>
#include <string>

namespace qvtest {

class ScopedVirtualPrinters {
public:
    // Every "@OUT@" in the text becomes the output folder (created, empty).
    explicit ScopedVirtualPrinters(const std::string& json);
    ~ScopedVirtualPrinters();
    ScopedVirtualPrinters(const ScopedVirtualPrinters&) = delete;
    ScopedVirtualPrinters& operator=(const ScopedVirtualPrinters&) = delete;

    const std::string& FilePath() const { return file_; }
    const std::string& OutputFolder() const { return output_; }

private:
    std::string dir_;
    std::string file_;
    std::string output_;
    bool hadPrevious_ = false;
    std::string previous_;
    std::optional<std::string> previousData_;
};
} // namespace qvtest
