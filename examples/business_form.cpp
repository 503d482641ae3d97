// SPDX-License-Identifier: MIT
// Draws a one-page estimate (御見積書) with the engine's drawing calls, the issuer's logo
// (a PNG file) and its red seal (a metafile) included, and shows it in the preview window;
// close the window to end the program. With a printer's name on the command line it prints
// the page there instead, without a preview:
//
//   business_form                  # preview
//   business_form "qvprev PDF"     # a PDF in ~/PDF (or $QVPREV_PDF_DIR)
#include "BusinessForm.h"
#include "FormPictures.h"

#include "platform/ui/Application.h"
#include "printer/qvSetPrinter.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    Application->Initialize();
    Application->SetTitle(u"Business form");

    TqvPrev prev(nullptr);
    prev.SetName(u"Estimate");
    prev.SetTitle(u"御見積書");
    if (argc == 2)
        prev.qvSetPrinter()->SetPrinterName(FromUtf8(argv[1]));
    const businessform::PictureFolder folder;
    const String logo = (folder.Path() / "logo.png").u16string();
    const String seal = (folder.Path() / "seal.emf").u16string();
    businessform::MakeLogo(logo);
    businessform::MakeSeal(seal);
    prev.BeginDoc();
    businessform::DrawEstimatePage(prev, businessform::SampleEstimate());
    businessform::DrawPictures(prev, logo, seal);
    prev.EndDoc();
    if (argc == 2) {
        prev.Print();
        std::printf("printed on %s\n", ToUtf8(prev.qvSetPrinter()->PrinterName()).c_str());
    } else {
        prev.ShowModal();
    }
    return 0;
}
