// SPDX-License-Identifier: MIT
#include "EnginePrinters.h"

#include "platform/spool/Printers.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace enginetest {
namespace {

namespace fs = std::filesystem;

std::string NewFileName()
{
    static std::atomic<int> serial{0};
    return (fs::temp_directory_path() /
            ("qvprev-engine-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".json"))
        .string();
}

// The engine's tests run on a machine without printers unless a test installs some.
const bool kNoPrintersByDefault = [] {
    static const std::string file = NewFileName();
    std::ofstream(file) << NoPrinters();
    ::setenv("QVPREV_PRINTERS", file.c_str(), 1);
    std::atexit([] { std::remove(file.c_str()); });
    return true;
}();

} // namespace

PrinterFile::PrinterFile(const std::string& json) : printers_(json)
{
    Printer()->Refresh();
    Printer()->SetPrinterIndex(-1);
}

BuiltInPdfPrinter::BuiltInPdfPrinter()
{
    const fs::path base = fs::temp_directory_path() / ("qvprev-pdf-" + std::to_string(::getpid()));
    folder_ = (base / "PDF").string();
    fs::remove_all(base);
    if (const char* printers = std::getenv("QVPREV_PRINTERS"))
        previous_ = printers;
    ::unsetenv("QVPREV_PRINTERS");
    ::setenv("CUPS_SERVER", (base / "no-scheduler.sock").c_str(), 1);
    ::setenv("QVPREV_PDF_DIR", folder_.c_str(), 1);
    Printer()->Refresh();
    Printer()->SetPrinterIndex(-1);
}

BuiltInPdfPrinter::~BuiltInPdfPrinter()
{
    ::setenv("QVPREV_PRINTERS", previous_.c_str(), 1);
    ::unsetenv("CUPS_SERVER");
    ::unsetenv("QVPREV_PDF_DIR");
    fs::remove_all(fs::path(folder_).parent_path());
    Printer()->Refresh();
}

} // namespace enginetest
