// SPDX-License-Identifier: MIT
// The records of curves, paths, world transforms, clip regions and gradients (see
// Records_p.h): each the arguments of its call, points and rectangles following as trailing
// integers. Their kinds are registered in Curves.cpp, Paths.cpp, WorldTransforms.cpp,
// ClipRegions.cpp and Gradients.cpp.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Records_p.h"

namespace platform::rec {

// A list of points (POINTs follow): PolyBezier, PolyBezierTo, PolylineTo.
template <RecordType T> struct PointList {
    static constexpr RecordType kType = T;
    std::uint32_t count;
};
using PolyBezier = PointList<0x40>;
using PolyBezierTo = PointList<0x41>;
using PolylineTo = PointList<0x42>;
// `lines` counts (uint32), then `points` POINTs.
struct PolyPolyline {
    static constexpr RecordType kType = 0x43;
    std::uint32_t lines;
    std::uint32_t points;
};
// `count` POINTs, then `count` point types (bytes).
struct PolyDraw {
    static constexpr RecordType kType = 0x44;
    std::uint32_t count;
};
// An arc of the ellipse in `box` between the radials through `start` and `end`.
template <RecordType T> struct ArcCall {
    static constexpr RecordType kType = T;
    RECT box;
    POINT start;
    POINT end;
};
using Arc = ArcCall<0x45>;
using ArcTo = ArcCall<0x46>;
using Chord = ArcCall<0x47>;
using Pie = ArcCall<0x48>;
struct AngleArc {
    static constexpr RecordType kType = 0x49;
    POINT centre;
    std::uint32_t radius;
    float startAngle;
    float sweepAngle;
};
struct RoundRect {
    static constexpr RecordType kType = 0x4A;
    RECT box;
    SIZE corner;
};
struct SetArcDirection {
    static constexpr RecordType kType = 0x4B;
    Integer direction;
};
struct SetMiterLimit {
    static constexpr RecordType kType = 0x4C;
    float limit;
};

// The path calls without arguments.
template <RecordType T> struct PathCall {
    static constexpr RecordType kType = T;
    Integer unused;
};
using BeginPath = PathCall<0x50>;
using EndPath = PathCall<0x51>;
using CloseFigure = PathCall<0x52>;
using FillPath = PathCall<0x53>;
using StrokePath = PathCall<0x54>;
using StrokeAndFillPath = PathCall<0x55>;
using FlattenPath = PathCall<0x56>;
using WidenPath = PathCall<0x57>;
using AbortPath = PathCall<0x58>;
struct SelectClipPath {
    static constexpr RecordType kType = 0x59;
    Integer mode;
};

struct SetWorldTransform {
    static constexpr RecordType kType = 0x5A;
    XFORM xform;
};
struct ModifyWorldTransform {
    static constexpr RecordType kType = 0x5B;
    XFORM xform;
    DWORD mode;
};

// `count` RECTs combined with the clip by `mode` (RGN_...); in device units, or in logical
// units when `logical` is 1. RGN_COPY of no rectangles puts the DC's first clip back.
struct SelectClipRects {
    static constexpr RecordType kType = 0x5C;
    Integer mode;
    std::uint32_t count;
    std::uint32_t logical;
};
struct ExcludeClipRect {
    static constexpr RecordType kType = 0x5D;
    RECT rect;
};
struct OffsetClipRgn {
    static constexpr RecordType kType = 0x5E;
    Integer x, y;
};

// `vertices` TRIVERTEXs (as x, y, red | green << 16, blue | alpha << 16), then `meshes`
// GRADIENT_RECTs or GRADIENT_TRIANGLEs by mode.
struct GradientFill {
    static constexpr RecordType kType = 0x5F;
    DWORD mode;
    std::uint32_t vertices;
    std::uint32_t meshes;
};

} // namespace platform::rec
