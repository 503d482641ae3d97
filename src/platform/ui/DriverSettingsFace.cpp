// SPDX-License-Identifier: MIT
#include "platform/ui/DesktopDialogs_p.h"

#include "platform/spool/DevMode.h"
#include "platform/spool/WinSpool.h"
#include "platform/ui/FaceWidgets_p.h"
#include "platform/ui/UiRuntime_p.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QPoint>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstring>

namespace platform {

bool ShowDriverSettingsFace(TDriverSettingsRequest& request)
{
    EnsureUi();
    DEVMODEW dm{};
    if (request.DeviceMode.size() < sizeof dm)
        return false;
    std::memcpy(&dm, request.DeviceMode.data(), sizeof dm);
    const String& printer = request.PrinterName;

    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QString::fromStdU16String(printer) + QString::fromUtf8(" のプロパティ"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* papers = new QComboBox(&dialog);
    papers->setObjectName(QStringLiteral("papers"));
    FillPapers(*papers, printer, dm.dmPaperSize);
    form->addRow(QString::fromUtf8("用紙サイズ(&Z):"), papers);
    auto* bins = new QComboBox(&dialog);
    bins->setObjectName(QStringLiteral("bins"));
    FillBins(*bins, printer, dm.dmDefaultSource);
    form->addRow(QString::fromUtf8("給紙方法(&S):"), bins);
    auto* orientation = new QComboBox(&dialog);
    orientation->setObjectName(QStringLiteral("orientation"));
    orientation->addItem(QString::fromUtf8("縦"), int(DMORIENT_PORTRAIT));
    if (DeviceCapabilitiesW(printer, String(), DC_ORIENTATION) > 0)
        orientation->addItem(QString::fromUtf8("横"), int(DMORIENT_LANDSCAPE));
    orientation->setCurrentIndex(std::max(0, orientation->findData(int(dm.dmOrientation))));
    form->addRow(QString::fromUtf8("印刷の向き(&O):"), orientation);
    auto* copies = new QSpinBox(&dialog);
    copies->setObjectName(QStringLiteral("copies"));
    copies->setRange(1, std::max<LONG>(1, DeviceCapabilitiesW(printer, String(), DC_COPIES)));
    copies->setValue(std::max<int>(1, dm.dmCopies));
    form->addRow(QString::fromUtf8("部数(&C):"), copies);
    QComboBox* color = nullptr;
    if (DeviceCapabilitiesW(printer, String(), DC_COLORDEVICE) == 1) {
        color = new QComboBox(&dialog);
        color->setObjectName(QStringLiteral("color"));
        color->addItem(QString::fromUtf8("カラー"), int(DMCOLOR_COLOR));
        color->addItem(QString::fromUtf8("モノクロ"), int(DMCOLOR_MONOCHROME));
        color->setCurrentIndex(std::max(0, color->findData(int(dm.dmColor))));
        form->addRow(QString::fromUtf8("色(&L):"), color);
    }
    QComboBox* duplex = nullptr;
    if (DeviceCapabilitiesW(printer, String(), DC_DUPLEX) == 1) {
        duplex = new QComboBox(&dialog);
        duplex->setObjectName(QStringLiteral("duplex"));
        duplex->addItem(QString::fromUtf8("片面"), int(DMDUP_SIMPLEX));
        duplex->addItem(QString::fromUtf8("両面 (長辺とじ)"), int(DMDUP_VERTICAL));
        duplex->addItem(QString::fromUtf8("両面 (短辺とじ)"), int(DMDUP_HORIZONTAL));
        duplex->setCurrentIndex(std::max(0, duplex->findData(int(dm.dmDuplex))));
        form->addRow(QString::fromUtf8("両面印刷(&D):"), duplex);
    }
    // The resolutions and the printer's own settings, as the printer lists them.
    QComboBox* resolution = nullptr;
    std::vector<POINT> resolutions;
    if ((DeviceCapabilitiesW(printer, String(), DC_FIELDS) & DM_PRINTQUALITY) &&
        DeviceCapabilitiesW(printer, String(), DC_ENUMRESOLUTIONS, resolutions) > 1) {
        resolution = new QComboBox(&dialog);
        resolution->setObjectName(QStringLiteral("resolution"));
        for (const POINT& r : resolutions) {
            resolution->addItem(r.X == r.Y ? QStringLiteral("%1 dpi").arg(r.X)
                                           : QStringLiteral("%1 x %2 dpi").arg(r.X).arg(r.Y),
                                QPoint(r.X, r.Y));
            if (r.X == dm.dmPrintQuality && (r.Y == dm.dmYResolution || dm.dmYResolution == 0))
                resolution->setCurrentIndex(resolution->count() - 1);
        }
        form->addRow(QString::fromUtf8("解像度(&R):"), resolution);
    }
    struct ChoiceBox {
        std::string key;
        QComboBox* box;
    };
    std::vector<ChoiceBox> choiceBoxes;
    for (const PRINTER_CHOICE& choice : PrinterChoices(printer)) {
        auto* box = new QComboBox(&dialog);
        box->setObjectName(QString::fromStdString(choice.key));
        box->addItem(QString::fromUtf8("(プリンタの既定)"), QString());
        const std::string current = GetPrinterChoice(printer, request.DeviceMode, choice.key);
        for (std::size_t i = 0; i < choice.values.size(); ++i) {
            box->addItem(QString::fromStdU16String(choice.valueLabels[i]),
                         QString::fromStdString(choice.values[i]));
            if (choice.values[i] == current)
                box->setCurrentIndex(box->count() - 1);
        }
        form->addRow(QString::fromStdU16String(choice.label) + QLatin1Char(':'), box);
        choiceBoxes.push_back({choice.key, box});
    }
    AddOkCancel(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    for (const ChoiceBox& c : choiceBoxes)
        SetPrinterChoice(printer, request.DeviceMode, c.key, c.box->currentData().toString().toStdString());

    dm.dmPaperSize = SelectedNumber(*papers);
    dm.dmDefaultSource = SelectedNumber(*bins);
    dm.dmOrientation = SmallInt(orientation->currentData().toInt());
    dm.dmCopies = SmallInt(copies->value());
    dm.dmFields |= DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_ORIENTATION | DM_COPIES;
    if (color) {
        dm.dmColor = SmallInt(color->currentData().toInt());
        dm.dmFields |= DM_COLOR;
    }
    if (duplex) {
        dm.dmDuplex = SmallInt(duplex->currentData().toInt());
        dm.dmFields |= DM_DUPLEX;
    }
    if (resolution) {
        const QPoint r = resolution->currentData().toPoint();
        dm.dmPrintQuality = SmallInt(r.x());
        dm.dmYResolution = SmallInt(r.y());
        dm.dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    }
    std::memcpy(request.DeviceMode.data(), &dm, sizeof dm);
    return true;
}

namespace {

// The spooler's driver settings dialog goes through the dialog seam.
const bool driverDialogRegistered = [] {
    SetDriverSettingsDialog([](void*, const String& printer, std::vector<BYTE>& record) {
        TDriverSettingsRequest request{printer, record};
        if (!DialogHandler().DriverSettings(request))
            return false;
        record = std::move(request.DeviceMode);
        return true;
    });
    return true;
}();

} // namespace
} // namespace platform
