// SPDX-License-Identifier: MIT
#include "platform/ui/ScrollingControls.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/ScrollingWidget_p.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

QVPREV_REGISTER_CLASS(TControlScrollBar)
QVPREV_REGISTER_CLASS(TScrollingWinControl)
QVPREV_REGISTER_CLASS(TScrollBox)

void TControlScrollBar::DeclarePublished(TClassBuilder<TControlScrollBar>& c)
{
    c.IntProp(u"Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement).Default(8);
    c.IntProp(u"Margin", &TControlScrollBar::Margin, &TControlScrollBar::SetMargin).Default(0);
    c.IntProp(u"Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange).Default(0);
    c.BoolProp(u"Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking).Default(false);
    c.BoolProp(u"Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible).Default(true);
}

void TScrollingWinControl::DeclarePublished(TClassBuilder<TScrollingWinControl>& c)
{
    c.BoolProp(u"AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll);
    c.ObjectProp(u"HorzScrollBar", [](const TScrollingWinControl& s) {
        return const_cast<TScrollingWinControl&>(s).HorzScrollBar();
    });
    c.ObjectProp(u"VertScrollBar", [](const TScrollingWinControl& s) {
        return const_cast<TScrollingWinControl&>(s).VertScrollBar();
    });
}

void TScrollBox::DeclarePublished(TClassBuilder<TScrollBox>& c)
{
    c.EnumProp(u"BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle,
               {u"TBorderStyle", {u"bsNone", u"bsSingle"}})
        .Default(bsSingle);
}

namespace platform {

ScrollingWidget::ScrollingWidget(TControl& control)
    : ControlWidget(control), client_(new ClientAreaWidget(*this)),
      horz_(new QScrollBar(Qt::Horizontal, this)), vert_(new QScrollBar(Qt::Vertical, this)),
      corner_(new QWidget(this))
{
    corner_->setAutoFillBackground(true);
    horz_->hide();
    vert_->hide();
    corner_->hide();
    auto moved = [this](TScrollBarKind kind) {
        return [this, kind](int value) {
            Guarded([&] {
                TControlScrollBar* bar =
                    kind == sbHorizontal ? Scrolling().HorzScrollBar() : Scrolling().VertScrollBar();
                if (value != bar->Position())
                    bar->SetPosition(value);
            });
        };
    };
    QObject::connect(horz_, &QScrollBar::valueChanged, horz_, moved(sbHorizontal));
    QObject::connect(vert_, &QScrollBar::valueChanged, vert_, moved(sbVertical));
}

void ScrollingWidget::Update(QScrollBar* bar, const TControlScrollBar& info, Integer page)
{
    const QSignalBlocker block(bar);
    bar->setTracking(info.Tracking());
    bar->setRange(0, std::max(0, info.Range() - page));
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(std::max(1, info.Increment()));
    bar->setValue(info.Position());
}

void ScrollingWidget::LayoutParts()
{
    const TScrollingWinControl& c = Scrolling();
    const Integer f = c.FrameWidth();
    const TRect r = c.ClientRect();
    client_->setGeometry(f, f, std::max(0, r.Right), std::max(0, r.Bottom));
    const bool h = c.HorzScrollBar()->IsScrollBarVisible();
    const bool v = c.VertScrollBar()->IsScrollBarVisible();
    horz_->setVisible(h);
    vert_->setVisible(v);
    corner_->setVisible(h && v);
    if (h) {
        horz_->setGeometry(f, f + r.Bottom, std::max(0, r.Right), ScrollBarSize);
        Update(horz_, *c.HorzScrollBar(), r.Right);
    }
    if (v) {
        vert_->setGeometry(f + r.Right, f, ScrollBarSize, std::max(0, r.Bottom));
        Update(vert_, *c.VertScrollBar(), r.Bottom);
    }
    if (h && v)
        corner_->setGeometry(f + r.Right, f + r.Bottom, ScrollBarSize, ScrollBarSize);
    update();
}

void ScrollingWidget::PaintClient(QPainter& painter)
{
    painter.fillRect(QRect(QPoint(0, 0), client_->size()), QColorOf(Control().Color()));
}

void ScrollingWidget::PaintFrame(QPainter& painter)
{
    const Integer f = Scrolling().FrameWidth();
    if (f <= 0)
        return;
    const QRect r = rect();
    // Sunken: dark above and left, light below and right, two rings.
    painter.setPen(QColorOf(clBtnShadow));
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(QColorOf(clBtnHighlight));
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter.setPen(QColor(64, 64, 64));
    painter.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    painter.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
    painter.setPen(QColorOf(clBtnFace));
    painter.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    painter.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
}

namespace {

ControlWidget* MakeScrollBoxWidget(TControl& control)
{
    return new ScrollingWidget(control);
}

} // namespace
} // namespace platform

// ---------------------------------------------------------------------------------------
// TControlScrollBar

void TControlScrollBar::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    FControl.UpdateScrollBars();
}

void TControlScrollBar::SetPosition(Integer Value)
{
    const TRect client = FControl.ClientRect();
    const Integer page = FKind == sbHorizontal ? client.Width() : client.Height();
    const Integer maximum = FShown ? std::max(0, FRange - page) : 0;
    FControl.ScrollTo(*this, std::clamp(Value, 0, maximum));
}

void TControlScrollBar::SetRange(Integer Value)
{
    FRange = std::max(0, Value);
    FControl.UpdateScrollBars();
}

void TControlScrollBar::SetMargin(Integer Value)
{
    FMargin = std::max(0, Value);
    FControl.UpdateScrollBars();
}

void TControlScrollBar::SetIncrement(Integer Value)
{
    FIncrement = std::max(1, Value);
    FControl.UpdateScrollBars();
}

void TControlScrollBar::SetTracking(bool Value)
{
    FTracking = Value;
    FControl.UpdateScrollBars();
}

// ---------------------------------------------------------------------------------------
// TScrollingWinControl

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner, platform::WidgetFactory Factory)
    : TWinControl(AOwner, Factory)
{
}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool Value)
{
    if (Value == FAutoScroll)
        return;
    FAutoScroll = Value;
    UpdateScrollBars();
}

TRect TScrollingWinControl::ClientRect() const
{
    const Integer f = FrameWidth();
    Integer w = Width() - 2 * f;
    Integer h = Height() - 2 * f;
    if (FVert.FShown)
        w -= platform::ScrollBarSize;
    if (FHorz.FShown)
        h -= platform::ScrollBarSize;
    return Rect(0, 0, std::max(0, w), std::max(0, h));
}

TPoint TScrollingWinControl::ClientOrigin() const
{
    const TPoint p = TWinControl::ClientOrigin();
    return TPoint{p.X + FrameWidth(), p.Y + FrameWidth()};
}

Integer TScrollingWinControl::AutoRange(TScrollBarKind kind) const
{
    Integer range = 0;
    for (Integer i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        if (!c->Visible() || (c->Align() != alNone && c->Align() != alCustom))
            continue;
        const Integer edge = kind == sbHorizontal ? FHorz.FPosition + c->Left() + c->Width() + FHorz.FMargin
                                                  : FVert.FPosition + c->Top() + c->Height() + FVert.FMargin;
        range = std::max(range, edge);
    }
    return range;
}

void TScrollingWinControl::UpdateScrollBars()
{
    if (FUpdating) {
        FAgain = true;
        return;
    }
    FUpdating = true;
    TScopeGuard updated([this] { FUpdating = false; });
    for (int pass = 0; pass < 4; ++pass) {
        FAgain = false;
        if (FAutoScroll) {
            FHorz.FRange = AutoRange(sbHorizontal);
            FVert.FRange = AutoRange(sbVertical);
        }
        const Integer f = FrameWidth();
        const Integer w0 = Width() - 2 * f;
        const Integer h0 = Height() - 2 * f;
        bool h = false, v = false;
        for (int i = 0; i < 2; ++i) {
            h = FHorz.FVisible && FHorz.FRange > w0 - (v ? platform::ScrollBarSize : 0);
            v = FVert.FVisible && FVert.FRange > h0 - (h ? platform::ScrollBarSize : 0);
        }
        const bool shownChanged = h != FHorz.FShown || v != FVert.FShown;
        FHorz.FShown = h;
        FVert.FShown = v;
        // Keep each position inside what the bar can reach now.
        FHorz.SetPosition(FHorz.FPosition);
        FVert.SetPosition(FVert.FPosition);
        Widget().LayoutParts();
        if (shownChanged)
            Realign();
        if (!FAgain)
            break;
    }
}

void TScrollingWinControl::ScrollTo(TControlScrollBar& bar, Integer position)
{
    const Integer delta = bar.FPosition - position;
    if (delta == 0) {
        Widget().LayoutParts();
        return;
    }
    bar.FPosition = position;
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Align() != alNone && c->Align() != alCustom)
            continue;
        if (bar.FKind == sbHorizontal)
            platform::ControlAccess::ScrollMove(*c, delta, 0);
        else
            platform::ControlAccess::ScrollMove(*c, 0, delta);
    }
    Widget().LayoutParts();
}

