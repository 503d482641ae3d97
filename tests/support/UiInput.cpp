// SPDX-License-Identifier: MIT
#include "support/UiInput.h"

#include "platform/ui/ControlWidget_p.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWheelEvent>

namespace uitest {
namespace {

Qt::MouseButton QtButton(TMouseButton b)
{
    return b == mbLeft ? Qt::LeftButton : b == mbRight ? Qt::RightButton : Qt::MiddleButton;
}

void Send(TControl& receiver, QEvent::Type type, const TPoint& screenPos, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QWidget& target = platform::ControlAccess::Widget(receiver)->ClientWidget();
    const TPoint local = receiver.ScreenToClient(screenPos);
    // The pointer is where the event happens, as a real mouse's is (a drag begun from a press
    // handler starts at the pointer).
    QCursor::setPos(screenPos.X, screenPos.Y);
    QMouseEvent event(type, QPointF(local.X, local.Y), QPointF(screenPos.X, screenPos.Y), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

} // namespace

void Press(TControl& receiver, const TPoint& clientPos, TMouseButton button)
{
    Send(receiver, QEvent::MouseButtonPress, receiver.ClientToScreen(clientPos), QtButton(button),
         QtButton(button));
}

void Release(TControl& receiver, const TPoint& clientPos, TMouseButton button)
{
    Send(receiver, QEvent::MouseButtonRelease, receiver.ClientToScreen(clientPos), QtButton(button),
         Qt::NoButton);
}

void Click(TControl& receiver, const TPoint& clientPos, TMouseButton button)
{
    Press(receiver, clientPos, button);
    Release(receiver, clientPos, button);
}

void DragMoveTo(TControl& receiver, const TPoint& screenPos)
{
    Send(receiver, QEvent::MouseMove, screenPos, Qt::NoButton, Qt::LeftButton);
}

void DragReleaseAt(TControl& receiver, const TPoint& screenPos)
{
    Send(receiver, QEvent::MouseButtonRelease, screenPos, Qt::LeftButton, Qt::NoButton);
}

void Wheel(TControl& receiver, const TPoint& clientPos, Integer delta)
{
    QWidget& target = platform::ControlAccess::Widget(receiver)->ClientWidget();
    const TPoint global = receiver.ClientToScreen(clientPos);
    QWheelEvent event(QPointF(clientPos.X, clientPos.Y), QPointF(global.X, global.Y), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
}

bool ProcessUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace uitest
