// SPDX-License-Identifier: MIT
// Spreading a length over chosen advances of a row, as the justified and pressed rows do.
#pragma once

#include "textfit/FormatOptions.h"

#include <cstddef>
#include <vector>

namespace textfit {

// Adds amount to the advances at points, in equal parts, the remainder a unit at a time from
// the first (amount may be negative).
inline void SpreadEvenly(TDXArray& dx, const std::vector<std::size_t>& points, Int64 amount)
{
    if (points.empty() || amount == 0)
        return;
    const Int64 n = Int64(points.size());
    const Int64 q = amount / n;
    Int64 r = amount % n; // takes the sign of amount
    for (const std::size_t p : points) {
        Int64 step = q;
        if (r > 0) {
            ++step;
            --r;
        } else if (r < 0) {
            --step;
            ++r;
        }
        dx[p] = SaturatedInteger(Int64(dx[p]) + step);
    }
}

} // namespace textfit
