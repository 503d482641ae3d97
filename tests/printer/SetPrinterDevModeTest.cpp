// SPDX-License-Identifier: MIT
// Device-mode members, capability values and driver lists of TqvSetPrinter, on virtual
// printers with known numbers.
#include "VirtualSpooler.h"
#include "platform/rtl/Streams.h"
#include "printer/qvSetPrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using qvtest::VirtualSpooler;

namespace {

std::vector<String> Items(const TStringList* list)
{
    std::vector<String> items;
    for (Integer i = 0; i < list->Count(); ++i)
        items.push_back((*list)[i]);
    return items;
}

class SetPrinterDevMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        sp_ = new TqvSetPrinter(owner_.get());
        sp_->SetPrinterName(u"Laser 600");
    }

    VirtualSpooler spooler_{qvtest::OfficePrinters()};
    std::unique_ptr<TComponent> owner_ = std::make_unique<TComponent>(nullptr);
    TqvSetPrinter* sp_ = nullptr;
};

TEST_F(SetPrinterDevMode, CapabilityValuesFollowPaperAndOrientation)
{
    struct Expected {
        Integer y, x, paperW, paperH, pageW, pageH, top, bottom, left, right;
    };
    auto capabilities = [&] {
        return Expected{sp_->YResolution(), sp_->XResolution(), sp_->PaperWidth(), sp_->PaperHeight(),
                        sp_->PageWidth(),   sp_->PageHeight(),  sp_->TopOffset(),  sp_->BottomOffset(),
                        sp_->LeftOffset(),  sp_->RightOffset()};
    };
    auto check = [](const Expected& got, const Expected& want, const char* what) {
        EXPECT_EQ(got.y, want.y) << what;
        EXPECT_EQ(got.x, want.x) << what;
        EXPECT_EQ(got.paperW, want.paperW) << what;
        EXPECT_EQ(got.paperH, want.paperH) << what;
        EXPECT_EQ(got.pageW, want.pageW) << what;
        EXPECT_EQ(got.pageH, want.pageH) << what;
        EXPECT_EQ(got.top, want.top) << what;
        EXPECT_EQ(got.bottom, want.bottom) << what;
        EXPECT_EQ(got.left, want.left) << what;
        EXPECT_EQ(got.right, want.right) << what;
        EXPECT_EQ(got.bottom - got.top, got.pageH) << what;
        EXPECT_EQ(got.right - got.left, got.pageW) << what;
    };
    // A4 portrait at 600 x 1200 dpi: printable area from (120, 180), 4700 x 13600 pixels.
    check(capabilities(), {1200, 600, 4960, 14032, 4700, 13600, 180, 13780, 120, 4820}, "A4 portrait");
    ASSERT_TRUE(sp_->SetOrientation(poLandscape));
    // The page turns: the axes exchange their resolutions and sizes.
    const Expected landscape = capabilities();
    EXPECT_EQ(landscape.x, 1200);
    EXPECT_EQ(landscape.y, 600);
    EXPECT_EQ(landscape.paperW, 14032);
    EXPECT_EQ(landscape.paperH, 4960);
    EXPECT_EQ(landscape.pageW, 13600);
    EXPECT_EQ(landscape.pageH, 4700);
    EXPECT_EQ(landscape.bottom - landscape.top, landscape.pageH);
    EXPECT_EQ(landscape.right - landscape.left, landscape.pageW);
}

TEST_F(SetPrinterDevMode, NamesFillingTheirWholeFieldAreReadAndSetInFull)
{
    ASSERT_EQ(qvtest::kLongPaperName.size(), 64u);
    ASSERT_EQ(qvtest::kLongBinName.size(), 24u);
    EXPECT_TRUE(sp_->SetPaperName(qvtest::kLongPaperName));
    EXPECT_EQ(sp_->PaperNumber(), 260);
    EXPECT_EQ(sp_->PaperName(), qvtest::kLongPaperName);
    EXPECT_TRUE(sp_->SetBinName(qvtest::kLongBinName));
    EXPECT_EQ(sp_->BinNumber(), 260);
    EXPECT_EQ(sp_->BinName(), qvtest::kLongBinName);

    // Names are compared exactly: another case changes nothing.
    EXPECT_FALSE(sp_->SetPaperName(u"a5"));
    EXPECT_FALSE(sp_->SetBinName(u"MANUAL"));
    EXPECT_FALSE(sp_->SetPaperName(u"Legal"));
    EXPECT_EQ(sp_->PaperNumber(), 260);
    EXPECT_EQ(sp_->BinNumber(), 260);
}

TEST_F(SetPrinterDevMode, ListsAreTheDriversInItsOrderInOneObject)
{
    TStringList* papers = sp_->PaperList();
    EXPECT_EQ(Items(papers), (std::vector<String>{u"A4", u"A5", qvtest::kLongPaperName, u"Banner"}));
    TStringList* bins = sp_->BinList();
    EXPECT_EQ(Items(bins), (std::vector<String>{u"Auto", u"Manual", qvtest::kLongBinName}));

    sp_->SetPrinterName(u"PDF Writer");
    EXPECT_EQ(sp_->PaperList(), papers);
    EXPECT_EQ(Items(papers), (std::vector<String>{u"Letter"}));
    EXPECT_EQ(sp_->BinList(), bins);
    EXPECT_EQ(bins->Count(), 0);
}

