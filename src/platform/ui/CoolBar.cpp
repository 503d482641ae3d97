// SPDX-License-Identifier: MIT
#include "platform/ui/CoolBar.h"

#include "platform/rtl/TypInfo.h"
#include "platform/ui/ControlWidget_p.h"

#include <QPainter>

QVPREV_REGISTER_CLASS(TCoolBar)

void TCoolBar::DeclarePublished(TClassBuilder<TCoolBar>&) {}

namespace platform {
namespace {

class CoolBarWidget : public ControlWidget {
public:
    explicit CoolBarWidget(TControl& control) : ControlWidget(control), client_(new ClientAreaWidget(*this))
    {
    }

    QWidget& ClientWidget() override { return *client_; }

    void LayoutParts() override
    {
        client_->setGeometry(0, TCoolBar::EdgeWidth, width(), std::max(0, height() - TCoolBar::EdgeWidth));
        update();
    }

protected:
    void PaintFrame(QPainter& painter) override
    {
        painter.fillRect(rect(), QColorOf(Control().Color()));
        painter.fillRect(QRect(0, 0, width(), 1), QColorOf(clBtnShadow));
        painter.fillRect(QRect(0, 1, width(), 1), QColorOf(clBtnHighlight));
    }
    void PaintClient(QPainter& painter) override
    {
        painter.fillRect(QRect(QPoint(0, 0), client_->size()), QColorOf(Control().Color()));
    }

private:
    ClientAreaWidget* client_;
};

ControlWidget* MakeCoolBarWidget(TControl& control)
{
    return new CoolBarWidget(control);
}

} // namespace
} // namespace platform

TCoolBar::TCoolBar(TComponent* AOwner) : TWinControl(AOwner, &platform::MakeCoolBarWidget)
{
    SetBounds(0, 0, 150, 75);
    SetAlign(alTop);
}

TRect TCoolBar::ClientRect() const
{
    return Rect(0, 0, Width(), std::max(0, Height() - EdgeWidth));
}

TPoint TCoolBar::ClientOrigin() const
{
    const TPoint p = TWinControl::ClientOrigin();
    return TPoint{p.X, p.Y + EdgeWidth};
}
