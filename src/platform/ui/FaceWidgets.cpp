// SPDX-License-Identifier: MIT
#include "platform/ui/FaceWidgets_p.h"

#include "platform/spool/WinSpool.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace platform {
namespace {

void Fill(QComboBox& box, const String& printer, WORD namesQuery, WORD numbersQuery, SmallInt current)
{
    box.clear();
    std::vector<String> names;
    std::vector<WORD> numbers;
    if (DeviceCapabilitiesW(printer, String(), namesQuery, names) < 0 ||
        DeviceCapabilitiesW(printer, String(), numbersQuery, numbers) < 0)
        return;
    for (std::size_t i = 0; i < names.size() && i < numbers.size(); ++i) {
        box.addItem(QString::fromStdU16String(names[i]), int(numbers[i]));
        if (SmallInt(numbers[i]) == current)
            box.setCurrentIndex(int(i));
    }
}

} // namespace

void FillPapers(QComboBox& box, const String& printer, SmallInt current)
{
    Fill(box, printer, DC_PAPERNAMES, DC_PAPERS, current);
}

void FillBins(QComboBox& box, const String& printer, SmallInt current)
{
    Fill(box, printer, DC_BINNAMES, DC_BINS, current);
}

SmallInt SelectedNumber(const QComboBox& box)
{
    return box.currentIndex() < 0 ? SmallInt(0) : SmallInt(box.currentData().toInt());
}

bool EditWithDriver(QWidget* owner, const String& printer, std::vector<BYTE>& record)
{
    HANDLE handle = nullptr;
    if (!OpenPrinterW(printer, &handle))
        return false;
    std::vector<BYTE> edited(
        std::size_t(std::max<LONG>(0, DocumentPropertiesW(owner, handle, printer, {}, {}, 0))));
    const LONG result = edited.empty() ? -1
                                       : DocumentPropertiesW(owner, handle, printer, edited, record,
                                                             DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER);
    ClosePrinter(handle);
    if (result != 1)
        return false;
    record = std::move(edited);
    return true;
}

QLabel* LabelFor(const QString& text, QWidget* buddy)
{
    // A label shows its "&X" as an underlined mnemonic only with a buddy to focus.
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

void AddOkCancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.layout()->addWidget(buttons);
}

PrinterChooser AddPrinterChooser(QDialog& dialog, const std::vector<String>& printers, Integer current,
                                 const QString& label, const QString& propertiesCaption)
{
    auto* box = new QGroupBox(QString::fromUtf8("プリンタ"), &dialog);
    auto* row = new QHBoxLayout(box);
    auto* names = new QComboBox(box);
    names->setObjectName(QStringLiteral("printers"));
    for (const String& name : printers)
        names->addItem(QString::fromStdU16String(name));
    names->setCurrentIndex(current);
    auto* properties = new QPushButton(propertiesCaption, box);
    properties->setObjectName(QStringLiteral("properties"));
    if (!label.isEmpty())
        row->addWidget(LabelFor(label, names));
    row->addWidget(names, 1);
    row->addWidget(properties);
    dialog.layout()->addWidget(box);
    return {names, properties};
}

} // namespace platform
