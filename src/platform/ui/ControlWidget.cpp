// SPDX-License-Identifier: MIT
#include "platform/ui/ControlWidget_p.h"

#include "platform/ui/DragDrop_p.h"
#include "platform/ui/Forms_p.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiRuntime_p.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace platform {

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s;
    if (modifiers & Qt::ShiftModifier)
        s << ssShift;
    if (modifiers & Qt::AltModifier)
        s << ssAlt;
    if (modifiers & Qt::ControlModifier)
        s << ssCtrl;
    if (buttons & Qt::LeftButton)
        s << ssLeft;
    if (buttons & Qt::RightButton)
        s << ssRight;
    if (buttons & Qt::MiddleButton)
        s << ssMiddle;
    return s;
}

QColor QColorOf(TColor color)
{
    const COLORREF rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

namespace {

bool ButtonOf(Qt::MouseButton qt, TMouseButton& button)
{
    switch (qt) {
    case Qt::LeftButton:
        button = mbLeft;
        return true;
    case Qt::RightButton:
        button = mbRight;
        return true;
    case Qt::MiddleButton:
        button = mbMiddle;
        return true;
    default:
        return false;
    }
}

TPoint ToPoint(QPoint p)
{
    return TPoint{p.x(), p.y()};
}

} // namespace

// ---------------------------------------------------------------------------------------

ControlWidget::ControlWidget(TControl& control) : control_(control)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

ControlWidget::~ControlWidget() = default;

void ControlWidget::Reparent(QWidget* parent)
{
    setParent(parent);
}

void ControlWidget::PlaceAt(const QRect& rect)
{
    placing_ = true;
    if (isWindow())
        requested_.push_back(rect);
    if (requested_.size() > 8)
        requested_.pop_front();
    setGeometry(rect);
    placing_ = false;
}

bool ControlWidget::TakeRequested(const QRect& rect)
{
    for (auto it = requested_.begin(); it != requested_.end(); ++it)
        if (*it == rect) {
            requested_.erase(requested_.begin(), it + 1);
            return true;
        }
    return false;
}

TControl* ControlWidget::ControlOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* cw = dynamic_cast<ControlWidget*>(w))
            return &cw->Control();
    return nullptr;
}

void ControlWidget::PaintClient(QPainter&) {}

void ControlWidget::PaintFrame(QPainter&) {}

void ControlWidget::paintEvent(QPaintEvent* event)
{
    if (!live_)
        return;
    QPainter painter(this);
    PaintFrame(painter);
    if (&ClientWidget() == this)
        ClientPaint(painter, event->rect());
}

void ControlWidget::ClientPaint(QPainter& painter, const QRect&)
{
    if (live_)
        Guarded([&] { PaintClient(painter); });
}

void ControlWidget::ClientMousePress(QMouseEvent* event)
{
    event->accept();
    if (!live_)
        return;
    TMouseButton button;
    if (ButtonOf(event->button(), button))
        ControlAccess::MouseDown(control_, button, ShiftOf(event->modifiers(), event->buttons()),
                                 event->position().toPoint(), false);
}

void ControlWidget::ClientMouseDoubleClick(QMouseEvent* event)
{
    event->accept();
    if (!live_)
        return;
    TMouseButton button;
    if (ButtonOf(event->button(), button))
        ControlAccess::MouseDown(control_, button,
                                 ShiftOf(event->modifiers(), event->buttons()) + TShiftState{ssDouble},
                                 event->position().toPoint(), true);
}

void ControlWidget::ClientMouseRelease(QMouseEvent* event)
{
    event->accept();
    if (!live_)
        return;
    TMouseButton button;
    if (!ButtonOf(event->button(), button))
        return;
    const QPoint pos = event->position().toPoint();
    const QWidget& client = ClientWidget();
    ControlAccess::MouseUp(control_, button, ShiftOf(event->modifiers(), event->buttons()), pos,
                           event->globalPosition().toPoint(), client.rect().contains(pos));
}

void ControlWidget::ClientMouseMove(QMouseEvent* event)
{
    event->accept();
    if (!live_)
        return;
    ControlAccess::MouseMove(control_, ShiftOf(event->modifiers(), event->buttons()),
                             event->position().toPoint(), event->globalPosition().toPoint());
}

