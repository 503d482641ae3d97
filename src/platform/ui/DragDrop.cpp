// SPDX-License-Identifier: MIT
#include "platform/ui/DragDrop_p.h"

#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/UiRuntime_p.h"

#include <QApplication>
#include <QCursor>

#include <cstdlib>

namespace platform {
namespace {

constexpr Integer DefaultThreshold = 5;

struct Drag {
    TControl* source = nullptr;
    bool active = false; // false while waiting for the threshold
    bool ending = false;
    Integer threshold = 0;
    QPoint startPos;
    TControl* target = nullptr;
    bool accepted = false;
    TPoint screenPos; // the pointer's last position on the screen
    bool cursorPushed = false;
};

Drag drag;

void SetDragCursor(bool accepted)
{
    const QCursor cursor(accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    if (drag.cursorPushed) {
        QApplication::changeOverrideCursor(cursor);
    } else {
        QApplication::setOverrideCursor(cursor);
        drag.cursorPushed = true;
    }
}

void Reset()
{
    if (drag.cursorPushed)
        QApplication::restoreOverrideCursor();
    if (drag.source)
        if (ControlWidget* w = ControlAccess::Widget(*drag.source); w && HasVisibleDesktop())
            w->releaseMouse();
    drag = Drag{};
}

// The pointer is over `target` (or over nothing): leave the old target, enter or move over
// the new one.
void Over(const TPoint& screenPos)
{
    drag.screenPos = screenPos;
    TControl* target = FindDragTarget(screenPos, false);
    if (target != drag.target && drag.target) {
        bool ignored = false;
        TControl* old = drag.target;
        drag.target = nullptr;
        const TPoint p = old->ScreenToClient(screenPos);
        ControlAccess::DragOver(*old, drag.source, p.X, p.Y, dsDragLeave, ignored);
    }
    const bool entering = target != drag.target;
    drag.target = target;
    drag.accepted = false;
    if (target) {
        const TPoint p = target->ScreenToClient(screenPos);
        bool accept = false;
        ControlAccess::DragOver(*target, drag.source, p.X, p.Y, entering ? dsDragEnter : dsDragMove, accept);
        // The handler may have ended the drag or freed the target.
        if (!drag.source || drag.target != target)
            return;
        drag.accepted = accept;
    }
    SetDragCursor(drag.accepted);
}

TPoint ToPoint(QPoint p)
{
    return TPoint{p.x(), p.y()};
}

} // namespace

void StartDrag(TControl& source, bool immediate, Integer threshold, QPoint globalPos)
{
    if (drag.source)
        FinishDrag(*drag.source, false);
    drag.source = &source;
    drag.threshold = threshold < 0 ? DefaultThreshold : threshold;
    drag.startPos = globalPos;
    // The pressed widget gets the moves anyway; grabbing also catches a drag begun from code.
    if (ControlWidget* w = ControlAccess::Widget(source); w && HasVisibleDesktop())
        w->grabMouse();
    if (immediate) {
        drag.active = true;
        Over(ToPoint(globalPos));
    }
}

bool DragMouseMove(TControl& source, QPoint globalPos)
{
    if (drag.source != &source)
        return false;
    if (!drag.active) {
        if (std::abs(globalPos.x() - drag.startPos.x()) < drag.threshold &&
            std::abs(globalPos.y() - drag.startPos.y()) < drag.threshold)
            return false;
        drag.active = true;
    }
    Over(ToPoint(globalPos));
    return true;
}

bool DragMouseUp(TControl& source, QPoint globalPos)
{
    if (drag.source != &source)
        return false;
    if (!drag.active) {
        Reset(); // never got past the threshold: an ordinary click
        return false;
    }
    Over(ToPoint(globalPos));
    if (drag.source == &source)
        FinishDrag(source, true);
    return true;
}

void FinishDrag(TControl& source, bool drop)
{
    if (drag.source != &source || drag.ending)
        return;
    drag.ending = true;
    TControl* target = drag.active && drag.accepted ? drag.target : nullptr;
    // Relative to where the target is now: a drag-over handler may have moved it (a page
    // pushed along by the pointer).
    const TPoint pos = target ? target->ScreenToClient(drag.screenPos) : TPoint{};
    const bool active = drag.active;
    if (target && drop)
        ControlAccess::DragDrop(*target, &source, pos.X, pos.Y);
    Reset();
    if (active)
        ControlAccess::EndDrag(source, drop ? target : nullptr, drop && target ? pos.X : 0,
                               drop && target ? pos.Y : 0);
}

bool IsDragging(const TControl& source)
{
    return drag.source == &source;
}

void ForgetDragControl(const TControl& control)
{
    if (drag.target == &control)
        drag.target = nullptr;
    if (drag.source == &control)
        Reset();
}

} // namespace platform
