// SPDX-License-Identifier: MIT
// Hands arbitrary bytes to a printer driver as a device-mode record (as settings files bring
// them back) and as the private part of a CUPS queue's record. The driver must validate them
// without crashing or reading beyond the bytes given, and always answer with a whole record.
#include "platform/spool/CupsOptions_p.h"
#include "platform/spool/WinSpool.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

HANDLE openPrinter()
{
    std::string path = "/tmp/qvprev-fuzz-printers-" + std::to_string(getpid()) + ".json";
    std::ofstream(path) << R"({"printers": [{"name": "Fuzz", "xResolution": 600, "yResolution": 1200,
      "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 14032},
                 {"number": 300, "name": "Roll", "width": 1000, "height": 2000, "printable": {"left": 10, "top": 10, "width": 900, "height": 1900}}],
      "bins": [{"number": 7, "name": "Auto"}], "privateSize": 40, "color": true, "duplex": true, "copies": 9,
      "collate": true, "forms": true, "fields": ["orientation", "paperSize", "paperLength", "paperWidth", "scale",
      "copies", "defaultSource", "printQuality", "color", "duplex", "yResolution", "ttOption", "collate", "formName"]}]})";
    setenv("QVPREV_PRINTERS", path.c_str(), 1);
    RefreshPrinters();
    HANDLE printer = nullptr;
    if (!OpenPrinterW(u"Fuzz", &printer))
        std::abort();
    std::remove(path.c_str()); // the printer list was read; the handle keeps the driver
    return printer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static HANDLE printer = openPrinter();
    std::vector<BYTE> input(data, data + size);
    std::vector<BYTE> output(std::size_t(DocumentPropertiesW(nullptr, printer, u"Fuzz", {}, {}, 0)));
    if (DocumentPropertiesW(nullptr, printer, u"Fuzz", output, input, DM_IN_BUFFER | DM_OUT_BUFFER) != 1)
        std::abort();
    // The driver's answer is a record it takes back unchanged.
    std::vector<BYTE> again(output.size());
    DocumentPropertiesW(nullptr, printer, u"Fuzz", again, output, DM_IN_BUFFER | DM_OUT_BUFFER);
    if (again != output)
        std::abort();
    platform::spool::DecodeCupsOptions(input);
    return 0;
}
