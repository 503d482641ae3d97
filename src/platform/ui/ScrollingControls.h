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
    TControlScrollBar(TScrollingWinControl& control, TScrollBarKind kind) : control_(control), kind_(kind) {}

    TScrollBarKind Kind() const { return kind_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // The scroll offset in pixels, 0 .. Range - client extent while shown.
    Integer Position() const { return position_; }
    void SetPosition(Integer Value);
    Integer Range() const { return range_; }
    // A range given by the program; with AutoScroll on, the next layout replaces it.
    void SetRange(Integer Value);
    Integer Margin() const { return margin_; }
    void SetMargin(Integer Value);
    Integer Increment() const { return increment_; }
    void SetIncrement(Integer Value);
    // With tracking the content follows the thumb while it is dragged; without, it moves
    // when the thumb is let go.
    bool Tracking() const { return tracking_; }
    void SetTracking(bool Value);
    // Whether the bar is on the screen now (Visible and the range exceeds the client area).
    bool IsScrollBarVisible() const { return shown_; }

private:
    friend class TScrollingWinControl;

    TScrollingWinControl& control_;
    TScrollBarKind kind_;
    bool visible_ = true;
    bool shown_ = false;
    Integer position_ = 0;
    Integer range_ = 0;
    Integer margin_ = 0;
    Integer increment_ = 8;
    bool tracking_ = false;
};

class TScrollingWinControl : public TWinControl {
    QVPREV_CLASS(TScrollingWinControl, TWinControl);

public:
    ~TScrollingWinControl() override;

    TControlScrollBar* HorzScrollBar() { return &horz_; }
    TControlScrollBar* VertScrollBar() { return &vert_; }
    const TControlScrollBar* HorzScrollBar() const { return &horz_; }
    const TControlScrollBar* VertScrollBar() const { return &vert_; }
    bool AutoScroll() const { return autoScroll_; }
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

    TControlScrollBar horz_{*this, sbHorizontal};
    TControlScrollBar vert_{*this, sbVertical};
    bool autoScroll_ = false;
    bool updating_ = false;
    bool again_ = false;
};

class TScrollBox : public TScrollingWinControl {
    QVPREV_CLASS(TScrollBox, TScrollingWinControl);

public:
    explicit TScrollBox(TComponent* AOwner);

    // bsNone or bsSingle (a sunken two-pixel border).
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);

protected:
    Integer FrameWidth() const override { return borderStyle_ == bsNone ? 0 : 2; }

private:
    TBorderStyle borderStyle_ = bsSingle;
};

#pragma GCC visibility pop
