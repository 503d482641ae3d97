// SPDX-License-Identifier: MIT
// Three-dimensional edges as the platform's controls draw them.
#pragma once

#include "platform/ui/Panel.h"

#include <QRect>

class QPainter;

namespace platform {

// Draws a bevel of `width` pixels inside `rect` and returns the rectangle inside it. A
// raised bevel is light above and left, dark below and right; a lowered one the other way.
// bvNone draws nothing and takes no room; bvSpace takes the room without drawing.
QRect DrawBevel(QPainter& painter, QRect rect, TBevelCut cut, int width);

} // namespace platform
