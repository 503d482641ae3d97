// SPDX-License-Identifier: MIT
// Building the view: the two fits and their arithmetic, frame and shade, the buttons'
// states, the status text, docking into a container and re-fitting on resize.
#include "WindowFixture.h"

#include "platform/ui/Application.h"
#include "printer/qvSetPrinter.h"
#include "support/UiInput.h"

#include <gtest/gtest.h>

using namespace windowtest;

namespace {

std::vector<bool> EnabledStates(const TqvPrevForm& w)
{
    std::vector<bool> states;
    for (TSpeedButton* b : w.ToolButtons())
        states.push_back(b->Enabled());
    return states;
}

} // namespace

TEST(WholePageFit, A4InTheDesignedDisplayArea)
{
    auto w = ShownA4(1);
    ASSERT_EQ(Of(w->ScrollBox1), (Bounds{0, 0, 878, 441}));
    EXPECT_EQ(w->Prev->ZoomType(), ztWholePage);
    EXPECT_EQ(Of(w->Image1), (Bounds{294, 15, 290, 411}));
    EXPECT_EQ((Bounds{w->ImgLeft(), w->ImgTop(), w->ImgWidth(), w->ImgHeight()}),
              (Bounds{294, 15, 290, 411}));
    EXPECT_EQ(Of(w->Shape1), (Bounds{293, 14, 291, 412}));
    EXPECT_EQ(Of(w->Shape2), (Bounds{296, 17, 292, 413}));
    EXPECT_TRUE(w->Image1->Visible());
    EXPECT_TRUE(w->Shape1->Visible());
    EXPECT_TRUE(w->Shape2->Visible());
    EXPECT_FALSE(w->ScrollBox1->VertScrollBar()->IsScrollBarVisible());
    EXPECT_NE(w->Image1->Picture()->Graphic(), nullptr);
}

TEST(WholePageFit, APageAsWideAsTheBoxTakesTheWidthBranch)
{
    // r == H / W exactly: the left margin is 15.
    auto w = ShownA4(1, [](CountingPrev& p) {
        p.SetViewWidth(878);
        p.SetViewHeight(441);
    });
    EXPECT_EQ(Of(w->Image1), (Bounds{15, 8, 848, 425}));
    // A landscape page is still relatively taller than the box: the height branch.
    auto wide = ShownA4(1, [](CountingPrev& p) {
        p.SetViewWidth(2969);
        p.SetViewHeight(2099);
    });
    EXPECT_EQ(Of(wide->Image1), (Bounds{148, 15, 581, 411}));
}