void ControlWidget::ClientWheel(QWheelEvent* event)
{
    event->accept();
    if (!live_)
        return;
    const Integer delta = event->angleDelta().y();
    if (delta == 0)
        return;
    ControlAccess::MouseWheel(control_, ShiftOf(event->modifiers(), event->buttons()), delta,
                              ToPoint(event->globalPosition().toPoint()));
}

void ControlWidget::mousePressEvent(QMouseEvent* event)
{
    if (&ClientWidget() == this)
        ClientMousePress(event);
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (&ClientWidget() == this || IsDragging(control_))
        ClientMouseRelease(event);
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (&ClientWidget() == this || IsDragging(control_))
        ClientMouseMove(event);
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (&ClientWidget() == this)
        ClientMouseDoubleClick(event);
}

void ControlWidget::wheelEvent(QWheelEvent* event)
{
    if (&ClientWidget() == this)
        ClientWheel(event);
    else
        event->accept(); // over a frame or a scroll bar of a control with a client widget
}

void ControlWidget::keyPressEvent(QKeyEvent* event)
{
    TrackKeyEvent(*event);
    auto* win = live_ ? dynamic_cast<TWinControl*>(&control_) : nullptr;
    if (!win) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const QString text = event->text();
    const char16_t ch = text.size() == 1 && text[0].unicode() >= 0x20 ? char16_t(text[0].unicode())
                        : text.size() == 1 && (text[0] == u'\r' || text[0] == u'\b' || text[0] == u'\x1b')
                            ? char16_t(text[0].unicode())
                            : u'\0';
    ControlAccess::KeyDown(*win, Word(VirtualKeyOf(*event)), ShiftOf(event->modifiers(), Qt::NoButton), ch);
}

void ControlWidget::keyReleaseEvent(QKeyEvent* event)
{
    TrackKeyEvent(*event);
    if (auto* win = live_ ? dynamic_cast<TWinControl*>(&control_) : nullptr) {
        event->accept();
        ControlAccess::KeyUp(*win, Word(VirtualKeyOf(*event)), ShiftOf(event->modifiers(), Qt::NoButton));
    } else {
        QWidget::keyReleaseEvent(event);
    }
}

void ControlWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (auto* win = live_ ? dynamic_cast<TWinControl*>(&control_) : nullptr; win)
        ControlAccess::FocusIn(*win);
}

void ControlWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (auto* win = live_ ? dynamic_cast<TWinControl*>(&control_) : nullptr; win)
        ControlAccess::FocusOut(*win);
}

void ControlWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!live_ || placing_ || !isWindow() || TakeRequested(geometry()))
        return;
    ControlAccess::ResizedByUser(control_, event->size());
}

void ControlWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!live_ || placing_ || !isWindow() || TakeRequested(geometry()))
        return;
    ControlAccess::MovedByUser(control_, geometry().topLeft());
}

// ---------------------------------------------------------------------------------------

ClientAreaWidget::ClientAreaWidget(ControlWidget& owner) : QWidget(&owner), owner_(owner)
{
    setMouseTracking(true);
}

void ClientAreaWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    owner_.ClientPaint(painter, event->rect());
}

void ClientAreaWidget::mousePressEvent(QMouseEvent* event)
{
    owner_.ClientMousePress(event);
}
void ClientAreaWidget::mouseReleaseEvent(QMouseEvent* event)
{
    owner_.ClientMouseRelease(event);
}
void ClientAreaWidget::mouseMoveEvent(QMouseEvent* event)
{
    owner_.ClientMouseMove(event);
}
void ClientAreaWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    owner_.ClientMouseDoubleClick(event);
}
void ClientAreaWidget::wheelEvent(QWheelEvent* event)
{
    owner_.ClientWheel(event);
}

// ---------------------------------------------------------------------------------------
// ControlAccess

