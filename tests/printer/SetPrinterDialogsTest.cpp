// SPDX-License-Identifier: MIT
// The printer-setup dialog and the driver's settings dialog of TqvSetPrinter, answered by
// script on virtual printers.
#include "VirtualSpooler.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScriptedDialogs.h"
#include "printer/qvSetPrinter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using qvtest::VirtualSpooler;

namespace {

DEVMODEW PublicPart(const std::vector<BYTE>& record)
{
    DEVMODEW dm{};
    if (record.size() >= sizeof dm)
        std::memcpy(&dm, record.data(), sizeof dm);
    return dm;
}

void SetPublicPart(std::vector<BYTE>& record, const DEVMODEW& dm)
{
    ASSERT_GE(record.size(), sizeof dm);
    std::memcpy(record.data(), &dm, sizeof dm);
}

Integer IndexOf(const String& name)
{
    const std::vector<String>& printers = Printer()->Printers();
    for (std::size_t i = 0; i < printers.size(); ++i)
        if (printers[i] == name)
            return Integer(i);
    return -1;
}

class SetPrinterDialogs : public ::testing::Test {
protected:
    VirtualSpooler spooler_{qvtest::OfficePrinters()};
    TScriptedDialogs dialogs_;
    std::unique_ptr<TComponent> owner_ = std::make_unique<TComponent>(nullptr);
    TqvSetPrinter* sp_ = new TqvSetPrinter(owner_.get());
    int printerChanges_ = 0;

