// SPDX-License-Identifier: MIT
// The commands on the page in view: page navigation, the zoom steps and their limits, the
// wheel, dragging the page, the pop-up menu and the keys.
#include "WindowFixture.h"

#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/UiInput.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace windowtest;

namespace {

void PressKey(TWinControl& control, int key, const QString& text = {})
{
    QWidget* widget = platform::ControlAccess::Widget(control);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

struct NavigationStates {
    bool first, prior, next, last;
    friend bool operator==(const NavigationStates&, const NavigationStates&) = default;
};

NavigationStates Navigation(const TqvPrevForm& w)
{
    return {w.FirstPageBtn->Enabled(), w.PriorPageBtn->Enabled(), w.NextPageBtn->Enabled(),
            w.LastPageBtn->Enabled()};
}

} // namespace

TEST(PageNavigation, AtEitherEndNothingHappens)
{
    auto w = ShownA4(3);
    int views = 0;
    w->Prev->OnAfterView = [&](TObject*, Integer) { ++views; };
    w->FirstPageBtnClick(w->FirstPageBtn);
    w->PriorPageBtnClick(w->PriorPageBtn);
    EXPECT_EQ(w->Prev->PageNumber(), 1);
    ASSERT_TRUE(w->Prev->Display(3));
    views = 0;
    w->NextPageBtnClick(w->NextPageBtn);
    w->LastPageBtnClick(w->LastPageBtn);
    EXPECT_EQ(w->Prev->PageNumber(), 3);
    EXPECT_EQ(views, 0);
}

TEST(PageNavigation, EachButtonGoesToItsPageWithItsButtonsOffWhileDrawing)
{
    auto w = ShownA4(5);
    ASSERT_TRUE(w->Prev->Display(2));
    // While the page is drawn, the button used and the one doing the same are off.
    std::vector<NavigationStates> whileDrawing;
    w->Prev->OnAfterView = [&](TObject*, Integer) { whileDrawing.push_back(Navigation(*w)); };

    ClickButton(w->LastPageBtn);
    EXPECT_EQ(w->Prev->PageNumber(), 5);
    EXPECT_EQ(Navigation(*w), (NavigationStates{true, true, false, false}));
    ClickButton(w->PriorPageBtn);
    EXPECT_EQ(w->Prev->PageNumber(), 4);
    EXPECT_EQ(Navigation(*w), (NavigationStates{true, true, true, true}));
    ClickButton(w->FirstPageBtn);
    EXPECT_EQ(w->Prev->PageNumber(), 1);
    EXPECT_EQ(Navigation(*w), (NavigationStates{false, false, true, true}));
    ClickButton(w->NextPageBtn);
    EXPECT_EQ(w->Prev->PageNumber(), 2);

    ASSERT_EQ(whileDrawing.size(), 4u);
    EXPECT_FALSE(whileDrawing[0].last);
    EXPECT_FALSE(whileDrawing[0].next);
    EXPECT_FALSE(whileDrawing[1].prior);
    EXPECT_FALSE(whileDrawing[2].first);
    EXPECT_FALSE(whileDrawing[2].prior);
    EXPECT_FALSE(whileDrawing[3].next);
    EXPECT_TRUE(whileDrawing[3].last);
}

TEST(ZoomSteps, OutAndInTruncateSoTheyAreNotInverses)
{
    auto w = ShownA4(1);
    ASSERT_EQ(w->Image1->Width(), 290);
    std::vector<Integer> in, out;
    for (int i = 0; i < 5; ++i) {
        ClickButton(w->ZoomUpBtn);
        in.push_back(w->Image1->Width());
    }
    EXPECT_EQ(in, (std::vector<Integer>{322, 357, 396, 440, 488}));
    EXPECT_EQ(w->Prev->ZoomType(), ztOther);
    EXPECT_TRUE(w->ScrollBox1->VertScrollBar()->Visible());

    ClickButton(w->PageWholeBtn);
    for (int i = 0; i < 5; ++i) {
        ClickButton(w->ZoomDownBtn);
        out.push_back(w->Image1->Width());
    }
    EXPECT_EQ(out, (std::vector<Integer>{261, 234, 210, 189, 170}));
    // The height follows the paper's proportions; the image stays at the fit's corner.
    EXPECT_EQ(Of(w->Image1), (Bounds{294, 15, 170, Integer(170 * (2969.0 / 2099.0))}));
    EXPECT_EQ(Of(w->Shape1), (Bounds{293, 14, 171, w->Image1->Height() + 1}));

    ClickButton(w->PageWholeBtn);
    ClickButton(w->ZoomUpBtn);
    ClickButton(w->ZoomDownBtn);
    EXPECT_EQ(w->Image1->Width(), 289);
}

TEST(ZoomSteps, ZoomingOutStopsAfterTheFirstWidthOf100OrLess)
{
    // A page four times as high as wide fits 101 pixels wide into the 878 x 441 area.
    auto w = MakeHostedWindow([](CountingPrev& p) {
        RecordPages(p, 1);
        p.SetViewWidth(1000);
        p.SetViewHeight(4049);
    });
    w->Show();
    ASSERT_EQ(w->Image1->Width(), 101);
    ClickButton(w->ZoomDownBtn);
    EXPECT_EQ(Of(w->Image1), (Bounds{w->ImgLeft(), w->ImgTop(), 90, 364}));
    EXPECT_TRUE(w->ZoomDownBtn->Enabled());

    w->ZoomUpBtn->SetEnabled(false);
    ClickButton(w->ZoomDownBtn);
    EXPECT_EQ(w->Image1->Width(), 90);
    EXPECT_FALSE(w->ZoomDownBtn->Enabled());
    EXPECT_TRUE(w->ZoomUpBtn->Enabled());
    EXPECT_EQ(w->Prev->ZoomType(), ztOther);
}

TEST(ZoomSteps, ZoomingInStopsAfterTheFirstStepPastTheScreensSize)
{
    // Landscape (four times as wide as high): twice the screen's width comes first.
    auto w = MakeHostedWindow([](CountingPrev& p) {
        RecordPages(p, 1);
        p.SetViewWidth(4000);
        p.SetViewHeight(1000);
    });
    w->Show();
    const Integer limit = 2 * Screen->Width();
    Integer before = 0;
    for (int i = 0; i < 100 && w->ZoomUpBtn->Enabled(); ++i) {
        before = w->Image1->Width();
        ClickButton(w->ZoomUpBtn);
    }
    ASSERT_FALSE(w->ZoomUpBtn->Enabled());
    // The click that disabled the button changed nothing; the step before it passed the limit.
    const Integer last = w->Image1->Width();
    EXPECT_EQ(before, last);
    EXPECT_GE(last, limit);
    EXPECT_LT(last * 9 / 10, limit + 1);
    EXPECT_TRUE(w->ZoomDownBtn->Enabled());

    w->ZoomUpBtnClick(w->ZoomUpBtn);
    EXPECT_EQ(w->Image1->Width(), last);
}

TEST(Dragging, ThePageFollowsThePointerWithFrameAndShade)
{
    auto w = ShownA4(1);
    const Bounds image = Of(w->Image1), frame = Of(w->Shape1), shade = Of(w->Shape2);
    uitest::Press(*w->Image1, TPoint{50, 60});
    EXPECT_TRUE(w->ImageDragFlag());
    EXPECT_TRUE(w->ScrollBox1->AutoScroll());
    uitest::DragMoveTo(*w->Image1, w->Image1->ClientToScreen(TPoint{70, 55}));
    auto moved = [](Bounds b) { return Bounds{b.left + 20, b.top - 5, b.width, b.height}; };
    EXPECT_EQ(Of(w->Image1), moved(image));
    EXPECT_EQ(Of(w->Shape1), moved(frame));
    EXPECT_EQ(Of(w->Shape2), moved(shade));
    uitest::DragReleaseAt(*w->Image1, w->Image1->ClientToScreen(TPoint{50, 60}));
    EXPECT_EQ(Of(w->Image1), moved(image));
    EXPECT_FALSE(w->ImageDragFlag());
    EXPECT_FALSE(w->Image1->Dragging());
    EXPECT_EQ(w->Prev->ZoomType(), ztWholePage); // a drag is no zoom

    // Zooming out goes back to the corner of the fit; zooming in grows from the dragged one.
    ClickButton(w->ZoomDownBtn);
    EXPECT_EQ(w->Image1->Left(), 294);
    EXPECT_EQ(w->Image1->Top(), 15);
    uitest::Press(*w->Image1, TPoint{50, 60});
    uitest::DragMoveTo(*w->Image1, w->Image1->ClientToScreen(TPoint{70, 55}));
    uitest::DragReleaseAt(*w->Image1, w->Image1->ClientToScreen(TPoint{50, 60}));
    ClickButton(w->ZoomUpBtn);
    EXPECT_EQ((Bounds{w->Image1->Left(), w->Image1->Top(), w->ImgLeft(), w->ImgTop()}),
              (Bounds{314, 10, 314, 10}));
    EXPECT_EQ(w->Image1->Width(), 290);
}

TEST(Dragging, NotAllowedAPressOnlyRecordsWhereItWas)
{
    auto w = ShownA4(1, [](CountingPrev& p) { p.SetImageDrag(false); });
    const Bounds image = Of(w->Image1);
    uitest::Press(*w->Image1, TPoint{50, 60});
    EXPECT_FALSE(w->Image1->Dragging());
    EXPECT_FALSE(w->ImageDragFlag());
    EXPECT_EQ(w->MouseDownX(), 50);
    EXPECT_EQ(w->MouseDownY(), 60);
    uitest::DragMoveTo(*w->Image1, w->Image1->ClientToScreen(TPoint{70, 55}));
    uitest::Release(*w->Image1, TPoint{70, 55});
    EXPECT_EQ(Of(w->Image1), image);

    // A drag that the window's hiding interrupts leaves no drag flag behind.
    w->Prev->SetImageDrag(true);
    uitest::Press(*w->Image1, TPoint{50, 60});
    ASSERT_TRUE(w->ImageDragFlag());
    w->Hide();
    EXPECT_FALSE(w->ImageDragFlag());
}

TEST(Wheel, AFifthOfTheDeltaScrollsTheView)
{
    auto w = ShownA4(1);
    ClickButton(w->PageWidthBtn);
    TControlScrollBar* bar = w->ScrollBox1->VertScrollBar();
    ASSERT_EQ(bar->Position(), 0);
    uitest::Wheel(*w->Image1, TPoint{100, 100}, -120);
    EXPECT_EQ(bar->Position(), 24);
    uitest::Wheel(*w->Image1, TPoint{100, 100}, 4);
    EXPECT_EQ(bar->Position(), 24);
    uitest::Wheel(*w->Image1, TPoint{100, 100}, -600);
    EXPECT_EQ(bar->Position(), 144);
    uitest::Wheel(*w->Image1, TPoint{100, 100}, 130);
    EXPECT_EQ(bar->Position(), 118);
}

TEST(PopupMenu, OpensWhereThePageWasPressedAndWithoutAPrinterOffersNoScreenCopies)
{
    for (const bool printer : {true, false}) {
        SCOPED_TRACE(printer);
        Printers printers(printer ? OfficePrinter() : NoPrinters());
        TScriptedDialogs dialogs;
        auto w = ShownA4(1);
        uitest::Press(*w->Image1, TPoint{50, 60}, mbRight);
        uitest::Release(*w->Image1, TPoint{50, 60}, mbRight);
        EXPECT_FALSE(w->Image1->Dragging());
        const auto menus = dialogs.Shown(dkPopupMenu);
        ASSERT_EQ(menus.size(), 1u);
        const TPoint at = w->Image1->ClientToScreen(TPoint{50, 60});
        EXPECT_EQ(menus[0].Menu.X, at.X);
        EXPECT_EQ(menus[0].Menu.Y, at.Y);
        ASSERT_EQ(menus[0].Menu.Items.size(), 4u);
        const char16_t* const captions[4] = {u"現在の頁をコピー", u"画面をコピー", u"画面ハードコピー",
                                             u"キャンセル"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(menus[0].Menu.Items[i].Caption, captions[i]); // no accelerators added
            EXPECT_EQ(menus[0].Menu.Items[i].Enabled, printer || i == 0 || i == 3) << i;
        }
    }
}

TEST(Keys, PageAndZoomKeysRunTheirButtons)
{
    auto w = ShownA4(4);
    TScrollBox& box = *w->ScrollBox1;
    PressKey(box, Qt::Key_PageDown);
    EXPECT_EQ(w->Prev->PageNumber(), 2);
    PressKey(box, Qt::Key_End);
    EXPECT_EQ(w->Prev->PageNumber(), 4);
    PressKey(box, Qt::Key_PageDown); // the last page already: its button is off
    EXPECT_EQ(w->Prev->PageNumber(), 4);
    PressKey(box, Qt::Key_PageUp);
    EXPECT_EQ(w->Prev->PageNumber(), 3);
    PressKey(box, Qt::Key_Home);
    EXPECT_EQ(w->Prev->PageNumber(), 1);

    PressKey(box, Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_EQ(w->Image1->Width(), 322);
    EXPECT_EQ(w->Prev->ZoomType(), ztOther);
    PressKey(box, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(w->Image1->Width(), 289);

    // A button the application left out of the tool bar has no key either.
    TqvPrevBtnOptions options = w->Prev->BtnOptions();
    options >> boNextPageBtn;
    w->Prev->SetBtnOptions(options);
    w->Hide();
    w->StorePrev(w->Prev);
    w->Show();
    ASSERT_FALSE(w->NextPageBtn->Visible());
    PressKey(box, Qt::Key_PageDown);
    EXPECT_EQ(w->Prev->PageNumber(), 1);
}
