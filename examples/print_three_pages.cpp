// SPDX-License-Identifier: MIT
// Prints a three-page document on the printer named on the command line, without a preview:
//
//   print_three_pages "Office Laser"
//
// Without an argument it lists the printers. The name is matched without regard to ASCII
// case; printing goes through CUPS (or the built-in PDF printer "qvprev PDF", which writes
// into ~/PDF).
#include "ThreePages.h"

#include "platform/spool/Printers.h"
#include "platform/ui/Application.h"
#include "printer/qvSetPrinter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Application->Initialize();
    const std::vector<String>& printers = Printer()->Printers();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PRINTER\nprinters:\n", argv[0]);
        for (const String& name : printers)
            std::fprintf(stderr, "  %s\n", ToUtf8(name).c_str());
        return 2;
    }

    // The printer whose name matches (ASCII case aside); an unknown name is an error here,
    // where the engine would fall back on the default printer.
    const String wanted = FromUtf8(argv[1]);
    auto upper = [](String s) {
        for (char16_t& c : s)
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - 32);
        return s;
    };
    bool known = false;
    for (const String& name : printers)
        known = known || upper(name) == upper(wanted);
    if (!known) {
        std::fprintf(stderr, "no printer named %s\n", argv[1]);
        return 1;
    }

    TqvPrev prev(nullptr);
    prev.SetTitle(u"Three pages");
    prev.qvSetPrinter()->SetPrinterName(wanted);
    DrawThreePages(prev);
    prev.Print(); // all pages: PrintFromPage and PrintToPage are 1 and 3 after EndDoc
    std::printf("printed 3 pages on %s\n", ToUtf8(prev.qvSetPrinter()->PrinterName()).c_str());
    return 0;
}
