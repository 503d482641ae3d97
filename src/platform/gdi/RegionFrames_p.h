// SPDX-License-Identifier: MIT
// The frame of a region given as rectangles: the band along its outline, as FrameRgn paints it.
#pragma once

#include "platform/gdi/Gdi.h"

#include <span>
#include <vector>

namespace platform {

// The part of the region (rectangles in one coordinate space, edges exclusive) within width
// units across and height units down of its outline, as rectangles that do not overlap.
// Widths below one are taken as one.
std::vector<RECT> RegionFrame(std::span<const RECT> rects, int width, int height);

} // namespace platform
