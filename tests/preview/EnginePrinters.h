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

// "Proof 600" (default): 600 dpi both ways.
//   paper 9 "A4": 4960 x 7016 pixels, printable from (120, 90), 4700 x 6800;
//   paper 1 "Strip": 4960 x 7016, printable from (1, 1), 4958 x 7014 (one-pixel strips);
//   bins 7 "Auto" and 8 "ﾄﾗｸﾀ ﾌｨｰﾀﾞ" (tractor feeder, in half-width katakana);
//   jobs into the output folder.
// "Wide 720": 720 dpi, paper 9 "A4" 5952 x 8418 pixels without unprintable strips.
std::string ProofPrinters();

// The printer the host's form was designed on: "EPSON PM-3300C" at 720 dpi, paper 9
// "A4 210 x 297 mm" of 5952 x 8418 pixels printable from (85, 85), 5783 x 7938; bin 7
// "ｵｰﾄｼｰﾄﾌｨｰﾀﾞ"; a 358-byte private part of the record.
std::string EpsonPrinter();

std::string NoPrinters();

}  // namespace enginetest