void ControlAccess::MouseDown(TControl& c, TMouseButton button, TShiftState shift, QPoint pos,
                              bool doubleClick)
{
    Guarded([&] {
        if (doubleClick && button == mbLeft)
            c.DblClick();
        c.FClickPending = button == mbLeft && !doubleClick;
        c.MouseDown(button, shift, pos.x(), pos.y());
        if (c.Dragging())
            c.FClickPending = false;
        else if (button == mbLeft && c.DragMode() == dmAutomatic)
            c.BeginDrag(false);
    });
}

void ControlAccess::MouseUp(TControl& c, TMouseButton button, TShiftState shift, QPoint pos, QPoint global,
                            bool inside)
{
    Guarded([&] {
        if (button == mbLeft && DragMouseUp(c, global)) {
            c.FClickPending = false;
            return;
        }
        const bool click = c.FClickPending && button == mbLeft && inside;
        c.FClickPending = false;
        if (click)
            c.Click();
        c.MouseUp(button, shift, pos.x(), pos.y());
        if (button == mbRight && inside && c.PopupMenu())
            c.PopupMenu()->Popup(global.x(), global.y());
    });
}

void ControlAccess::MouseMove(TControl& c, TShiftState shift, QPoint pos, QPoint globalPos)
{
    Guarded([&] {
        if (DragMouseMove(c, globalPos)) {
            c.FClickPending = false;
            return;
        }
        c.MouseMove(shift, pos.x(), pos.y());
    });
}

void ControlAccess::MouseWheel(TControl& c, TShiftState shift, Integer delta, const TPoint& screenPos)
{
    Guarded([&] {
        for (TControl* t = &c; t; t = t->Parent())
            if (t->DoMouseWheel(shift, delta, screenPos))
                return;
        for (TControl* t = &c; t; t = t->Parent())
            if (t->MouseWheelDefault(shift, delta))
                return;
    });
}

void ControlAccess::KeyDown(TWinControl& c, Word key, TShiftState shift, char16_t text)
{
    Guarded([&] {
        TCustomForm* form = c.ParentForm();
        const bool preview = form && form != &c && FormKeyPreview(*form);
        Word k = key;
        if (preview)
            static_cast<TWinControl*>(form)->KeyDown(k, shift);
        if (k)
            c.KeyDown(k, shift);
        if (k && shift.Contains(ssAlt) && form && k >= 'A' && k <= 'Z' &&
            DispatchDialogChar(*form, char16_t(k)))
            return;
        if (text && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
            char16_t ch = text;
            if (preview)
                static_cast<TWinControl*>(form)->KeyPress(ch);
            if (ch)
                c.KeyPress(ch);
        }
    });
}

void ControlAccess::KeyUp(TWinControl& c, Word key, TShiftState shift)
{
    Guarded([&] {
        TCustomForm* form = c.ParentForm();
        Word k = key;
        if (form && form != &c && FormKeyPreview(*form))
            static_cast<TWinControl*>(form)->KeyUp(k, shift);
        if (k)
            c.KeyUp(k, shift);
    });
}

void ControlAccess::FocusIn(TWinControl& c)
{
    Guarded([&] {
        if (TCustomForm* form = c.ParentForm(); form && form != &c)
            FormFocusChanged(*form, &c);
        c.DoEnter();
    });
}

void ControlAccess::FocusOut(TWinControl& c)
{
    Guarded([&] { c.DoExit(); });
}

void ControlAccess::ResizedByUser(TControl& c, QSize size)
{
    Guarded([&] {
        if (auto* form = dynamic_cast<TCustomForm*>(&c); form && FormTakesSizeAsIs(*form)) {
            c.FLeft = c.FWidget->x();
            c.FTop = c.FWidget->y();
            c.FWidth = size.width();
            c.FHeight = size.height();
            c.FWidget->LayoutParts();
            c.Resize();
            return;
        }
        c.SetBounds(c.Left(), c.Top(), size.width(), size.height());
        if (c.Width() != size.width() || c.Height() != size.height())
            c.ApplyGeometry(); // refused or changed: the window takes our numbers back
    });
}

void ControlAccess::MovedByUser(TControl& c, QPoint pos)
{
    Guarded([&] {
        if (auto* form = dynamic_cast<TCustomForm*>(&c))
            FormMovedByUser(*form, pos);
    });
}

} // namespace platform