void TScrollingWinControl::ScrollInView(TControl* Control)
{
    if (!Control || Control->Parent() != this)
        return;
    const TRect client = ClientRect();
    if (Control->Left() < 0)
        FHorz.SetPosition(FHorz.FPosition + Control->Left());
    else if (Control->Left() + Control->Width() > client.Right)
        FHorz.SetPosition(FHorz.FPosition +
                          std::min(Control->Left(), Control->Left() + Control->Width() - client.Right));
    if (Control->Top() < 0)
        FVert.SetPosition(FVert.FPosition + Control->Top());
    else if (Control->Top() + Control->Height() > client.Bottom)
        FVert.SetPosition(FVert.FPosition +
                          std::min(Control->Top(), Control->Top() + Control->Height() - client.Bottom));
}

void TScrollingWinControl::ChildChanged(TControl* Child)
{
    TWinControl::ChildChanged(Child);
    UpdateScrollBars();
}

void TScrollingWinControl::Resize()
{
    UpdateScrollBars();
    TWinControl::Resize();
}

bool TScrollingWinControl::MouseWheelDefault(TShiftState, Integer WheelDelta)
{
    if (!FVert.FShown)
        return false;
    // Three lines of Increment pixels per notch.
    FVert.SetPosition(FVert.FPosition - WheelDelta * 3 * FVert.FIncrement / 120);
    return true;
}

// ---------------------------------------------------------------------------------------
// TScrollBox

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner, &platform::MakeScrollBoxWidget)
{
    SetAutoScroll(true);
    SetBounds(0, 0, 185, 41);
}

void TScrollBox::SetBorderStyle(TBorderStyle Value)
{
    FBorderStyle = Value == bsNone ? bsNone : bsSingle;
    UpdateScrollBars();
    Realign();
}
