// SPDX-License-Identifier: MIT
// A postcard addressed in vertical writing, with its postal code in boxes:
//
//   postcard                  shows it in the preview window (print from there)
//   postcard "qvprev PDF"     prints it on the named printer without a preview
//
// The built-in PDF printer "qvprev PDF" writes Postcard.pdf into ~/PDF (or $QVPREV_PDF_DIR).
#include "Postcard.h"

#include "platform/spool/Printers.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    Application->Initialize();
    Application->SetTitle(u"Postcard");
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [PRINTER]\n", argv[0]);
        return 2;
    }

    TqvPrev prev(nullptr);
    if (argc == 2) {
        const String wanted = FromUtf8(argv[1]);
        const std::vector<String>& printers = Printer()->Printers();
        if (std::find(printers.begin(), printers.end(), wanted) == printers.end()) {
            std::fprintf(stderr, "no printer named %s; printers:\n", argv[1]);
            for (const String& name : printers)
                std::fprintf(stderr, "  %s\n", ToUtf8(name).c_str());
            return 1;
        }
        prev.qvSetPrinter()->SetPrinterName(wanted);
    }
    StartPostcard(prev);
    if (argc == 2) {
        prev.Print();
        std::printf("printed the postcard on %s\n", argv[1]);
    } else {
        // A window as tall as the card needs.
        prev.SetFormWidth(640);
        prev.SetFormHeight(860);
        prev.ShowModal();
    }
    return 0;
}
