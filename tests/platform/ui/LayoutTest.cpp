// SPDX-License-Identifier: MIT
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Panel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TRect BoundsOf(const TControl& c)
{
    return c.BoundsRect();
}

// The preview window's frame: a tool bar on top, a status bar below, a display panel
// filling the rest and a scroll box filling that.
TEST(Align, FillsTheParentsClientAreaInTheOrderOfTheEdges)
{
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    form->SetBounds(0, 0, 878, 521);
    auto* status = new TPanel(form.get());
    status->SetParent(form.get());
    status->SetBounds(0, 495, 878, 26);
    status->SetAlign(alBottom);
    auto* display = new TPanel(form.get());
    display->SetParent(form.get());
    display->SetAlign(alClient);
    display->SetBevelOuter(bvNone);
    auto* bar = new TPanel(form.get());
    bar->SetParent(form.get());
    bar->SetBounds(0, 0, 878, 54);
    bar->SetAlign(alTop);
    auto* box = new TPanel(form.get());
    box->SetParent(display);
    box->SetAlign(alClient);

    EXPECT_EQ(BoundsOf(*bar), Rect(0, 0, 878, 54));
    EXPECT_EQ(BoundsOf(*status), Rect(0, 495, 878, 521));
    EXPECT_EQ(BoundsOf(*display), Rect(0, 54, 878, 495));
    EXPECT_EQ(BoundsOf(*box), Rect(0, 0, 878, 441));

    // Hiding the status bar gives its room to the client control; resizing the form
    // realigns everything.
    status->Hide();
    EXPECT_EQ(BoundsOf(*display), Rect(0, 54, 878, 521));
    form->SetBounds(0, 0, 600, 400);
    EXPECT_EQ(BoundsOf(*bar), Rect(0, 0, 600, 54));
    EXPECT_EQ(BoundsOf(*box), Rect(0, 0, 600, 346));
    EXPECT_EQ(form->ClientWidth(), 600);

    // The numbers are what Qt shows.
    EXPECT_EQ(platform::ControlAccess::Widget(*box)->geometry(), QRect(0, 0, 600, 346));
}

TEST(Align, BevelsAndBorderInsetTheAlignedArea)
{
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 153, 467);
    panel->SetBevelInner(bvRaised);
    panel->SetBevelOuter(bvLowered);
    panel->SetBorderWidth(3);
    auto* child = new TPanel(form.get());
    child->SetParent(panel);
    child->SetAlign(alClient);
    EXPECT_EQ(BoundsOf(*child), Rect(5, 5, 148, 462));
}

TEST(Anchors, KeepTheDistancesToTheAnchoredEdges)
{
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    form->SetBounds(0, 0, 400, 300);
    auto make = [&](TAnchors anchors) {
        auto* p = new TPanel(form.get());
        p->SetParent(form.get());
        p->SetBounds(100, 50, 80, 40);
        p->SetAnchors(anchors);
        return p;
    };
    TPanel* fixed = make({akLeft, akTop});
    TPanel* right = make({akRight, akBottom});
    TPanel* stretched = make({akLeft, akTop, akRight, akBottom});
    TPanel* floating = make({});
    form->SetBounds(0, 0, 500, 360);
    EXPECT_EQ(BoundsOf(*fixed), Rect(100, 50, 180, 90));
    EXPECT_EQ(BoundsOf(*right), Rect(200, 110, 280, 150));
    EXPECT_EQ(BoundsOf(*stretched), Rect(100, 50, 280, 150));
    EXPECT_EQ(BoundsOf(*floating), Rect(150, 80, 230, 120));
}

// A form that docks itself into a container when it is first shown, as the preview
// window does with its engine's FormParent.
class DockingForm : public TForm {
public:
    DockingForm(TComponent* owner, TWinControl* dock) : TForm(owner), dock_(dock) {}
    int shows = 0;
    bool dockedBeforeShow = false;

protected:
    void ShowingChanged() override
    {
        if (Showing() && !Parent()) {
            SetParent(dock_);
            SetAlign(alClient);
        }
        TForm::ShowingChanged();
    }
    void DoShow() override
    {
        ++shows;
        dockedBeforeShow = Parent() == dock_;
        TForm::DoShow();
    }

private:
    TWinControl* dock_;
};

