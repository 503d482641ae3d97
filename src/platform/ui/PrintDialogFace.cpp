// SPDX-License-Identifier: MIT
#include "platform/ui/DesktopDialogs_p.h"

#include "platform/spool/Printers.h"
#include "platform/ui/FaceWidgets_p.h"
#include "platform/ui/PrinterRecords_p.h"
#include "platform/ui/UiRuntime_p.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace platform {

bool ShowPrintDialogFace(TPrintDialogRequest& request)
{
    EnsureUi();
    const std::vector<String>& printers = Printer()->Printers();
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QString::fromUtf8("印刷"));
    auto* layout = new QVBoxLayout(&dialog);

    // The printer, and its properties through the driver's dialog.
    const PrinterChooser chooser =
        AddPrinterChooser(dialog, printers, request.PrinterIndex, QString::fromUtf8("プリンタ名(&N):"),
                          QString::fromUtf8("プロパティ(&R)..."));
    QComboBox* names = chooser.names;
    QPushButton* properties = chooser.properties;

    Integer index = request.PrinterIndex;
    std::vector<BYTE> record = request.DeviceMode;
    QObject::connect(names, &QComboBox::currentIndexChanged, &dialog, [&](int chosen) {
        index = chosen;
        record = chosen >= 0 ? DefaultRecord(printers[std::size_t(chosen)]) : std::vector<BYTE>();
    });
    QObject::connect(properties, &QPushButton::clicked, &dialog, [&] {
        if (index >= 0)
            EditWithDriver(&dialog, printers[std::size_t(index)], record);
    });

    // The range.
    auto* rangeBox = new QGroupBox(QString::fromUtf8("印刷範囲"), &dialog);
    auto* range = new QFormLayout(rangeBox);
    auto* all = new QRadioButton(QString::fromUtf8("すべて(&A)"), rangeBox);
    auto* pages = new QRadioButton(QString::fromUtf8("ページ指定(&G)"), rangeBox);
    auto* selection = new QRadioButton(QString::fromUtf8("選択した部分(&S)"), rangeBox);
    auto* from = new QSpinBox(rangeBox);
    auto* to = new QSpinBox(rangeBox);
    const bool pageNums = request.Options.Contains(poPageNums);
    const Integer low = std::max(0, request.MinPage);
    const Integer high = std::max(low, request.MaxPage > 0 ? request.MaxPage : 9999);
    from->setRange(low, high);
    to->setRange(low, high);
    from->setValue(request.FromPage);
    to->setValue(request.ToPage);
    pages->setEnabled(pageNums);
    from->setEnabled(pageNums);
    to->setEnabled(pageNums);
    selection->setVisible(request.Options.Contains(poSelection));
    (request.PrintRange == prPageNums && pageNums                                 ? pages
     : request.PrintRange == prSelection && request.Options.Contains(poSelection) ? selection
                                                                                  : all)
        ->setChecked(true);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(pages);
    pageRow->addWidget(from);
    pageRow->addWidget(new QLabel(QString::fromUtf8("から"), rangeBox));
    pageRow->addWidget(to);
    pageRow->addWidget(new QLabel(QString::fromUtf8("まで"), rangeBox));
    range->addRow(all);
    range->addRow(pageRow);
    range->addRow(selection);
    layout->addWidget(rangeBox);

    // Copies, collation and print-to-file.
    auto* copiesBox = new QGroupBox(QString::fromUtf8("印刷部数"), &dialog);
    auto* copiesRow = new QHBoxLayout(copiesBox);
    auto* copies = new QSpinBox(copiesBox);
    copies->setObjectName(QStringLiteral("copies"));
    copies->setRange(1, 9999);
    copies->setValue(std::max(1, request.Copies));
    auto* collate = new QCheckBox(QString::fromUtf8("部単位で印刷(&O)"), copiesBox);
    collate->setChecked(request.Collate);
    copiesRow->addWidget(LabelFor(QString::fromUtf8("部数(&C):"), copies));
    copiesRow->addWidget(copies);
    copiesRow->addWidget(collate);
    layout->addWidget(copiesBox);
    auto* toFile = new QCheckBox(QString::fromUtf8("ファイルへ出力(&L)"), &dialog);
    toFile->setChecked(request.PrintToFile);
    toFile->setVisible(request.Options.Contains(poPrintToFile));
    toFile->setEnabled(!request.Options.Contains(poDisablePrintToFile));
    layout->addWidget(toFile);
    AddOkCancel(dialog);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.PrinterIndex = index;
    request.DeviceMode = record;
    request.PrintRange = pages->isChecked() ? prPageNums : selection->isChecked() ? prSelection : prAllPages;
    request.FromPage = from->value();
    request.ToPage = to->value();
    request.Copies = copies->value();
    request.Collate = collate->isChecked();
    request.PrintToFile = toFile->isVisible() && toFile->isChecked();
    return true;
}

} // namespace platform
