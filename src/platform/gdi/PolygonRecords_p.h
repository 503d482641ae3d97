// SPDX-License-Identifier: MIT
// The records of filled polygons (see Records_p.h): the fill mode and a set of polygons
// filled as one area; their kinds are registered in Polygons.cpp. In enhanced-metafile files
// they are EMR_SETPOLYFILLMODE and EMR_POLYPOLYGON records; reading takes EMR_POLYGON,
// EMR_POLYPOLYGON and their 16-bit forms.
#pragma once

#include "platform/gdi/Records_p.h"

namespace platform::rec {

struct SetPolyFillMode {
    Integer mode;
};
// Followed by `polygons` point counts (uint32) and then `points` POINTs.
struct PolyPolygon {
    std::uint32_t polygons;
    std::uint32_t points;
};

} // namespace platform::rec