    void SetUp() override
    {
        sp_->SetPrinterName(u"Laser 600");
        ASSERT_TRUE(sp_->SetPaperName(u"A5"));
        sp_->OnPrinterChange = [this](TObject*) { ++printerChanges_; };
    }
};

TEST_F(SetPrinterDialogs, SetupDialogAcceptedWithAnotherPrinterIsAdoptedWithoutPrinterChange)
{
    std::vector<TObject*> shown, closed;
    sp_->OnSetupDialogShow = [&](TObject* s) { shown.push_back(s); };
    sp_->OnSetupDialogClose = [&](TObject* s) { closed.push_back(s); };
    int dialogCloses = 0;
    sp_->OnDialogClose = [&](TObject*, Integer) { ++dialogCloses; };
    dialogs_.AnswerPrinterSetup([](TPrinterSetupRequest& r) {
        r.PrinterIndex = IndexOf(u"mono basic");
        r.PaperSize = 11;
        r.Orientation = DMORIENT_LANDSCAPE;
        return true;
    });

    ASSERT_TRUE(sp_->ShowSetupDialog());

    // The dialog opened with the component's printer and stored settings.
    const std::vector<TShownDialog> setup = dialogs_.Shown(dkPrinterSetupDialog);
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ(setup[0].Setup.PrinterIndex, IndexOf(u"Laser 600"));
    EXPECT_EQ(setup[0].Setup.PaperSize, 11);
    // The dialog object, not the component, is the events' Sender, once each.
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(shown[0], closed[0]);
    EXPECT_NE(shown[0], sp_);
    EXPECT_EQ(printerChanges_, 0);
    EXPECT_EQ(dialogCloses, 0);
    // The dialog lived only while it ran.
    EXPECT_EQ(sp_->ComponentCount(), 0);

    EXPECT_EQ(sp_->PrinterName(), u"mono basic");
    EXPECT_EQ(sp_->dsPrinterName(), u"mono basic");
    EXPECT_EQ(sp_->PrinterNumber(), IndexOf(u"mono basic"));
    EXPECT_EQ(sp_->PaperName(), u"A5");
    EXPECT_EQ(sp_->Orientation(), poLandscape);

    // The choice is the component's own: it survives another component's change.
    TqvSetPrinter other(owner_.get());
    other.SetPrinterName(u"PDF");
    sp_->CallSetting();
    EXPECT_EQ(sp_->PrinterName(), u"mono basic");
    EXPECT_EQ(sp_->PaperNumber(), 11);
    EXPECT_EQ(sp_->Orientation(), poLandscape);
}

TEST_F(SetPrinterDialogs, SetupDialogCancelledChangesNothing)
{
    const std::vector<BYTE> before = [&] {
        std::vector<BYTE> bytes;
        TMemoryStream s;
        s.WriteComponent(sp_);
        bytes.assign(s.Memory(), s.Memory() + s.Size());
        return bytes;
    }();
    int shown = 0;
    sp_->OnSetupDialogShow = [&](TObject*) { ++shown; };
    dialogs_.AnswerPrinterSetup([](TPrinterSetupRequest& r) {
        r.PrinterIndex = IndexOf(u"PDF");
        return false;
    });

    EXPECT_FALSE(sp_->ShowSetupDialog());

    EXPECT_EQ(shown, 1);
    EXPECT_EQ(sp_->PrinterName(), u"Laser 600");
    EXPECT_EQ(sp_->PrinterNumber(), IndexOf(u"Laser 600"));
    EXPECT_EQ(sp_->PaperNumber(), 11);
    TMemoryStream after;
    after.WriteComponent(sp_);
    ASSERT_EQ(std::size_t(after.Size()), before.size());
    EXPECT_EQ(std::memcmp(after.Memory(), before.data(), before.size()), 0);
}

TEST_F(SetPrinterDialogs, ShowDialogReportsOkOrCancelExactlyOnce)
{
    std::vector<std::pair<TObject*, Integer>> closes;
    sp_->OnDialogClose = [&](TObject* s, Integer id) { closes.emplace_back(s, id); };

    // OK with another bin and copies: the accepted record becomes the stored copy.
    dialogs_.AnswerDriverSettings([](TDriverSettingsRequest& r) {
        DEVMODEW dm = PublicPart(r.DeviceMode);
        EXPECT_EQ(dm.dmPaperSize, 11); // opened with the stored settings
        dm.dmDefaultSource = 4;
        dm.dmCopies = 3;
        SetPublicPart(r.DeviceMode, dm);
        return true;
    });
    EXPECT_TRUE(sp_->ShowDialog());
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].first, sp_);
    EXPECT_EQ(closes[0].second, 1);
    EXPECT_EQ(dialogs_.Shown(dkDriverSettings).at(0).Driver.PrinterName, u"Laser 600");
    TqvSetPrinter other(owner_.get());
    other.SetPrinterName(u"PDF");
    sp_->CallSetting();
    EXPECT_EQ(sp_->BinName(), u"Manual");
    EXPECT_EQ(sp_->Copies(), 3);

    // Cancel: 2, and the stored copy unchanged even though the dialog edited its record.
    dialogs_.AnswerDriverSettings([](TDriverSettingsRequest& r) {
        DEVMODEW dm = PublicPart(r.DeviceMode);
        dm.dmCopies = 7;
        SetPublicPart(r.DeviceMode, dm);
        return false;
    });
    EXPECT_FALSE(sp_->ShowDialog());
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[1].second, 2);
    other.SetPrinterName(u"PDF Writer");
    sp_->CallSetting();
    EXPECT_EQ(sp_->Copies(), 3);
    EXPECT_EQ(sp_->BinNumber(), 4);
}

TEST(SetPrinterDialogsWithoutPrinters, ShowNothingAndFireNothing)
{
    VirtualSpooler spooler(qvtest::NoPrinters());
    TScriptedDialogs dialogs;
    TqvSetPrinter sp(nullptr);
    int events = 0;
    sp.OnSetupDialogShow = [&](TObject*) { ++events; };
    sp.OnSetupDialogClose = [&](TObject*) { ++events; };
    sp.OnDialogClose = [&](TObject*, Integer) { ++events; };

    EXPECT_FALSE(sp.ShowSetupDialog());
    EXPECT_FALSE(sp.ShowDialog());
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(dialogs.Shown().empty());
}

} // namespace
