// SPDX-License-Identifier: MIT
// Reads arbitrary bytes as a virtual-printer file and asks every printer it yields for its
// capabilities and default record. A bad file must give a clear error, never a crash.
#include "platform/spool/Spooler_p.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/qvprev-fuzz-file-" + std::to_string(getpid()) + ".json";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    platform::spool::PrinterSet set = platform::spool::LoadVirtualPrinters(path);
    std::remove(path.c_str());
    for (const platform::spool::PrinterEntry& entry : set.printers) {
        std::vector<BYTE> record = entry.driver->DefaultRecord();
        entry.driver->Geometry(record);
    }
    return 0;
}
