// SPDX-License-Identifier: MIT
// Scrolling controls: TScrollingWinControl with its two scroll bars, and TScrollBox.
//
// Scrolling moves the children: a child's Left and Top stay relative to the visible client
// area, so scrolling down by 24 pixels lowers every child's Top by 24. With AutoScroll the
// range of a scroll bar is the farthest right (bottom) edge of the unaligned children, as
// if unscrolled, plus the bar's Margin. A bar is shown when it is Visible and its range
// exceeds the client area; a bar that is not shown has position 0. Each bar takes 17 pixels
// (GetSystemMetrics SM_CXVSCROLL / SM_CYHSCROLL) off the client area while shown.
#pragma once

#include "platform/ui/Controls.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TScrollingWinControl;
namespace platform {
class [[gnu::visibility("hidden")]] ScrollingWidget;
}

enum TScrollBarKind { sbHorizontal, sbVertical };

class TControlScrollBar : public TPersistent {
    QVPREV_CLASS(TControlScrollBar, TPersistent);

public:
    TControlScrollBar(TScrollingWinControl& control, TScrollBarKind kind) : FControl(control), FKind(kind) {}

    TScrollBarKind Kind() const { return FKind; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // The scroll offset in pixels, 0 .. Range - client extent while shown.
    Integer Position() const { return FPosition; }
    void SetPosition(Integer Value);
    Integer Range() const { return FRange; }
    // A range given by the program; with AutoScroll on, the next layout replaces it.
    void SetRange(Integer Value);
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value);
    Integer Increment() const { return FIncrement; }
    void SetIncrement(Integer Value);
    // With tracking the content follows the thumb while it is dragged; without, it moves
    // when the thumb is let go.
    bool Tracking() const { return FTracking; }
    void SetTracking(bool Value);
    // Whether the bar is on the screen now (Visible and the range exceeds the client area).
    bool IsScrollBarVisible() const { return FShown; }

private:
    friend class TScrollingWinControl;

    TScrollingWinControl& FControl;
    TScrollBarKind FKind;
    bool FVisible = true;
    bool FShown = false;
    Integer FPosition = 0;
    Integer FRange = 0;
    Integer FMargin = 0;
    Integer FIncrement = 8;
    bool FTracking = false;
};

class TScrollingWinControl : public TWinControl {
    QVPREV_CLASS(TScrollingWinControl, TWinControl);

public:
    ~TScrollingWinControl() override;

    TControlScrollBar* HorzScrollBar() { return &FHorz; }
    TControlScrollBar* VertScrollBar() { return &FVert; }
    const TControlScrollBar* HorzScrollBar() const { return &FHorz; }
    const TControlScrollBar* VertScrollBar() const { return &FVert; }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value);
    // Scrolls so that the child lies inside the client area.
    void ScrollInView(TControl* Control);

    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;

protected:
    TScrollingWinControl(TComponent* AOwner, platform::WidgetFactory Factory);

    // Width of the border around the client area and the scroll bars.
    virtual Integer FrameWidth() const { return 0; }

    void ChildChanged(TControl* Child) override;
    void Resize() override;
    bool MouseWheelDefault(TShiftState Shift, Integer WheelDelta) override;
    // Recomputes ranges, which bars are shown and their positions, and places them.
    void UpdateScrollBars();

private:
    friend class TControlScrollBar;
    friend struct platform::ControlAccess;
    friend class platform::ScrollingWidget;

    Integer AutoRange(TScrollBarKind kind) const;
    void ScrollTo(TControlScrollBar& bar, Integer position);

    TControlScrollBar FHorz{*this, sbHorizontal};
    TControlScrollBar FVert{*this, sbVertical};
    bool FAutoScroll = false;
    bool FUpdating = false;
    bool FAgain = false;
};

class TScrollBox : public TScrollingWinControl {
    QVPREV_CLASS(TScrollBox, TScrollingWinControl);

public:
    explicit TScrollBox(TComponent* AOwner);

    // bsNone or bsSingle (a sunken two-pixel border).
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

protected:
    Integer FrameWidth() const override { return FBorderStyle == bsNone ? 0 : 2; }

private:
    TBorderStyle FBorderStyle = bsSingle;
};

#pragma GCC visibility pop
