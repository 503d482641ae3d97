// SPDX-License-Identifier: MIT
// The Qt side of a control: a widget that draws the control where its numbers say and hands
// the user's input to it.
#pragma once

#include "platform/ui/Controls.h"

#include <QWidget>

#include <deque>

class QPainter;

namespace platform {

// Qt <-> platform conversions.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
QColor QColorOf(TColor color);

class [[gnu::visibility("hidden")]] ControlWidget : public QWidget
{
public:
    explicit ControlWidget(TControl & control);
    ~ControlWidget() override;

    TControl& Control() const
    {
        return control_;
    }
    // Where the widgets of child controls go and whose coordinates are the client area's.
    virtual QWidget& ClientWidget()
    {
        return *this;
    }
    // Places internal parts (scroll bars, the client widget) after the control changed.
    virtual void LayoutParts() {}
    // Takes the widget into a parent's client widget, or out to be a window of its own.
    virtual void Reparent(QWidget * parent);
    // Sets the widget's geometry without taking it for a change by the user.
    virtual void PlaceAt(const QRect& rect);
    // The widget hands events to its control only while the control is whole: from the end
    // of the control's construction to the start of its destruction.
    bool Live() const
    {
        return live_;
    }
    void SetLive(bool live)
    {
        live_ = live;
    }

    // The control of a widget: the nearest control widget among it and its ancestors.
    static TControl* ControlOf(QWidget * widget);

    // Input and painting of the client area; ClientWidget() implementations call these.
    void ClientPaint(QPainter & painter, const QRect& dirty);
    void ClientMousePress(QMouseEvent * event);
    void ClientMouseRelease(QMouseEvent * event);
    void ClientMouseMove(QMouseEvent * event);
    void ClientMouseDoubleClick(QMouseEvent * event);
    void ClientWheel(QWheelEvent * event);

protected:
    // Paints the client area (in client coordinates); the default fills nothing.
    virtual void PaintClient(QPainter & painter);
    // Paints around the client area (borders); the default paints nothing.
    virtual void PaintFrame(QPainter & painter);

    void paintEvent(QPaintEvent * event) override;
    void mousePressEvent(QMouseEvent * event) override;
    void mouseReleaseEvent(QMouseEvent * event) override;
    void mouseMoveEvent(QMouseEvent * event) override;
    void mouseDoubleClickEvent(QMouseEvent * event) override;
    void wheelEvent(QWheelEvent * event) override;
    void keyPressEvent(QKeyEvent * event) override;
    void keyReleaseEvent(QKeyEvent * event) override;
    void focusInEvent(QFocusEvent * event) override;
    void focusOutEvent(QFocusEvent * event) override;
    void resizeEvent(QResizeEvent * event) override;
    void moveEvent(QMoveEvent * event) override;

private:
    // A window's geometry that the window system reports back is one the control asked for,
    // not a change by the user, when it is among the recent requests.
    bool TakeRequested(const QRect& rect);

    TControl& control_;
    bool placing_ = false;
    bool live_ = false;
    std::deque<QRect> requested_;
};

// The client area of a control whose client area is not the whole widget (scroll boxes,
// forms): it holds the child widgets and passes painting and input to its control widget.
class ClientAreaWidget : public QWidget {
public:
    explicit ClientAreaWidget(ControlWidget& owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    ControlWidget& owner_;
};

// Calls into the protected parts of the controls for the widgets and the platform's
// services. Input handlers swallow exceptions into the application's error handling.
struct [[gnu::visibility("hidden")]] ControlAccess
{
    static ControlWidget* Widget(const TControl& control)
    {
        return control.FWidget;
    }
    static void MouseDown(TControl & c, TMouseButton button, TShiftState shift, QPoint pos, bool doubleClick);
    // `pos` in the control's client area, `global` on the screen, both as the event gives them.
    static void MouseUp(TControl & c, TMouseButton button, TShiftState shift, QPoint pos, QPoint global,
                        bool inside);
    static void MouseMove(TControl & c, TShiftState shift, QPoint pos, QPoint globalPos);
    static void MouseWheel(TControl & c, TShiftState shift, Integer delta, const TPoint& screenPos);
    static void KeyDown(TWinControl & c, Word key, TShiftState shift, char16_t text);
    static void KeyUp(TWinControl & c, Word key, TShiftState shift);
    static void FocusIn(TWinControl & c);
    static void FocusOut(TWinControl & c);
    static void ResizedByUser(TControl & c, QSize size);
    static void MovedByUser(TControl & c, QPoint pos);
    static void DragOver(TControl & c, TObject * source, Integer x, Integer y, TDragState state, bool& accept)
    {
        c.DragOver(source, x, y, state, accept);
    }
    static void DragDrop(TControl & c, TObject * source, Integer x, Integer y)
    {
        c.DragDrop(source, x, y);
    }
    static void EndDrag(TControl & c, TObject * target, Integer x, Integer y)
    {
        c.DoEndDrag(target, x, y);
    }
    static void Click(TControl & c)
    {
        c.Click();
    }
    static bool DialogChar(TControl & c, char16_t key)
    {
        return c.DialogChar(key);
    }
    static void Dispatch(TControl & c, TMessage & m)
    {
        c.Dispatch(m);
    }
    static void ScrollMove(TControl & c, Integer dx, Integer dy)
    {
        c.ScrollMove(dx, dy);
    }
    static void SetBoundsFromLayout(TControl & c, const TRect& r)
    {
        c.SetBoundsFromLayout(r.Left, r.Top, r.Width(), r.Height());
    }
    static void ApplyGeometry(TControl & c)
    {
        c.ApplyGeometry();
    }
    static void Resize(TControl & c)
    {
        c.Resize();
    }
    static bool CanResize(TControl & c, Integer & w, Integer & h)
    {
        return c.CanResize(w, h);
    }
};

// Runs an event handler called from Qt's event loop: a platform error raised in it goes to
// the application's error handling (Application->HandleException) instead of through Qt.
template <class F> void Guarded(F&& handler);
void HandleCurrentException();

template <class F> void Guarded(F&& handler)
{
    try {
        handler();
    } catch (...) {
        HandleCurrentException();
    }
}

} // namespace platform
