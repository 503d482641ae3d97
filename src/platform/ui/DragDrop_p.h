// SPDX-License-Identifier: MIT
// The drag in progress: one at a time, driven by the mouse of the source control's widget.
#pragma once

#include "platform/ui/Controls.h"

class QPoint;

namespace platform {

void StartDrag(TControl& source, bool immediate, Integer threshold, QPoint globalPos);
// A mouse move while a drag is pending or running; true when the drag took the move.
bool DragMouseMove(TControl& source, QPoint globalPos);
// The button went up: drops on an accepting target. True when a drag took the release.
bool DragMouseUp(TControl& source, QPoint globalPos);
void FinishDrag(TControl& source, bool drop);
bool IsDragging(const TControl& source);
// A control is going away: it leaves the drag (a source ends it, a target is forgotten).
void ForgetDragControl(const TControl& control);

} // namespace platform
