// SPDX-License-Identifier: MIT
// Arbitrary bytes read as a printer settings file into a component on a virtual printer.
#include "platform/spool/WinSpool.h"
#include "printer/qvSetPrinter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string g_settingsFile;

std::filesystem::path ScratchFolder()
{
    const std::filesystem::path shm = "/dev/shm";
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return base / ("qvprev-fuzz-setprinter-" + std::to_string(::getpid()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::filesystem::path folder = ScratchFolder();
    std::filesystem::create_directories(folder);
    const std::string printers = (folder / "printers.json").string();
    std::ofstream(printers) << R"({"printers": [
  {"name": "Laser 600", "default": true, "xResolution": 600, "yResolution": 1200,
   "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 14032},
              {"number": 11, "name": "A5", "width": 3496, "height": 9921}],
   "bins": [{"number": 7, "name": "Auto"}, {"number": 4, "name": "Manual"}],
   "privateSize": 64, "color": true, "duplex": true, "collate": true, "copies": 99},
  {"name": "mono basic", "xResolution": 360, "fields": ["orientation", "paperSize"],
   "papers": [{"number": 9, "name": "A4", "width": 2976, "height": 4209}]}
]})";
    ::setenv("QVPREV_PRINTERS", printers.c_str(), 1);
    RefreshPrinters();
    g_settingsFile = (folder / "settings.dat").string();
    std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(g_settingsFile, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    TqvSetPrinter setPrinter(nullptr);
    setPrinter.LoadFromFile(FromUtf8(g_settingsFile));
    // Whatever state the input left, the component writes a stream that reads back.
    if (setPrinter.SaveToFile(FromUtf8(g_settingsFile)) && !setPrinter.LoadFromFile(FromUtf8(g_settingsFile)))
        __builtin_trap();
    return 0;
}
