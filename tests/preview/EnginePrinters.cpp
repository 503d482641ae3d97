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

}  // namespace

PrinterFile::PrinterFile(const std::string& json) : printers_(json)
{
    Printer()->Refresh();
    Printer()->SetPrinterIndex(-1);
}

}  // namespace enginetest