TEST(Docking, ADockedFormFillsItsPanelAndFollowsItsSize)
{
    std::unique_ptr<TForm> host(TCustomForm::Create<TForm>(nullptr));
    host->SetBounds(240, 113, 730, 467);
    auto* left = new TPanel(host.get());
    left->SetParent(host.get());
    left->SetBounds(0, 0, 153, 467);
    left->SetAlign(alLeft);
    auto* panel1 = new TPanel(host.get());
    panel1->SetParent(host.get());
    panel1->SetAlign(alClient);
    panel1->SetBevelOuter(bvNone);
    host->Show();

    auto* preview = TCustomForm::Create<DockingForm>(nullptr, panel1);
    preview->SetBorderStyle(bsNone);
    preview->SetBounds(20, 20, 1920, 1536);
    preview->Show();

    EXPECT_EQ(preview->Parent(), panel1);
    EXPECT_EQ(preview->shows, 1);
    EXPECT_TRUE(preview->dockedBeforeShow);
    EXPECT_TRUE(preview->Showing());
    EXPECT_EQ(BoundsOf(*preview), Rect(0, 0, 577, 467));
    QWidget* w = platform::ControlAccess::Widget(*preview);
    EXPECT_FALSE(w->isWindow());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), &platform::ControlAccess::Widget(*panel1)->ClientWidget());
    EXPECT_EQ(preview->ClientToScreen(TPoint{0, 0}), (TPoint{240 + 153, 113}));

    host->SetBounds(240, 113, 1000, 600);
    EXPECT_EQ(BoundsOf(*preview), Rect(0, 0, 847, 600));

    // Hiding the host hides the docked form; showing the host shows it again.
    host->Hide();
    EXPECT_FALSE(preview->Showing());
    host->Show();
    EXPECT_TRUE(preview->Showing());
    EXPECT_EQ(preview->shows, 2);

    // The host destroys its children, the docked form among them.
    bool destroyed = false;
    preview->OnDestroy = [&](TObject*) { destroyed = true; };
    host.reset();
    EXPECT_TRUE(destroyed);
}

TEST(Stacking, ControlsListsTheOrderAndFindsTheTopmostEnabledControl)
{
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    form->SetBounds(10, 20, 300, 200);
    auto make = [&](Integer left) {
        auto* p = new TPanel(form.get());
        p->SetParent(form.get());
        p->SetBounds(left, 0, 52, 50);
        return p;
    };
    TPanel* a = make(5);
    TPanel* b = make(55); // overlaps a by 2 pixels
    ASSERT_EQ(form->ControlCount(), 2);
    EXPECT_EQ(form->ControlAtPos(TPoint{56, 10}, false), b);
    a->BringToFront();
    EXPECT_EQ(form->Controls(1), a);
    EXPECT_EQ(form->ControlAtPos(TPoint{56, 10}, false), a);
    a->SetEnabled(false);
    EXPECT_EQ(form->ControlAtPos(TPoint{56, 10}, false), b);
    EXPECT_EQ(form->ControlAtPos(TPoint{56, 10}, true), a);
    a->SendToBack();
    EXPECT_EQ(form->Controls(0), a);

    form->Show();
    EXPECT_EQ(FindDragTarget(TPoint{10 + 60, 20 + 10}, false), b);
    EXPECT_EQ(FindVCLWindow(TPoint{10 + 200, 20 + 100}), form.get());
    EXPECT_EQ(FindControl(b->Handle()), b);
    const HWND stale = b->Handle();
    b->Free();
    EXPECT_EQ(FindControl(stale), nullptr);
}

} // namespace
