// SPDX-License-Identifier: MIT
// The program of the dialog faces' end-to-end test in a real X server: it opens one dialog
// through the printer-settings component or the print dialog, as a user's program would,
// and writes what the component holds afterwards.
//
//   ui_dialogs_on_x SCENARIO WORK
//
// SCENARIO: setup (TqvSetPrinter::ShowSetupDialog), driver (TqvSetPrinter::ShowDialog) or
// print (TPrintDialog::Execute). Two virtual printers (WORK/printers.json): "Office Laser"
// (the default: A4, A5; bins Auto, Manual) and "Label Printer" (A5, Label; bin Roll). While the
// dialog is open the program keeps WORK/layout.txt up to date: one line "NAME X Y" per named
// control, the centre of it in screen coordinates. When the dialog has closed it writes
// WORK/result.txt, lines "key=value".
#include "platform/spool/Printers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UiRuntime_p.h"
#include "printer/qvSetPrinter.h"

#include <QApplication>
#include <QDialog>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char* const kPrinters = R"({"printers": [
  {"name": "Office Laser", "default": true, "xResolution": 600,
   "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 7016},
              {"number": 11, "name": "A5", "width": 3496, "height": 4960}],
   "bins": [{"number": 7, "name": "Auto"}, {"number": 4, "name": "Manual"}], "defaultBin": 7, "copies": 99},
  {"name": "Label Printer", "xResolution": 300,
   "papers": [{"number": 11, "name": "A5", "width": 1748, "height": 2480},
              {"number": 300, "name": "Label", "width": 1181, "height": 1772}],
   "defaultPaper": 11, "bins": [{"number": 260, "name": "Roll"}], "defaultBin": 260, "copies": 9}
]})";

// Writes where the open dialog's named controls are, as long as one is open.
void WatchLayout(const std::string& path)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [path] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            return;
        std::ostringstream out;
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_") || !w->isVisible())
                continue;
            const QPoint centre = w->mapToGlobal(w->rect().center());
            out << w->objectName().toStdString() << ' ' << centre.x() << ' ' << centre.y() << '\n';
        }
        QSaveFile file(QString::fromStdString(path));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray::fromStdString(out.str()));
            file.commit();
        }
    });
    timer->start(100);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ui_dialogs_on_x setup|driver|print WORK\n");
        return 2;
    }
    const std::string scenario = argv[1];
    const std::string work = argv[2];
    std::ofstream(work + "/printers.json") << kPrinters;
    setenv("QVPREV_PRINTERS", (work + "/printers.json").c_str(), 1);
    setenv("XDG_DATA_HOME", (work + "/data").c_str(), 1);
    platform::EnsureUi();
    WatchLayout(work + "/layout.txt");

    std::ostringstream result;
    TqvSetPrinter sp(nullptr);
    sp.SetPrinterName(u"Office Laser");
    int printerChanges = 0;
    sp.OnPrinterChange = [&](TObject*) { ++printerChanges; };
    auto settings = [&] {
        sp.CallSetting();
        result << "printer=" << ToUtf8(sp.PrinterName()) << "\n"
               << "dsPrinter=" << ToUtf8(sp.dsPrinterName()) << "\n"
               << "paper=" << ToUtf8(sp.PaperName()) << "\n"
               << "bin=" << ToUtf8(sp.BinName()) << "\n"
               << "orientation=" << (sp.Orientation() == poLandscape ? "landscape" : "portrait") << "\n"
               << "printerChanges=" << printerChanges << "\n";
    };
    if (scenario == "setup") {
        int shown = 0, closed = 0;
        sp.OnSetupDialogShow = [&](TObject* s) { shown += s != &sp; };
        sp.OnSetupDialogClose = [&](TObject* s) { closed += s != &sp; };
        result << "accepted=" << sp.ShowSetupDialog() << "\n"
               << "events=" << shown << closed << "\n";
        settings();
    } else if (scenario == "driver") {
        std::string ids;
        sp.OnDialogClose = [&](TObject*, Integer id) { ids += std::to_string(id); };
        result << "accepted=" << sp.ShowDialog() << "\n"
               << "dialogClose=" << ids << "\n";
        settings();
    } else if (scenario == "print") {
        sp.CallSetting();
        TPrintDialog dialog(nullptr);
        result << "accepted=" << dialog.Execute() << "\n"
               << "printer=" << ToUtf8(Printer()->Printers().at(std::size_t(Printer()->PrinterIndex())))
               << "\n"
               << "copies=" << dialog.Copies() << "\n";
        // What the component adopts from the printer the print dialog left.
        sp.GetPrinterInfo(false);
        result << "component=" << ToUtf8(sp.PrinterName()) << "\n";
    } else {
        std::fprintf(stderr, "unknown scenario %s\n", scenario.c_str());
        return 2;
    }
    QSaveFile file(QString::fromStdString(work + "/result.txt"));
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(result.str()));
    file.commit();
    return 0;
}
