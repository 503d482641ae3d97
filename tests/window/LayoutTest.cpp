// SPDX-License-Identifier: MIT
// The window's design, its binding to an engine, the engine's window settings, the tool
// bar's layout and the size and move rules.
#include "WindowFixture.h"

#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiServices.h"

#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Builds preview windows, with and without an engine, and compares their properties with expected
// pixel values, captions and flags. Settings made in the callback of MakeHostedWindow, or on an
// engine before StorePrev, show up in the window once it is bound, so the tests configure first
// and look afterwards. VisibleLefts reduces the tool bar to the left edges of its visible buttons,
// so a single comparison checks both which buttons appear and where they stand. ThemesOn changes
// shared theme state for the length of one test. Most expected sizes start from the design's 878 x
// 521 client area.
std::vector<Integer> VisibleLefts(const TqvPrevForm& w)
{
    std::vector<Integer> lefts;
    for (TSpeedButton* b : w.ToolButtons())
        if (b->Visible())
            lefts.push_back(b->Left());
    return lefts;
}

// The theme switch is shared, so the destructor turns it off even when a failed assertion leaves
// the test early. It sets false rather than an earlier value, so it expects themes to be off
// beforehand. Declare it before the window that is to be themed.
struct ThemesOn {
    ThemesOn() { ThemeServices().SetThemesEnabled(true); }
    ~ThemesOn() { ThemeServices().SetThemesEnabled(false); }
};

} // namespace

