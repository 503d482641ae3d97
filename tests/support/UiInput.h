// SPDX-License-Identifier: MIT
// Input for widget tests, given in the platform's terms: the events go to a control's Qt
// widget as Qt delivers them from a real mouse (the pressed control keeps receiving the
// moves and the release), with the pointer (QCursor::pos) at the event.
#pragma once

#include "platform/ui/Controls.h"

#include <functional>

namespace uitest {

// Mouse events at a point of `receiver`'s client area.
void Press(TControl& receiver, const TPoint& clientPos, TMouseButton button = mbLeft);
void Release(TControl& receiver, const TPoint& clientPos, TMouseButton button = mbLeft);
void Click(TControl& receiver, const TPoint& clientPos, TMouseButton button = mbLeft);
// A move with the left button held, delivered to `receiver` (the control that was pressed)
// while the pointer is at a point of the screen.
void DragMoveTo(TControl& receiver, const TPoint& screenPos);
void DragReleaseAt(TControl& receiver, const TPoint& screenPos);
// A wheel turn over a point of `receiver`'s client area; 120 is one notch away from the user.
void Wheel(TControl& receiver, const TPoint& clientPos, Integer delta);

// Processes events until `done` or until the time is up; returns done().
bool ProcessUntil(const std::function<bool()>& done, int milliseconds = 5000);

} // namespace uitest
