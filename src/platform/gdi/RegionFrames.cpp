// SPDX-License-Identifier: MIT
#include "platform/gdi/RegionFrames_p.h"

#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

QRegion Shifted(const QRegion& region, int by, bool across)
{
    return region.translated(across ? by : 0, across ? 0 : by);
}

// The points of region whose neighbours up to n away along one axis are all in it: the
// intersection of the region shifted by -n ... n, built from doublings in O(log n) steps.
QRegion Eroded(const QRegion& region, int n, bool across)
{
    // power holds the points p with p ... p + powerLength - 1 inside; acc the same for
    // accLength, grown by the powers the length 2n + 1 is made of.
    QRegion power = region, acc;
    std::int64_t powerLength = 1, accLength = 0;
    for (std::int64_t m = 2 * std::int64_t(n) + 1; m > 0 && !power.isEmpty(); m >>= 1) {
        if (m & 1) {
            acc = accLength ? acc & Shifted(power, -int(accLength), across) : power;
            accLength += powerLength;
        }
        if (m > 1) {
            power &= Shifted(power, -int(powerLength), across);
            powerLength *= 2;
        }
    }
    return accLength == 2 * std::int64_t(n) + 1 ? Shifted(acc, n, across) : QRegion();
}

} // namespace

std::vector<RECT> RegionFrame(std::span<const RECT> rects, int width, int height)
{
    // Held far inside the integers, so that no shift below runs past them.
    constexpr int kLimit = 1 << 28;
    QRegion region;
    for (const RECT& r : rects) {
        const int left = std::clamp(std::min(r.Left, r.Right), -kLimit, kLimit);
        const int right = std::clamp(std::max(r.Left, r.Right), -kLimit, kLimit);
        const int top = std::clamp(std::min(r.Top, r.Bottom), -kLimit, kLimit);
        const int bottom = std::clamp(std::max(r.Top, r.Bottom), -kLimit, kLimit);
        if (right > left && bottom > top)
            region |= QRegion(left, top, right - left, bottom - top);
    }
    const QRect bounds = region.boundingRect();
    // A band wider than half the region leaves nothing inside it.
    const int across = std::clamp(width, 1, bounds.width() / 2 + 1);
    const int down = std::clamp(height, 1, bounds.height() / 2 + 1);
    const QRegion frame = region - Eroded(Eroded(region, across, true), down, false);
    std::vector<RECT> out;
    for (const QRect& r : frame)
        out.push_back(RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    return out;
}

} // namespace platform