TEST(PageWidthFit, MeasuresAgainOnceTheVerticalScrollBarCameIn)
{
    auto w = ShownA4(1, [](CountingPrev& p) { p.SetZoomType(ztPageWidth); });
    EXPECT_EQ(w->Prev->ZoomType(), ztPageWidth);
    EXPECT_TRUE(w->ScrollBox1->VertScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(w->ScrollBox1->ClientWidth(), 861);
    EXPECT_EQ(Of(w->Image1), (Bounds{15, 15, 831, 1175}));
    EXPECT_EQ(Of(w->Shape1), (Bounds{14, 14, 832, 1176}));

    // Back to the whole page with its button.
    uitest::Click(*w->PageWholeBtn, Point(10, 10));
    EXPECT_EQ(w->Prev->ZoomType(), ztWholePage);
    EXPECT_EQ(Of(w->Image1), (Bounds{294, 15, 290, 411}));
}

TEST(StartView, AWindowShownWithAnotherZoomStartsWithTheWholePage)
{
    auto w = ShownA4(1, [](CountingPrev& p) { p.SetZoomType(ztOther); });
    EXPECT_EQ(w->Prev->ZoomType(), ztWholePage);
    EXPECT_EQ(Of(w->Image1), (Bounds{294, 15, 290, 411}));
}

TEST(StartView, WithoutAPageImageNothingIsFittedOrDrawn)
{
    auto w = MakeHostedWindow(); // no document
    int afterView = 0;
    w->Prev->OnAfterView = [&](TObject*, Integer) { ++afterView; };
    w->Show();
    EXPECT_TRUE(w->ViewBuilt());
    EXPECT_FALSE(w->Image1->Visible());
    EXPECT_EQ(afterView, 0);
    using V = std::vector<bool>;
    EXPECT_EQ(EnabledStates(*w), (V{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(DrawMetaImage, ButtonStatesFollowThePage)
{
    auto w = ShownA4(10);
    using V = std::vector<bool>;
    // print, setup, first, prior, next, last, zoom -, zoom +, whole, width, help, info, close
    EXPECT_EQ(EnabledStates(*w), (V{1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1}));
    ASSERT_TRUE(w->Prev->Display(3));
    EXPECT_EQ(EnabledStates(*w), (V{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}));
    ASSERT_TRUE(w->Prev->Display(10));
    EXPECT_EQ(EnabledStates(*w), (V{1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1}));

    auto single = ShownA4(1);
    EXPECT_EQ(EnabledStates(*single), (V{1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1}));

    // Page 0: no fit, zoom or print command, and no way back; forward leads to page 1.
    single->Prev->SetPageNumber(0);
    single->DrawMetaImage();
    EXPECT_EQ(EnabledStates(*single), (V{0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(DrawMetaImage, TheStatusTextNamesPageCountAndPaper)
{
    Printers printers(OfficePrinter());
    auto w = ShownA4(10, [](CountingPrev& p) { p.SetFormStatusBar(true); });
    ASSERT_TRUE(w->Prev->Display(3));
    EXPECT_EQ(w->StatusBar->Panels()->Items(0)->Text(), u" Page  3/10  A4 210 x 297 mm");

    // An empty StatusBarText leaves the second panel as it was.
    w->StatusBar->Panels()->Items(1)->SetText(u"earlier");
    w->DrawMetaImage();
    EXPECT_EQ(w->StatusBar->Panels()->Items(1)->Text(), u"earlier");
    w->Prev->SetStatusBarText(u"Draft");
    w->DrawMetaImage();
    EXPECT_EQ(w->StatusBar->Panels()->Items(1)->Text(), u"Draft");
}

TEST(DrawMetaImage, WithoutAPrinterTheStatusTextEndsWithTheStoredPaperName)
{
    Printers none(NoPrinters());
    auto w = MakeHostedWindow([](CountingPrev& p) {
        ASSERT_TRUE(p.NoPrinter());
        RecordPages(p, 2);
    });
    w->Show();
    EXPECT_EQ(w->StatusBar->Panels()->Items(0)->Text(), u" Page  1/2  " + w->Prev->DesignPaperName());
}

TEST(DrawMetaImage, EventsCarryTheWindowAndAHiddenPageChangesNothing)
{
    auto w = ShownA4(2);
    std::vector<std::string> events;
    w->Prev->OnAfterView = [&](TObject* s, Integer p) {
        events.push_back("after " + std::to_string(p) + (s == w.get() ? " window" : " other"));
    };
    w->Prev->OnResize = [&](TObject* s, Integer p) {
        events.push_back("resize " + std::to_string(p) + (s == w.get() ? " window" : " other"));
    };
    ASSERT_TRUE(w->Prev->Display(2));
    EXPECT_EQ(events, (std::vector<std::string>{"resize 2 window", "after 2 window"}));

    events.clear();
    w->Prev->SetImageVisible(false);
    EXPECT_FALSE(w->Image1->Visible());
    EXPECT_FALSE(w->Shape1->Visible());
    w->DrawMetaImage();
    w->PageWholeBtnClick(nullptr);
    EXPECT_TRUE(events.empty());

    // Shown again, the page is drawn at once (frame and shade with it).
    w->Prev->SetImageVisible(true);
    EXPECT_TRUE(w->Image1->Visible());
    EXPECT_TRUE(w->Shape2->Visible());
    EXPECT_EQ(events, (std::vector<std::string>{"resize 2 window", "after 2 window"}));
}

TEST(Docking, TheWindowDocksIntoFormParentAndFollowsItsSize)
{
    std::unique_ptr<TForm> host(TCustomForm::Create<TForm>(nullptr));
    host->SetBounds(100, 100, 730, 467);
    auto* panel = new TPanel(host.get());
    panel->SetParent(host.get());
    panel->SetBounds(153, 0, 577, 467);
    panel->SetBevelOuter(bvNone);
    host->Show();

    std::vector<std::string> order;
    auto w = MakeHostedWindow([&](CountingPrev& p) {
        p.SetFormParent(panel);
        p.SetFormBorderStyle(bsNone);
        p.SetFormStatusBar(false);
        // The document is recorded when the window shows, before the view is built.
        p.OnFormShow = [&](TObject* sender) {
            order.push_back(sender == p.Form() ? "form show" : "?");
            RecordPages(p, 1);
        };
        p.OnAfterView = [&](TObject*, Integer) { order.push_back("after view"); };
    });
    w->Show();
    EXPECT_EQ(order, (std::vector<std::string>{"form show", "after view"}));
    EXPECT_EQ(w->Parent(), panel);
    EXPECT_EQ(w->Align(), alClient);
    EXPECT_EQ(Of(w.get()), (Bounds{0, 0, 577, 467}));
    EXPECT_TRUE(w->Image1->Visible());
    const Bounds docked = Of(w->Image1);

    // The window follows the panel and fits the page again.
    panel->SetBounds(153, 0, 477, 367);
    EXPECT_EQ(Of(w.get()), (Bounds{0, 0, 477, 367}));
    EXPECT_NE(Of(w->Image1), docked);
    EXPECT_EQ(w->Image1->Top(), 15);
    EXPECT_EQ(w->Image1->Height(), 367 - 54 - 30);
}

TEST(Resize, AFitRepeatsOnResizeAndAZoomedImageStays)
{
    auto w = ShownA4(1);
    w->SetBounds(w->Left(), w->Top(), 878, 621);
    EXPECT_EQ(w->Image1->Height(), 541 - 30);

    w->Prev->SetZoomType(ztOther);
    const Bounds zoomed = Of(w->Image1);
    w->SetBounds(w->Left(), w->Top(), 700, 500);
    EXPECT_EQ(Of(w->Image1), zoomed);
}
