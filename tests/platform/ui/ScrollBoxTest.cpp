// SPDX-License-Identifier: MIT
#include "platform/ui/Application.h"
#include "platform/ui/Panel.h"

#include "support/UiInput.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The preview's display area: a borderless scroll box of 878 x 441 with a page inside.
struct ScrollBoxFixture : ::testing::Test {
    std::unique_ptr<TForm> form{TCustomForm::Create<TForm>(nullptr)};
    TScrollBox* box = nullptr;
    TPanel* page = nullptr;

    void SetUp() override
    {
        form->SetBounds(0, 0, 878, 441);
        box = new TScrollBox(form.get());
        box->SetParent(form.get());
        box->SetBorderStyle(bsNone);
        box->SetAlign(alClient);
        box->HorzScrollBar()->SetMargin(10);
        box->VertScrollBar()->SetMargin(10);
        page = new TPanel(form.get());
        page->SetParent(box);
        form->Show();
    }
};

TEST_F(ScrollBoxFixture, AutoRangeShowsTheBarsThatTheChildrenNeed)
{
    ASSERT_TRUE(box->AutoScroll());
    page->SetBounds(15, 15, 848, 1199);
    EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(box->VertScrollBar()->Range(), 15 + 1199 + 10);
    // The vertical bar narrows the client area, which then needs a horizontal bar too.
    EXPECT_EQ(box->ClientWidth(), 861);
    EXPECT_TRUE(box->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(box->ClientHeight(), 441 - 17);

    page->SetBounds(15, 15, box->ClientWidth() - 30, 1175);
    EXPECT_FALSE(box->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(box->ClientWidth(), 861);
    EXPECT_EQ(box->ClientHeight(), 441);
}

TEST_F(ScrollBoxFixture, ScrollingMovesTheChildrenWithinTheRange)
{
    page->SetBounds(15, 15, 831, 1175);
    box->VertScrollBar()->SetPosition(100);
    EXPECT_EQ(page->Top(), 15 - 100);
    EXPECT_EQ(box->VertScrollBar()->Range(), 1200) << "the range is the unscrolled extent";
    box->VertScrollBar()->SetPosition(5000);
    EXPECT_EQ(box->VertScrollBar()->Position(), 1200 - 441);
    EXPECT_EQ(page->Top(), 15 - (1200 - 441));
    box->VertScrollBar()->SetPosition(-3);
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
    EXPECT_EQ(page->Top(), 15);

    // A hidden bar scrolls back and keeps no offset.
    box->VertScrollBar()->SetPosition(200);
    box->VertScrollBar()->SetVisible(false);
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
    EXPECT_EQ(page->Top(), 15);
    EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
}

TEST_F(ScrollBoxFixture, WheelGoesToOnMouseWheelOrScrollsByDefault)
{
    page->SetBounds(15, 15, 831, 1175);
    box->VertScrollBar()->SetPosition(100);
    // Without a handler: three lines of Increment (8) pixels per notch.
    uitest::Wheel(*page, TPoint{50, 50}, -120);
    EXPECT_EQ(box->VertScrollBar()->Position(), 124);

    // The preview's handler: position - delta div 5, reached from a child under the mouse.
    TPoint where;
    box->OnMouseWheel = [&](TObject*, TShiftState, Integer delta, const TPoint& pos, bool& handled) {
        handled = true;
        where = pos;
        box->VertScrollBar()->SetPosition(box->VertScrollBar()->Position() - delta / 5);
    };
    const struct {
        Integer delta;
        Integer position;
    } steps[] = {{120, 100}, {-120, 124}, {4, 124}, {7, 123}, {-7, 124}};
    for (const auto& s : steps) {
        const TPoint screen = page->ClientToScreen(TPoint{50, 60});
        uitest::Wheel(*page, TPoint{50, 60}, s.delta);
        EXPECT_EQ(box->VertScrollBar()->Position(), s.position) << s.delta;
        EXPECT_TRUE(where == screen) << "MousePos is on the screen";
    }

    // A form's handler sees turns that no control took.
    bool formSaw = false;
    form->OnMouseWheel = [&](TObject*, TShiftState, Integer, const TPoint&, bool&) { formSaw = true; };
    uitest::Wheel(*page, TPoint{50, 60}, 120);
    EXPECT_FALSE(formSaw);
    box->OnMouseWheel = nullptr;
    uitest::Wheel(*page, TPoint{50, 60}, 120);
    EXPECT_TRUE(formSaw);
}

} // namespace
