// SPDX-License-Identifier: MIT
// The widget of a scrolling control: a client widget holding the children, two scroll bars
// and a border, placed by the control's numbers.
#pragma once

#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/ScrollingControls.h"

class QScrollBar;

namespace platform {

constexpr Integer ScrollBarSize = 17;

class [[gnu::visibility("hidden")]] ScrollingWidget : public ControlWidget
{
public:
    // The control is still being built: the widget only keeps it.
    explicit ScrollingWidget(TControl & control);

    QWidget& ClientWidget() override
    {
        return *client_;
    }
    void LayoutParts() override;

protected:
    TScrollingWinControl& Scrolling() const
    {
        return static_cast<TScrollingWinControl&>(Control());
    }
    // Fills the client area with the control's colour.
    void PaintClient(QPainter & painter) override;
    // A sunken border of the control's frame width.
    void PaintFrame(QPainter & painter) override;

private:
    void Update(QScrollBar * bar, const TControlScrollBar& info, Integer page);

    ClientAreaWidget* client_;
    QScrollBar* horz_;
    QScrollBar* vert_;
    QWidget* corner_;
};

} // namespace platform
