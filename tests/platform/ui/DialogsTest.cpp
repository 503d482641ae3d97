// SPDX-License-Identifier: MIT
#include "platform/ui/Dialogs.h"
#include "platform/spool/DevMode.h"
#include "platform/spool/Printers.h"
#include "platform/spool/WinSpool.h"
#include "platform/ui/ScriptedDialogs.h"

#include "support/VirtualPrinters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Two printers: the office laser of the shared fixture and a second one with other papers.
std::string TwoPrinters()
{
    std::string json = qvtest::kOfficeLaserJson;
    const std::string second = R"(,
    {
      "name": "Label Printer", "driver": "Label Driver", "port": "USB1:",
      "driverVersion": 1, "xResolution": 300, "yResolution": 300,
      "papers": [{"number": 11, "name": "A5", "width": 1748, "height": 2480,
                  "printable": {"left": 50, "top": 50, "width": 1648, "height": 2380}}],
      "defaultPaper": 11, "bins": [{"number": 7, "name": "Auto"}], "defaultBin": 7,
      "privateSize": 16, "color": false, "duplex": false, "copies": 9, "collate": false,
      "forms": false, "output": "@OUT@"
    })";
    json.insert(json.rfind(']'), second);
    return json;
}

DEVMODEW CurrentPublicPart()
{
    String device, driver, port;
    HGLOBAL handle = 0;
    Printer()->GetPrinter(device, driver, port, handle);
    DEVMODEW dm{};
    std::memcpy(&dm, GlobalLock(handle), sizeof dm);
    GlobalUnlock(handle);
    return dm;
}

struct DialogsFixture : ::testing::Test {
    qvtest::ScopedVirtualPrinters printers{TwoPrinters()};
    TScriptedDialogs dialogs;
    void SetUp() override
    {
        Printer()->Refresh();
        Printer()->SetPrinterIndex(0);
    }
    void TearDown() override { Printer()->Refresh(); }
};

