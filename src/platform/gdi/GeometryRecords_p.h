// SPDX-License-Identifier: MIT
// The records of curves, paths, world transforms, clip regions and gradients (see
// Records_p.h): each the arguments of its call, points and rectangles following as trailing
// integers. Their kinds are registered in Curves.cpp, Paths.cpp, WorldTransforms.cpp,
// ClipRegions.cpp and Gradients.cpp.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Records_p.h"

namespace platform::rec {

// Lists of `count` points (POINTs follow).
struct PolyBezier {
    std::uint32_t count;
};
struct PolyBezierTo {
    std::uint32_t count;
};
struct PolylineTo {
    std::uint32_t count;
};
// `lines` counts (uint32), then `points` POINTs.
struct PolyPolyline {
    std::uint32_t lines;
    std::uint32_t points;
};
// `count` POINTs, then `count` point types (bytes).
struct PolyDraw {
    std::uint32_t count;
};
// Arcs of the ellipse in `box` between the radials through `start` and `end`.
#define QVPREV_ARC_RECORD(Name)                                                                              \
    struct Name {                                                                                            \
        RECT box;                                                                                            \
        POINT start;                                                                                         \
        POINT end;                                                                                           \
    };
QVPREV_ARC_RECORD(Arc)
QVPREV_ARC_RECORD(ArcTo)
QVPREV_ARC_RECORD(Chord)
QVPREV_ARC_RECORD(Pie)
#undef QVPREV_ARC_RECORD
struct AngleArc {
    POINT centre;
    std::uint32_t radius;
    float startAngle;
    float sweepAngle;
};
struct RoundRect {
    RECT box;
    SIZE corner;
};
struct SetArcDirection {
    Integer direction;
};
struct SetMiterLimit {
    float limit;
};

// The path calls without arguments.
#define QVPREV_PATH_RECORD(Name)                                                                             \
    struct Name {                                                                                            \
        Integer unused;                                                                                      \
    };
QVPREV_PATH_RECORD(BeginPath)
QVPREV_PATH_RECORD(EndPath)
QVPREV_PATH_RECORD(CloseFigure)
QVPREV_PATH_RECORD(FillPath)
QVPREV_PATH_RECORD(StrokePath)
QVPREV_PATH_RECORD(StrokeAndFillPath)
QVPREV_PATH_RECORD(FlattenPath)
QVPREV_PATH_RECORD(WidenPath)
QVPREV_PATH_RECORD(AbortPath)
#undef QVPREV_PATH_RECORD
struct SelectClipPath {
    Integer mode;
};

struct SetWorldTransform {
    XFORM xform;
};
struct ModifyWorldTransform {
    XFORM xform;
    DWORD mode;
};

// `count` RECTs combined with the clip by `mode` (RGN_...); in device units, or in logical
// units when `logical` is 1. RGN_COPY of no rectangles puts the DC's first clip back.
struct SelectClipRects {
    Integer mode;
    std::uint32_t count;
    std::uint32_t logical;
};
struct ExcludeClipRect {
    RECT rect;
};
struct OffsetClipRgn {
    Integer x, y;
};

// `vertices` TRIVERTEXs (as x, y, red | green << 16, blue | alpha << 16), then `meshes`
// GRADIENT_RECTs or GRADIENT_TRIANGLEs by mode.
struct GradientFill {
    DWORD mode;
    std::uint32_t vertices;
    std::uint32_t meshes;
};

} // namespace platform::rec
