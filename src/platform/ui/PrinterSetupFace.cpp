// SPDX-License-Identifier: MIT
#include "platform/ui/DesktopDialogs_p.h"

#include "platform/spool/DevMode.h"
#include "platform/spool/Printers.h"
#include "platform/spool/WinSpool.h"
#include "platform/ui/FaceWidgets_p.h"
#include "platform/ui/PrinterRecords_p.h"
#include "platform/ui/UiRuntime_p.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace platform {

bool ShowPrinterSetupFace(TPrinterSetupRequest& request)
{
    EnsureUi();
    const std::vector<String>& printers = Printer()->Printers();
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QString::fromUtf8("プリンタの設定"));
    auto* layout = new QVBoxLayout(&dialog);

    const PrinterChooser chooser =
        AddPrinterChooser(dialog, printers, request.PrinterIndex, QString::fromUtf8("プリンタ名(&N):"),
                          QString::fromUtf8("プロパティ(&P)..."));
    QComboBox* names = chooser.names;
    QPushButton* properties = chooser.properties;
    // A hidden printer can never be a printer-settings component's printer (its name is not
    // matched), so it is not offered here; its row stays, so rows are printer indexes.
    const std::vector<PRINTER_INFO_4W> entries = EnumPrintersW();
    auto* rows = qobject_cast<QStandardItemModel*>(names->model());
    auto* view = qobject_cast<QListView*>(names->view());
    for (int i = 0; i < names->count(); ++i) {
        const bool hidden = std::any_of(entries.begin(), entries.end(), [&](const PRINTER_INFO_4W& e) {
            return e.pPrinterName == printers[std::size_t(i)] && (e.Attributes & PRINTER_ATTRIBUTE_HIDDEN);
        });
        if (!hidden || i == request.PrinterIndex)
            continue;
        if (rows)
            rows->item(i)->setEnabled(false);
        if (view)
            view->setRowHidden(i, true);
    }

    auto* paperBox = new QGroupBox(QString::fromUtf8("用紙"), &dialog);
    auto* paperForm = new QFormLayout(paperBox);
    auto* papers = new QComboBox(paperBox);
    papers->setObjectName(QStringLiteral("papers"));
    auto* bins = new QComboBox(paperBox);
    bins->setObjectName(QStringLiteral("bins"));
    paperForm->addRow(QString::fromUtf8("サイズ(&Z):"), papers);
    paperForm->addRow(QString::fromUtf8("給紙方法(&S):"), bins);
    layout->addWidget(paperBox);
    auto* orientationBox = new QGroupBox(QString::fromUtf8("印刷の向き"), &dialog);
    auto* orientationRow = new QHBoxLayout(orientationBox);
    auto* portrait = new QRadioButton(QString::fromUtf8("縦(&O)"), orientationBox);
    auto* landscape = new QRadioButton(QString::fromUtf8("横(&A)"), orientationBox);
    portrait->setObjectName(QStringLiteral("portrait"));
    landscape->setObjectName(QStringLiteral("landscape"));
    orientationRow->addWidget(portrait);
    orientationRow->addWidget(landscape);
    // The buttons keep their own width: a click beside a button's text does not choose it.
    orientationRow->addStretch(1);
    layout->addWidget(orientationBox);
    AddOkCancel(dialog);

    Integer index = request.PrinterIndex;
    std::vector<BYTE> record = request.DeviceMode;
    auto show = [&](SmallInt orientation, SmallInt paper, SmallInt bin) {
        const String name = index >= 0 ? printers[std::size_t(index)] : String();
        FillPapers(*papers, name, paper);
        FillBins(*bins, name, bin);
        // A printer without papers or bins has nothing to choose there.
        papers->setEnabled(papers->count() > 0);
        bins->setEnabled(bins->count() > 0);
        (orientation == DMORIENT_LANDSCAPE ? landscape : portrait)->setChecked(true);
    };
    auto showRecord = [&] {
        DEVMODEW dm{};
        if (record.size() >= sizeof dm)
            std::memcpy(&dm, record.data(), sizeof dm);
        show(dm.dmOrientation, dm.dmPaperSize, dm.dmDefaultSource);
    };
    show(request.Orientation, request.PaperSize, request.DefaultSource);
    QObject::connect(names, &QComboBox::currentIndexChanged, &dialog, [&](int chosen) {
        index = chosen;
        record = chosen >= 0 ? DefaultRecord(printers[std::size_t(chosen)]) : std::vector<BYTE>();
        showRecord();
    });
    QObject::connect(properties, &QPushButton::clicked, &dialog, [&] {
        if (index < 0)
            return;
        // The driver's dialog starts from what this dialog shows now.
        DEVMODEW dm{};
        if (record.size() >= sizeof dm) {
            std::memcpy(&dm, record.data(), sizeof dm);
            dm.dmPaperSize = SelectedNumber(*papers);
            dm.dmDefaultSource = SelectedNumber(*bins);
            dm.dmOrientation = landscape->isChecked() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            dm.dmFields |= DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_ORIENTATION;
            std::memcpy(record.data(), &dm, sizeof dm);
        }
        if (EditWithDriver(&dialog, printers[std::size_t(index)], record))
            showRecord();
    });

    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.PrinterIndex = index;
    request.DeviceMode = record;
    request.PaperSize = SelectedNumber(*papers);
    request.DefaultSource = SelectedNumber(*bins);
    request.Orientation = landscape->isChecked() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return true;
}

} // namespace platform
