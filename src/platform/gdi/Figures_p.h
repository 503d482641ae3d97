// SPDX-License-Identifier: MIT
// Figures (lines, Béziers, arcs, closed shapes) built from logical coordinates into device-space
// path data, then either added to the DC's open path or painted.
#pragma once

#include "platform/gdi/DeviceContext_p.h"

namespace platform::figure {

// Builds figures through the DC's logical -> device transform.
class Builder {
public:
    explicit Builder(HDC__& dc);
    void MoveTo(QPointF p);
    void LineTo(QPointF p);
    void BezierTo(QPointF c1, QPointF c2, QPointF end);
    void Close() { data.Close(); }
    // Starts at the current position, unless the DC's open path has a figure to continue.
    void StartAtPosition();
    // The arc of the ellipse (centre, radii) from parameter angle `start` over `sweep`
    // (radians; the point at angle a is centre + (rx cos a, -ry sin a)), as Béziers. With
    // `join` a line joins it to the open figure (this builder's, else the DC's open path's);
    // otherwise, or without one, it starts a figure.
    void Arc(QPointF centre, double rx, double ry, double start, double sweep, bool join);
    // The arc between the radials through two points of the ellipse in a box, in the DC's arc
    // direction as seen on the device; the arc's end point in logical units goes to `end`.
    void ArcInBox(const RECT& box, POINT from, POINT to, bool join, QPointF* end = nullptr);
    // A closed rectangle or ellipse in the DC's arc direction.
    void Rectangle(const RECT& box);
    void Ellipse(const RECT& box);

    PathData data;

private:
    HDC__& dc_;
    QTransform t_;
};

// In an open path: appends the figures to it. Otherwise paints them: filled with the DC's
// brush (closed implicitly) when `fill`, outlined with its pen when `stroke`.
void AddOrPaint(HDC__& dc, const PathData& figures, bool fill, bool stroke);
// Paints figures (device pixels) filled with brush (null: none) and outlined with the pen.
void Paint(HDC__& dc, const PathData& figures, const BrushData* brush, bool stroke);
// True when the DC builds a path rather than drawing.
inline bool InPath(const HDC__& dc)
{
    return dc.state.pathState == DcState::Path::Open;
}

} // namespace platform::figure