TEST_F(DialogsFixture, PrintDialogShowsThePresetRangeAndTakesTheAnswer)
{
    TPrintDialog dialog(nullptr);
    dialog.SetOptions({poPageNums});
    dialog.SetMinPage(1);
    dialog.SetMaxPage(10);
    dialog.SetFromPage(3);
    dialog.SetToPage(3);
    dialog.SetPrintRange(prPageNums);
    std::vector<std::string> events;
    dialog.OnShow = [&](TObject*) { events.push_back("show"); };
    dialog.OnClose = [&](TObject*) { events.push_back("close"); };

    dialogs.AnswerPrintDialog([&](TPrintDialogRequest& r) {
        events.push_back("dialog");
        r.PrintRange = prAllPages;
        return true;
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(events, (std::vector<std::string>{"show", "dialog", "close"}));
    ASSERT_EQ(dialogs.Shown(dkPrintDialog).size(), 1u);
    const TPrintDialogRequest& opened = dialogs.Shown()[0].Print;
    EXPECT_TRUE(opened.Options.Contains(poPageNums));
    EXPECT_FALSE(opened.Options.Contains(poSelection));
    EXPECT_EQ(opened.FromPage, 3);
    EXPECT_EQ(opened.ToPage, 3);
    EXPECT_EQ(opened.MinPage, 1);
    EXPECT_EQ(opened.MaxPage, 10);
    EXPECT_EQ(opened.PrintRange, prPageNums);
    EXPECT_EQ(opened.PrinterIndex, 0);
    EXPECT_EQ(dialog.PrintRange(), prAllPages);

    // Cancelled: nothing changes.
    dialogs.AnswerPrintDialog([](TPrintDialogRequest& r) {
        r.FromPage = 7;
        return false;
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FromPage(), 3);

    // A range beyond the pages is kept within them.
    dialogs.AnswerPrintDialog([](TPrintDialogRequest& r) {
        r.PrintRange = prPageNums;
        r.FromPage = 2;
        r.ToPage = 99;
        return true;
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FromPage(), 2);
    EXPECT_EQ(dialog.ToPage(), 10);
}

TEST_F(DialogsFixture, PrintDialogAdoptsTheChosenPrinterAndCopies)
{
    TPrintDialog dialog(nullptr);
    dialogs.AnswerPrintDialog([](TPrintDialogRequest& r) {
        r.PrinterIndex = 1;
        r.Copies = 3;
        return true;
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(Printer()->PrinterIndex(), 1);
    const DEVMODEW dm = CurrentPublicPart();
    EXPECT_EQ(std::u16string(dm.dmDeviceName), u"Label Printer");
    EXPECT_EQ(dm.dmPaperSize, 11) << "the chosen printer's own defaults";
    EXPECT_EQ(dm.dmCopies, 3);
    EXPECT_EQ(dialog.Copies(), 3);
    // Opened again, the dialog shows the printer and copies now current.
    dialogs.AnswerPrintDialog([](TPrintDialogRequest&) { return false; });
    dialog.Execute();
    EXPECT_EQ(dialogs.Shown().back().Print.PrinterIndex, 1);
    EXPECT_EQ(dialogs.Shown().back().Print.Copies, 3);
}

TEST_F(DialogsFixture, PrinterSetupAdoptsPaperBinAndOrientationAsTheDriverAcceptsThem)
{
    TPrinterSetupDialog setup(nullptr);
    int shows = 0, closes = 0;
    setup.OnShow = [&](TObject*) { ++shows; };
    setup.OnClose = [&](TObject*) { ++closes; };
    dialogs.AnswerPrinterSetup([](TPrinterSetupRequest& r) {
        EXPECT_EQ(r.PaperSize, DMPAPER_A4);
        r.PaperSize = 11;
        r.DefaultSource = 4;
        r.Orientation = DMORIENT_LANDSCAPE;
        return true;
    });
    ASSERT_TRUE(setup.Execute());
    DEVMODEW dm = CurrentPublicPart();
    EXPECT_EQ(dm.dmPaperSize, 11);
    EXPECT_EQ(dm.dmDefaultSource, 4);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(Printer()->PageWidth(), 4760) << "the device follows the adopted record";
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(closes, 1);

    // A paper the printer does not have is corrected by its driver.
    dialogs.AnswerPrinterSetup([](TPrinterSetupRequest& r) {
        r.PaperSize = 999;
        return true;
    });
    ASSERT_TRUE(setup.Execute());
    EXPECT_EQ(CurrentPublicPart().dmPaperSize, DMPAPER_A4);

    dialogs.AnswerPrinterSetup([](TPrinterSetupRequest& r) {
        r.PaperSize = 11;
        return false;
    });
    EXPECT_FALSE(setup.Execute());
    EXPECT_EQ(CurrentPublicPart().dmPaperSize, DMPAPER_A4);
}

TEST_F(DialogsFixture, TheDriversSettingsDialogGoesThroughTheSeam)
{
    HANDLE handle = nullptr;
    ASSERT_TRUE(OpenPrinterW(u"Office Laser", &handle));
    std::vector<BYTE> record(std::size_t(DocumentPropertiesW(nullptr, handle, u"Office Laser", {}, {}, 0)));
    ASSERT_EQ(DocumentPropertiesW(nullptr, handle, u"Office Laser", record, {}, DM_OUT_BUFFER), 1);
    dialogs.AnswerDriverSettings([](TDriverSettingsRequest& r) {
        EXPECT_EQ(r.PrinterName, u"Office Laser");
        DEVMODEW dm{};
        std::memcpy(&dm, r.DeviceMode.data(), sizeof dm);
        dm.dmPaperSize = 11;
        std::memcpy(r.DeviceMode.data(), &dm, sizeof dm);
        return true;
    });
    std::vector<BYTE> edited(record.size());
    EXPECT_EQ(DocumentPropertiesW(nullptr, handle, u"Office Laser", edited, record,
                                  DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER),
              1);
    DEVMODEW dm{};
    std::memcpy(&dm, edited.data(), sizeof dm);
    EXPECT_EQ(dm.dmPaperSize, 11);
    // Unanswered: cancelled.
    EXPECT_EQ(DocumentPropertiesW(nullptr, handle, u"Office Laser", edited, record,
                                  DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER),
              2);
    EXPECT_EQ(dialogs.Shown(dkDriverSettings).size(), 2u);
    ClosePrinter(handle);
}

TEST(DialogsWithoutPrinters, ShowNothingAndReturnFalse)
{
    qvtest::ScopedVirtualPrinters none(R"({"printers": []})");
    Printer()->Refresh();
    TScriptedDialogs dialogs;
    dialogs.AnswerPrintDialog([](TPrintDialogRequest&) { return true; });
    TPrintDialog print(nullptr);
    TPrinterSetupDialog setup(nullptr);
    EXPECT_FALSE(print.Execute());
    EXPECT_FALSE(setup.Execute());
    EXPECT_TRUE(dialogs.Shown().empty());
}

} // namespace