TEST(WindowDesign, AnUnboundWindowHasTheDesignedLayoutAndOnlyItsCloseButtonEnabled)
{
    // With a null owner no other component frees the form, so the unique_ptr has to.
    std::unique_ptr<TqvPrevForm> w(TCustomForm::Create<TqvPrevForm>(nullptr));
    EXPECT_EQ(w->Name(), u"qvPrevForm");
    EXPECT_EQ(w->qvPrev(), nullptr);
    EXPECT_EQ(w->ClientWidth(), 878);
    EXPECT_EQ(w->ClientHeight(), 521);
    EXPECT_EQ(w->CoolBar1->BoundsRect(), Rect(0, 0, 878, 54));
    EXPECT_EQ(w->DisplayPanel->BoundsRect(), Rect(0, 54, 878, 495));
    EXPECT_EQ(w->StatusBar->BoundsRect(), Rect(0, 495, 878, 521));
    // These bounds count from the scroll box's own container, hence top 0 and not 54. Its height
    // of 441 is that of the display panel, 495 - 54.
    EXPECT_EQ(w->ScrollBox1->BoundsRect(), Rect(0, 0, 878, 441));
    EXPECT_EQ(w->StatusBar->Panels()->Count(), 2);
    EXPECT_FALSE(w->Image1->Visible());
    // The shade under the page, the frame over it.
    ASSERT_EQ(w->ScrollBox1->ControlCount(), 3);
    EXPECT_EQ(w->ScrollBox1->Controls(0), w->Shape2);
    EXPECT_EQ(w->ScrollBox1->Controls(1), w->Image1);
    EXPECT_EQ(w->ScrollBox1->Controls(2), w->Shape1);

    // The tool bar's buttons in their order, with their captions and hints; the design shows
    // all but the setup and close buttons, which options bring.
    struct Button {
        const char16_t* caption;
        const char16_t* hint;
        bool visible;
    };
    const Button design[13] = {
        {u"印刷 (&P)", u"印刷", true}, {u"プリンタ設定", u"プリンタと用紙の設定保存", false},
        {u"先頭頁", u"先頭頁", true},  {u"前頁", u"前頁", true},
        {u"次頁", u"次頁", true},      {u"最終頁", u"最終頁", true},
        {u"縮小", u"縮小", true},      {u"拡大", u"拡大", true},
        {u"全体", u"全体表示", true},  {u"頁幅", u"横幅基準表示", true},
        {u"ヘルプ", u"ヘルプ", true},  {u"情報", u"バージョン情報", true},
        {u"閉じる", u"閉じる", false},
    };
    // The loop below indexes both lists up to 12, so a different size has to stop the test here.
    ASSERT_EQ(w->ToolButtons().size(), std::size(design));
    // Nothing is drawn on this bitmap; its canvas serves to measure text, so one pixel is enough.
    TBitmap measure(1, 1);
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        TSpeedButton* b = w->ToolButtons()[std::size_t(i)];
        EXPECT_EQ(b->Caption(), design[i].caption);
        EXPECT_EQ(b->Hint(), design[i].hint);
        EXPECT_EQ(b->Visible(), design[i].visible);
        // Enabled and visible are independent: the close button is the enabled one here although
        // the design hides it.
        EXPECT_EQ(b->Enabled(), b == w->CloseBtn);
        EXPECT_EQ(b->Layout(), blGlyphTop);
        // One row along the top of the tool bar: each button just right of the one before (a
        // gap of at most 2 pixels, no overlap), all of one height, all inside the bar.
        const TRect bounds = b->BoundsRect();
        const TRect first = w->ToolButtons()[0]->BoundsRect();
        EXPECT_EQ(bounds.Top, 0);
        EXPECT_EQ(bounds.Bottom, first.Bottom);
        EXPECT_LE(bounds.Bottom, w->CoolBar1->Height());
        EXPECT_LE(bounds.Right, w->CoolBar1->Width());
        if (i == 0) {
            EXPECT_GT(bounds.Left, 0);
        } else {
            // The neighbour may be a hidden button. In the unbound design hidden buttons keep
            // their place in the row, whereas a bound window closes the gaps they would leave.
            const Integer gap = bounds.Left - w->ToolButtons()[std::size_t(i - 1)]->BoundsRect().Right;
            EXPECT_GE(gap, 0);
            EXPECT_LE(gap, 2);
        }
        // The caption fits its button, measured in the button's font (without the mnemonic's
        // ampersand), and so does the glyph above it.
        String shown = b->Caption();
        // "印刷 (&P)" is thus measured as "印刷 (P)", the text the user sees.
        std::erase(shown, u'&');
        measure.Canvas().Font().Assign(b->Font());
        EXPECT_LE(measure.Canvas().TextWidth(shown), bounds.Right - bounds.Left);
        EXPECT_GE(bounds.Right - bounds.Left, 24);
        // Two 24 x 24 states; the bottom-left pixel is the transparent background, and the
        // disabled state differs from the normal one.
        ASSERT_EQ(b->Glyph()->Width(), 48);
        ASSERT_EQ(b->Glyph()->Height(), 24);
        EXPECT_EQ(b->NumGlyphs(), 2);
        TCanvas& c = b->Glyph()->Canvas();
        // Column 30 lies in the second state, at 24 + 6, so this checks that both states share one
        // background colour.
        EXPECT_EQ(c.Pixel(0, 23), c.Pixel(30, 0));
        int drawn = 0, greyed = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                // The left state is compared with its background, then with the pixel 24 columns
                // to the right, its counterpart in the disabled state. The limits of 40 and 20 out
                // of 576 pixels are low floors that catch a blank glyph or two identical states.
                drawn += c.Pixel(x, y) != c.Pixel(0, 23);
                greyed += c.Pixel(x, y) != c.Pixel(24 + x, y);
            }
        EXPECT_GT(drawn, 40);
        EXPECT_GT(greyed, 20);
    }
    EXPECT_FALSE(w->PrintBtn->Transparent());

    // The pop-up menu: three copy commands with their picture, and a cancel item.
    EXPECT_EQ(w->PopupMenu1->AutoHotkeys(), maManual);
    ASSERT_EQ(w->PopupMenu1->Items()->Count(), 4);
    const char16_t* captions[4] = {u"現在の頁をコピー", u"画面をコピー", u"画面ハードコピー", u"キャンセル"};
    for (int i = 0; i < 4; ++i) {
        TMenuItem* item = w->PopupMenu1->Items()->Items(i);
        EXPECT_EQ(item->Caption(), captions[i]);
        // Index 3 is the cancel item, the one without a picture.
        EXPECT_EQ(item->Bitmap()->Empty(), i == 3);
        if (i < 3) {
            EXPECT_EQ(item->Bitmap()->Width(), 16);
        }
    }
}

TEST(WindowBinding, TheFirstEngineOnTheWindowIsBoundAtCreation)
{
    auto w = MakeHostedWindow([](CountingPrev& p) { p.SetTitle(u"Monthly report"); });
    EXPECT_EQ(w->qvPrev(), w->Prev);
    EXPECT_EQ(w->Prev->Form(), w.get());
    EXPECT_EQ(w->Prev->FormName(), u"TestPrevForm");
    // Binding prepares the engine exactly once; preparing it again while the window takes its
    // settings would make this 2.
    EXPECT_EQ(w->Prev->PrepareCalls, 1);
    EXPECT_EQ(w->Caption(), u"Monthly report");

    // An empty title becomes the default one, in the engine as well.
    auto untitled = MakeHostedWindow([](CountingPrev& p) { p.SetTitle(u""); });
    EXPECT_EQ(untitled->Caption(), u"印刷プレビュー");
    EXPECT_EQ(untitled->Prev->Title(), u"印刷プレビュー");
}

