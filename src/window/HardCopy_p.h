// SPDX-License-Identifier: MIT
// Where the window's hard copy puts a screen capture on the printed page.
#pragma once

#include "platform/rtl/System.h"

// The rectangle, in printer pixels from the printable area's corner, for a capture of
// CaptureWidth x CaptureHeight on a page PageWidth pixels wide: across the middle 80 % of
// the width (a tenth of it left and right), half a tenth below the top, in the capture's own
// proportions (the height rounded to the nearest pixel, a half to the even one). An empty
// capture gives an empty rectangle.
TRect HardCopyRect(Integer PageWidth, Integer CaptureWidth, Integer CaptureHeight);
