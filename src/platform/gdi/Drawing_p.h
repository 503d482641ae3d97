// SPDX-License-Identifier: MIT
// Drawing calls that take their objects by value: shared by the public calls and by playback.
#pragma once

#include "platform/gdi/DeviceContext_p.h"

#include <QImage>

namespace platform::draw {

void FillRect(HDC__& dc, const RECT& rect, const BrushData& brush);
void FrameRect(HDC__& dc, const RECT& rect, const BrushData& brush);
// Draws the source rectangle of image (top-down pixels; negative sizes mirror) into the logical
// rectangle (x, y, width, height) (negative sizes mirror).
void Image(HDC__& dc, int x, int y, int width, int height, std::shared_ptr<const QImage> image, int srcX,
           int srcY, int srcWidth, int srcHeight);

// The normalised pixel box between two logical corners (right/bottom exclusive).
QRect PixelBox(HDC__& dc, int left, int top, int right, int bottom);

} // namespace platform::draw