TEST(WindowBinding, StorePrevBindsLaterAndAHiddenWindowTakesTheEnginesSettings)
{
    std::unique_ptr<TqvPrevForm> w(TCustomForm::Create<TqvPrevForm>(nullptr));
    // Declared after the window, the engine is destroyed first, while the window is still bound to
    // it.
    TqvPrev prev(nullptr);
    prev.SetTitle(u"Bound later");
    prev.SetFormStatusBar(false);
    prev.SetFormWidth(700);
    // Storing null is allowed and leaves the window unbound, so a later engine can still be
    // stored.
    w->StorePrev(nullptr);
    EXPECT_EQ(w->qvPrev(), nullptr);
    w->StorePrev(&prev);
    EXPECT_EQ(w->qvPrev(), &prev);
    EXPECT_EQ(prev.Form(), w.get());
    EXPECT_EQ(w->Caption(), u"Bound later");
    EXPECT_FALSE(w->StatusBar->Visible());
    EXPECT_EQ(w->Width(), 700);
}

TEST(WindowSettings, TheWindowStatesPlaceTheWindow)
{
    auto full = MakeHostedWindow([](CountingPrev& p) {
        p.SetFormWindowState(fwFullScreen);
        p.SetFormBorderStyle(bsSizeable);
    });
    // Full screen wins over the requested sizeable border.
    EXPECT_EQ(full->BorderStyle(), bsSingle);
    EXPECT_EQ(full->BoundsRect(), Rect(0, 0, Screen->Width(), Screen->Height()));

    auto work = MakeHostedWindow([](CountingPrev& p) { p.SetFormWindowState(fwWorkArea); });
    EXPECT_EQ(work->Position(), poDesigned);
    EXPECT_EQ(work->BoundsRect(), Screen->WorkAreaRect());

    auto normal = MakeHostedWindow([](CountingPrev& p) {
        p.SetFormPosition(poScreenCenter);
        p.SetFormLeft(30);
        p.SetFormTop(40);
        p.SetFormColor(clWhite);
        p.SetFormIconBar(false);
        p.SetFormBorderIcons(TBorderIcons{biSystemMenu, biMaximize});
    });
    EXPECT_EQ(normal->Position(), poScreenCenter);
    // The window is not shown in this test, so poScreenCenter is recorded but has not moved it: it
    // still has the requested left and top with the designed size.
    EXPECT_EQ(normal->BoundsRect(), Rect(30, 40, 30 + 878, 40 + 521));
    EXPECT_EQ(normal->ScrollBox1->Color(), clWhite);
    EXPECT_FALSE(normal->CoolBar1->Visible());
    // The inner parentheses keep the macro from splitting its argument at the comma between the
    // braces.
    EXPECT_EQ(normal->BorderIcons(), (TBorderIcons{biSystemMenu, biMaximize}));

    auto maximized = MakeHostedWindow([](CountingPrev& p) { p.SetFormWindowState(fwMaximized); });
    EXPECT_EQ(maximized->WindowState(), wsMaximized);
}

TEST(WindowSettings, TheScrollBoxTakesTheFormColourOnlyWhileItStillHasTheDesignedOne)
{
    auto w = MakeHostedWindow([](CountingPrev& p) { p.SetFormColor(clYellow); });
    EXPECT_EQ(w->ScrollBox1->Color(), clYellow);
    TqvPrev other(nullptr);
    other.SetFormColor(clAqua);
    // The first binding already turned the scroll box yellow. It no longer has its designed
    // colour, so the second engine's aqua is ignored.
    w->StorePrev(&other);
    EXPECT_EQ(w->ScrollBox1->Color(), clYellow);
}

TEST(ToolBar, VisibleButtonsFollowTheOptionsSideBySide)
{
    // The default options: no setup, help or information button.
    auto w = MakeHostedWindow();
    // Buttons are packed with one pixel between them. The print button is 80 wide, so the next
    // starts at 5 + 80 + 1 = 86; from there the step is 53, giving 139, 192 and so on.
    EXPECT_EQ(VisibleLefts(*w), (std::vector<Integer>{5, 86, 139, 192, 245, 298, 351, 404, 457, 510}));
    EXPECT_EQ(w->FirstPageBtn->Left(), w->PrintBtn->Left() + w->PrintBtn->Width() + 1);

    auto none = MakeHostedWindow([](CountingPrev& p) { p.SetBtnOptions({}); });
    EXPECT_TRUE(VisibleLefts(*none).empty());
    // An empty set of buttons does not hide the bar; that takes SetFormIconBar(false).
    EXPECT_TRUE(none->CoolBar1->Visible());

    auto all = MakeHostedWindow([](CountingPrev& p) {
        // The loop relies on the options being consecutive enumerators from boPrintBtn to
        // boCloseBtn.
        TqvPrevBtnOptions every;
        for (int i = boPrintBtn; i <= boCloseBtn; ++i)
            every.Include(TqvPrevBtnOption(i));
        p.SetBtnOptions(every);
    });
    // The setup button takes 86 and is as wide as the print button, so the first page button moves
    // on to 86 + 81 = 167.
    EXPECT_EQ(VisibleLefts(*all),
              (std::vector<Integer>{5, 86, 167, 220, 273, 326, 379, 432, 485, 538, 591, 644, 697}));
}

