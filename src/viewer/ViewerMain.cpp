// SPDX-License-Identifier: MIT
// qvprev-view: views, prints and converts enhanced and Windows metafiles, one page per file.
//
//   qvprev-view invoice.emf seal.wmf                  the preview window
//   qvprev-view --print laser --paper A4 --bin "Tray 1" invoice.emf
//   qvprev-view --pdf out.pdf *.emf                   one PDF, no display needed
//   qvprev-view --png pages/ --dpi 300 *.emf          one PNG per page
//   qvprev-view --list-printers
//
// The files become a static document of the preview engine: its drawing procedure plays file
// PageNumber() into the paper with StretchDrawMetaFile. Everything is read before anything is
// drawn, and a failure leaves no output file behind.
#include "CommandLine.h"
#include "Conversions.h"
#include "MetafilePages.h"
#include "PrinterChoice.h"

#include "platform/spool/Printers.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "preview/qvPrev.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace viewer;

namespace {

bool HasDisplay()
{
    return std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

int Run(const Options& o)
{
    MetafilePages pages;
    if (!pages.Load(o.files))
        return kExitFailed;

    TqvPrev prev(nullptr);
    prev.SetName(u"Viewer");
    switch (o.mode) {
    case Mode::View:
        // The default printer, with the paper and orientation asked for.
        if (!Printer()->Printers().empty() && (o.landscape || !o.paper.empty())) {
            const Integer index = Printer()->PrinterIndex();
            if (!ChoosePrinter(prev, Printer()->Printers()[std::size_t(index)], o))
                return kExitFailed;
        }
        break;
    case Mode::Print:
        if (!ChoosePrinter(prev, FromUtf8(o.printer), o))
            return kExitFailed;
        break;
    case Mode::Pdf:
    case Mode::Png:
        if (!ChoosePrinter(prev, kPdfPrinter, o))
            return kExitFailed;
        break;
    default:
        return kExitUsage;
    }
    pages.Attach(prev);

    switch (o.mode) {
    case Mode::View: {
        Application->SetTitle(u"qvprev-view");
        // A window of a page's proportions, nearly as high as the screen's work area, centred.
        const Integer height = Screen->WorkAreaHeight() * 9 / 10;
        prev.SetFormHeight(height);
        prev.SetFormWidth(std::min<Integer>(Screen->WorkAreaWidth(), height * 4 / 5));
        prev.SetFormPosition(poScreenCenter);
        prev.ShowModal();
        return kExitOk;
    }
    case Mode::Print:
        return PrintPages(prev) ? kExitOk : kExitFailed;
    case Mode::Pdf:
        return WritePdf(prev, o.output) ? kExitOk : kExitFailed;
    case Mode::Png:
        return WritePngs(prev, o.files, o.output, o.dpi) ? kExitOk : kExitFailed;
    default:
        return kExitUsage;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = ParseCommandLine(argc, argv);
    if (!options)
        return kExitUsage;
    if (options->mode == Mode::Help) {
        std::fputs(UsageText(), stdout);
        return kExitOk;
    }
    if (options->mode == Mode::View) {
        if (!HasDisplay()) {
            std::fprintf(stderr, "qvprev-view: no display to show the window on; "
                                 "--pdf, --png and --print need none\n");
            return kExitFailed;
        }
    } else {
        // Printing, converting and listing draw no window.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (options->mode == Mode::Pdf || options->mode == Mode::Png) {
        // Conversions print on the built-in PDF printer only: neither a virtual printer set
        // (QVPREV_PRINTERS) nor a slow or missing CUPS scheduler has a say in them.
        setenv("QVPREV_PRINTERS", "", 1);
        setenv("CUPS_SERVER", "/nonexistent/qvprev-view-converts", 1);
    }
    Application->Initialize();
    if (options->mode == Mode::ListPrinters)
        return ListPrinters();
    return Run(*options);
}
