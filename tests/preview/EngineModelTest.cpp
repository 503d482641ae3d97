// SPDX-License-Identifier: MIT
// The engine as a component: construction, the printer-settings link, the setters.
#include "EnginePrinters.h"

#include "platform/ui/Screen.h"
#include "preview/qvPrev.h"
#include "printer/qvSetPrinter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace enginetest;

namespace {

TEST(EngineModel, NewEngineHasItsDefaults)
{
    TComponent owner(nullptr);
    auto* prev = new TqvPrev(&owner);
    EXPECT_EQ(prev->PageCount(), 1);
    EXPECT_EQ(prev->PageNumber(), 1);
    EXPECT_EQ(prev->PrintFromPage(), 0);
    EXPECT_EQ(prev->PrintToPage(), 0);
    EXPECT_EQ(prev->ViewWidth(), 0);
    EXPECT_EQ(prev->ViewHeight(), 0);
    EXPECT_EQ(prev->BtnOptions(),
              (TqvPrevBtnOptions{boPrintBtn, boFirstPageBtn, boPriorPageBtn, boNextPageBtn, boLastPageBtn,
                                 boZoomDownBtn, boZoomUpBtn, boPageWholeBtn, boPageWidthBtn, boCloseBtn}));
    EXPECT_EQ(prev->Cursor(), -11);
    EXPECT_EQ(prev->Title(), u"印刷プレビュー[Vorlant]");
    EXPECT_EQ(prev->AboutVCL(), u"Version 9.03");
    EXPECT_EQ(prev->FormLeft(), 20);
    EXPECT_EQ(prev->FormTop(), 20);
    EXPECT_EQ(prev->FormWidth(), Screen->Width() * 2 / 3);
    EXPECT_EQ(prev->FormHeight(), Screen->Height() * 2 / 3);
    EXPECT_EQ(prev->FormColor(), clBtnFace);
    EXPECT_EQ(prev->PaperColor(), clWhite);
    EXPECT_EQ(prev->ZoomType(), ztWholePage);
    EXPECT_EQ(prev->DrawType(), dtNone);
    EXPECT_TRUE(prev->ImageDrag() && prev->ImageShade() && prev->ImageVisible() && prev->ViewClip());
    EXPECT_EQ(prev->FormBorderIcons(), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
    EXPECT_EQ(prev->FormBorderStyle(), bsSizeable);
    EXPECT_EQ(prev->FormPosition(), poDefault);
    EXPECT_FALSE(prev->UseOriginPaperSize());
    EXPECT_EQ(prev->Canvas(), nullptr);
    ASSERT_NE(prev->qvSetPrinter(), nullptr);
    EXPECT_EQ(prev->qvSetPrinter()->Name(), u"Default");
    EXPECT_EQ(prev->qvSetPrinter()->Owner(), prev);
    EXPECT_TRUE(prev->NoPrinter());
}

TEST(EngineModel, WithoutPrinterOrPaperRecordTheRatioIsA4s)
{
    TqvPrev prev(nullptr);
    EXPECT_EQ(prev.PaperWidth(), 0);
    EXPECT_DOUBLE_EQ(prev.PaperRatio(), 297.0 / 210.0);
    EXPECT_DOUBLE_EQ(prev.ViewPaperRatio(), 297.0 / 210.0);
}

TEST(EngineModel, LinkingFollowsTheSettingsComponentsLife)
{
    PrinterFile printers(ProofPrinters());
    TComponent owner(nullptr);
    auto* prev = new TqvPrev(&owner);
    ASSERT_FALSE(prev->NoPrinter());
    TqvSetPrinter* internal = prev->qvSetPrinter();

    auto* wide = new TqvSetPrinter(&owner);
    wide->SetPrinterName(u"Wide 720");
    prev->SetViewWidth(100);
    prev->LinkSetPrinter(wide);
    EXPECT_EQ(prev->qvSetPrinter(), wide);
    EXPECT_EQ(prev->ViewWidth(), 0);
    EXPECT_EQ(prev->PaperWidth(), 2099); // 5952 pixels at 720 dpi: 2099.73 cut

    wide->Free();
    EXPECT_EQ(prev->qvSetPrinter(), internal);

    // Another settings component of the same owner going away relinks the internal one too.
    auto* other = new TqvSetPrinter(&owner);
    auto* external = new TqvSetPrinter(nullptr);
    prev->LinkSetPrinter(external);
    other->Free();
    EXPECT_EQ(prev->qvSetPrinter(), internal);
    external->Free();

    prev->SetViewWidth(100);
    prev->LinkSetPrinter(nullptr);
    EXPECT_EQ(prev->qvSetPrinter(), internal);
    EXPECT_EQ(prev->ViewWidth(), 0);
}

TEST(EngineModel, ASettingsComponentInsertedWhileDesigningIsLinked)
{
    PrinterFile printers(ProofPrinters());
    TComponent form(nullptr);
    auto* prev = new TqvPrev(&form);
    auto* settings = new TqvSetPrinter(nullptr);
    form.InsertComponent(settings); // at run time: nothing
    EXPECT_EQ(prev->qvSetPrinter()->Name(), u"Default");
    form.RemoveComponent(settings);
    form.SetDesigning(true);
    form.InsertComponent(settings);
    EXPECT_EQ(prev->qvSetPrinter(), settings);
    settings->Free();
    EXPECT_EQ(prev->qvSetPrinter()->Name(), u"Default");
}

TEST(EngineModel, WithoutPrintersOnlyTheInternalComponentIsLinked)
{
    TComponent owner(nullptr);
    auto* prev = new TqvPrev(&owner);
    auto* external = new TqvSetPrinter(&owner);
    prev->LinkSetPrinter(external);
    EXPECT_EQ(prev->qvSetPrinter()->Name(), u"Default");
}

TEST(EngineModel, MarginsAreClampedOnlyWhileDesigning)
{
    PrinterFile printers(ProofPrinters());
    TqvPrev prev(nullptr);
    ASSERT_EQ(prev.TopOffset(), 39); // 90 pixels at 600 dpi, rounded up
    prev.SetTopMargin(5);
    EXPECT_EQ(prev.TopMargin(), 5);
    prev.SetHeaderMargin(40);
    EXPECT_EQ(prev.HeaderMargin(), 40);

    TqvPrev designed(nullptr);
    designed.SetDesigning(true);
    designed.SetHeaderMargin(40); // the geometry run first widens the top margin to 39
    EXPECT_EQ(designed.TopMargin(), 39);
    EXPECT_EQ(designed.HeaderMargin(), 39);
    designed.SetTopMargin(5);
    EXPECT_EQ(designed.TopMargin(), 39);
    designed.SetTopMargin(60);
    designed.SetHeaderMargin(50);
    EXPECT_EQ(designed.HeaderMargin(), 50);
    designed.SetHeaderMargin(70);
    EXPECT_EQ(designed.HeaderMargin(), 60);
    designed.SetRightMargin(0); // the right strip: 2099 - 2040 = 59
    EXPECT_EQ(designed.RightMargin(), 59);
    designed.SetBottomMargin(0); // the bottom strip: 2970 - 2917 = 53
    EXPECT_EQ(designed.BottomMargin(), 53);
    designed.SetFooterMargin(99);
    EXPECT_EQ(designed.FooterMargin(), 53);
}

TEST(EngineModel, InversePrintRecomputesOnlyOnAChange)
{
    PrinterFile printers(ProofPrinters());
    TqvPrev prev(nullptr);
    EXPECT_EQ(prev.LeftOffset(), 51);
    prev.SetDesigning(true);
    // The same value runs no geometry computation, so the design-time widening does not run.
    prev.SetInversePrint(false);
    EXPECT_EQ(prev.LeftMargin(), 0);
    prev.SetInversePrint(true);
    EXPECT_EQ(prev.LeftOffset(), 60);
    EXPECT_EQ(prev.LeftMargin(), 60);
}

TEST(EngineModel, SettersRejectWhatTheyShould)
{
    TqvPrev prev(nullptr);
    prev.SetPageCount(3);
    EXPECT_EQ(prev.PageCount(), 3);
    prev.SetPageCount(0);
    EXPECT_EQ(prev.PageCount(), 3);
    prev.SetViewWidth(-1);
    prev.SetViewHeight(-5);
    EXPECT_EQ(prev.ViewWidth(), 0);
    EXPECT_EQ(prev.ViewHeight(), 0);
    prev.SetViewWidth(2000);
    prev.SetViewHeight(1000);
    EXPECT_DOUBLE_EQ(prev.ViewPaperRatio(), 0.5);

    prev.BeginDoc();
    prev.SetPageCount(3); // a continuous document counts its own pages
    EXPECT_EQ(prev.PageCount(), 1);
    prev.EndDoc();
}

// A 16 x 16 icon file with one 32-bit picture.
std::vector<std::uint8_t> SmallIcon()
{
    std::vector<std::uint8_t> b;
    auto le = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(std::uint8_t(v >> (8 * i)));
    };
    const std::uint32_t pixels = 16 * 16 * 4, mask = 16 * 4, size = 40 + pixels + mask;
    le(0, 2), le(1, 2), le(1, 2); // icon directory: one picture
    le(16, 1), le(16, 1), le(0, 1), le(0, 1), le(1, 2), le(32, 2), le(size, 4), le(22, 4);
    le(40, 4), le(16, 4), le(32, 4), le(1, 2), le(32, 2); // header, height doubled
    for (int i = 0; i < 6; ++i)
        le(0, 4);
    for (std::uint32_t i = 0; i < pixels / 4; ++i)
        le(0xFF3366CC, 4);
    for (std::uint32_t i = 0; i < mask; ++i)
        b.push_back(0);
    return b;
}

TEST(EngineModel, FormIconIsACopy)
{
    TqvPrev prev(nullptr);
    ASSERT_NE(prev.FormIcon(), nullptr);
    EXPECT_TRUE(prev.FormIcon()->Empty());
    prev.SetFormIcon(nullptr);
    ASSERT_NE(prev.FormIcon(), nullptr);
    EXPECT_TRUE(prev.FormIcon()->Empty());
    {
        TIcon icon;
        TMemoryStream ico;
        const std::vector<std::uint8_t> bytes = SmallIcon();
        ico.WriteBuffer(bytes.data(), Int64(bytes.size()));
        ico.SetPosition(0);
        icon.LoadFromStream(ico);
        prev.SetFormIcon(&icon);
    }
    EXPECT_FALSE(prev.FormIcon()->Empty());
    EXPECT_EQ(prev.FormIcon()->Width(), 16);
}

TEST(EngineModel, DesignedPaperSizeNeedsBothValues)
{
    PrinterFile printers(ProofPrinters());
    TqvPrev prev(nullptr);
    prev.DesignedPaperSize(0, 2800);
    prev.SetProcName([] {});
    EXPECT_EQ(prev.PaperWidth(), 2099);
    prev.DesignedPaperSize(-1, 5); // stored, but never takes effect
    prev.GetMetaImage(1);
    EXPECT_EQ(prev.PaperWidth(), 2099);
}

} // namespace