TEST(ToolBar, AContinuousDocumentHidesTheSetupButton)
{
    TqvPrev prev(nullptr);
    prev.SetBtnOptions(prev.BtnOptions().Include(boPrinterSetBtn));
    std::unique_ptr<TqvPrevForm> w(TCustomForm::Create<TqvPrevForm>(nullptr));
    w->StorePrev(&prev);
    EXPECT_TRUE(w->PrinterSetBtn->Visible()); // no document yet

    // The option stays included; having recorded pages is what hides the button when the next
    // window is bound.
    RecordPages(prev, 1);
    std::unique_ptr<TqvPrevForm> cont(TCustomForm::Create<TqvPrevForm>(nullptr));
    cont->StorePrev(&prev);
    EXPECT_FALSE(cont->PrinterSetBtn->Visible());
    // The first page button moves into the place the setup button would have had.
    EXPECT_EQ(cont->FirstPageBtn->Left(), 86);
}

TEST(ToolBar, UnderThemesEachButtonWidensAndOverlapsItsNeighbour)
{
    ThemesOn themes;
    auto w = MakeHostedWindow();
    // The left edges are the same as without themes; only the widths differ.
    EXPECT_EQ(VisibleLefts(*w), (std::vector<Integer>{5, 86, 139, 192, 245, 298, 351, 404, 457, 510}));
    EXPECT_EQ(w->PrintBtn->Width(), 83);
    EXPECT_EQ(w->FirstPageBtn->Width(), 55);
    // The print button grows from 80 to 83, so it ends at 5 + 83 = 88, two pixels past the next
    // button's left edge at 86.
    EXPECT_EQ(w->PrintBtn->BoundsRect().Right - w->FirstPageBtn->Left(), 2);
}

TEST(WindowSize, RequestsBelowTheMinimumAreRaisedAndAFixedWindowKeepsItsSize)
{
    std::unique_ptr<TqvPrevForm> unbound(TCustomForm::Create<TqvPrevForm>(nullptr));
    // The minimum of 350 belongs to the window itself and holds without an engine.
    unbound->SetBounds(10, 10, 100, 100);
    EXPECT_EQ(unbound->Width(), 350);
    EXPECT_EQ(unbound->Height(), 350);

    auto w = MakeHostedWindow();
    // Width and height are limited separately: 100 is raised to 350 while 500 is kept.
    w->SetBounds(10, 10, 100, 500);
    EXPECT_EQ(w->Width(), 350);
    EXPECT_EQ(w->Height(), 500);

    // A window that may not be resized offers no size grip from the start.
    auto fixed = MakeHostedWindow([](CountingPrev& p) { p.SetFormCanResize(false); });
    EXPECT_FALSE(fixed->StatusBar->SizeGrip());
    // The position is passed unchanged, so this asks for a new size alone. 600 is above the
    // minimum, so it is the engine's setting that refuses it.
    fixed->SetBounds(fixed->Left(), fixed->Top(), 600, 600);
    EXPECT_EQ(fixed->Width(), 878);
    EXPECT_EQ(fixed->Height(), 521);
    EXPECT_FALSE(fixed->StatusBar->SizeGrip());
}

TEST(WindowMove, TheUserCannotMoveTheWindowWhenTheEngineSaysSo)
{
    for (const bool canMove : {true, false}) {
        SCOPED_TRACE(canMove);
        auto w = MakeHostedWindow([&](CountingPrev& p) {
            p.SetFormCanMove(canMove);
            // A designed position makes the window open at the given left and top, which the
            // checks below use as the starting point.
            p.SetFormPosition(poDesigned);
            p.SetFormLeft(100);
            p.SetFormTop(80);
        });
        w->Show();
        // The window system moves the window: the user dragged its title bar.
        QWidget* window = platform::ControlAccess::Widget(*w);
        // This goes straight to the Qt widget and not through the form's SetBounds, so the form
        // has to notice the move and, if moving is forbidden, put itself back at 100, 80.
        window->setGeometry(150, 90, window->width(), window->height());
        EXPECT_EQ(w->Left(), canMove ? 150 : 100);
        EXPECT_EQ(w->Top(), canMove ? 90 : 80);
        // Other commands go to the platform's handling.
        w->Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        // Maximizing works in both rounds: forbidding moves must not swallow the other system
        // commands.
        EXPECT_EQ(w->WindowState(), wsMaximized);
    }
}