TEST_F(SetPrinterDevMode, CopiesAndCollation)
{
    sp_->SetCollate(1);
    EXPECT_EQ(sp_->Collate(), 0) << "collation needs two copies or more";
    sp_->SetCopies(3);
    sp_->SetCollate(1);
    EXPECT_EQ(sp_->Copies(), 3);
    EXPECT_EQ(sp_->Collate(), 1);
    sp_->SetCopies(1);
    EXPECT_EQ(sp_->Copies(), 1);
    EXPECT_EQ(sp_->Collate(), 0) << "one copy switches collation off";
}

TEST_F(SetPrinterDevMode, ColourDuplexAndColourDepth)
{
    EXPECT_EQ(sp_->Color(), DMCOLOR_COLOR);
    EXPECT_GT(sp_->ColorBit(), 0);
    sp_->SetColor(DMCOLOR_MONOCHROME);
    EXPECT_EQ(sp_->Color(), DMCOLOR_MONOCHROME);
    EXPECT_EQ(sp_->ColorBit(), 0);
    sp_->SetDuplex(DMDUP_HORIZONTAL);
    EXPECT_EQ(sp_->Duplex(), DMDUP_HORIZONTAL);
}

TEST_F(SetPrinterDevMode, MembersTheDriverDoesNotSupportStayAsTheyAre)
{
    // mono basic supports orientation, paper and copies only.
    sp_->SetPrinterName(u"mono basic");
    EXPECT_FALSE(sp_->SetBinName(u"Auto"));
    EXPECT_EQ(sp_->BinNumber(), 0);
    sp_->SetDuplex(DMDUP_VERTICAL);
    EXPECT_EQ(sp_->Duplex(), 0);
    sp_->SetColor(DMCOLOR_COLOR);
    EXPECT_EQ(sp_->Color(), 0);
    EXPECT_TRUE(sp_->SetPaperNumber(11));
    EXPECT_TRUE(sp_->SetOrientation(poLandscape));

    // Archive Plotter has no paper member: nothing to set, and its one paper reads by number 0.
    sp_->SetPrinterName(u"Archive Plotter");
    EXPECT_FALSE(sp_->SetPaperName(u"A3"));
    EXPECT_EQ(sp_->PaperName(), u"");
}

TEST_F(SetPrinterDevMode, NoOrientationSupportReadsAsPortraitAndCarriesNoLandscape)
{
    // Archive Plotter's record has no orientation (dmOrientation 0).
    sp_->SetPrinterName(u"Archive Plotter");
    EXPECT_EQ(sp_->Orientation(), poPortrait);
    // What carries over to the next printer is portrait, not landscape.
    sp_->SetPrinterName(u"Laser 600");
    EXPECT_EQ(sp_->Orientation(), poPortrait);
    sp_->SetPrinterName(u"mono basic");
    EXPECT_EQ(sp_->Orientation(), poPortrait);
}

TEST_F(SetPrinterDevMode, SignednessOfTheMembers)
{
    EXPECT_EQ(sp_->DriverVersion(), 65535) << "unsigned";
    // The driver takes paper 40000, but it reads back as -25536: no success, and its name is
    // the user paper form's (none set).
    EXPECT_FALSE(sp_->SetPaperNumber(40000));
    EXPECT_EQ(sp_->PaperNumber(), 40000 - 65536);
    EXPECT_EQ(sp_->PaperName(), u"");
    EXPECT_FALSE(sp_->SetPaperName(u"Banner"));
    EXPECT_EQ(sp_->PaperNumber(), 40000 - 65536);
    // A paper the driver does not list: its merge keeps the paper it had.
    EXPECT_TRUE(sp_->SetPaperNumber(9));
    EXPECT_FALSE(sp_->SetPaperNumber(12));
    EXPECT_EQ(sp_->PaperName(), u"A4");
}

} // namespace

namespace {

// Whether the printer object's record is unlocked: one more lock and unlock leaves it
// unlocked only when no lock was held before.
bool PlatformRecordUnlocked()
{
    String device, driver, port;
    HGLOBAL handle = 0;
    Printer()->GetPrinter(device, driver, port, handle);
    if (!GlobalLock(handle))
        return false;
    return !GlobalUnlock(handle);
}

TEST_F(SetPrinterDevMode, EveryStepLeavesTheRecordUnlocked)
{
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"reading", [&] { (void)sp_->PaperName(), (void)sp_->BinName(), (void)sp_->Copies(); }},
        {"capabilities", [&] { (void)sp_->PageWidth(), (void)sp_->RightOffset(), (void)sp_->ColorBit(); }},
        {"setting", [&] { sp_->SetPaperName(u"A5"), sp_->SetOrientation(poLandscape), sp_->SetCopies(2); }},
        {"refused paper", [&] { sp_->SetPaperNumber(40000), sp_->SetPaperName(u"Legal"); }},
        {"unsupported member", [&] { sp_->SetPrinterName(u"mono basic"), sp_->SetDuplex(2); }},
        {"lists", [&] { (void)sp_->PaperList(), (void)sp_->BinList(); }},
        {"another printer", [&] { sp_->SetPrinterName(u"PDF Writer"), sp_->CallSetting(); }},
        {"dialog adopted", [&] { sp_->GetPrinterInfo(false), sp_->GetPrinterInfo(true); }},
        {"stream",
         [&] {
             TMemoryStream stream;
             stream.WriteComponent(sp_);
             stream.SetPosition(0);
             stream.ReadComponent(sp_);
         }},
    };
    for (const auto& [what, step] : steps) {
        step();
        EXPECT_TRUE(PlatformRecordUnlocked()) << what;
    }
}

} // namespace
