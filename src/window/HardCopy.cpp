// SPDX-License-Identifier: MIT
#include "window/HardCopy_p.h"

#include <cmath>

TRect HardCopyRect(Integer PageWidth, Integer CaptureWidth, Integer CaptureHeight)
{
    if (CaptureWidth <= 0 || CaptureHeight <= 0)
        return TRect{};
    const double q = double(CaptureHeight) / double(CaptureWidth);
    const Integer m = PageWidth / 10;
    const Integer t = m / 2;
    const Integer r = PageWidth - m;
    // nearbyint rounds in the default mode: to the nearest, a half to the even neighbour.
    const Integer b = t + Integer(std::nearbyint((r - m) * q));
    return Rect(m, t, r, b);
}
