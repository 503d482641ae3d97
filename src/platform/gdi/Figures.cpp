// SPDX-License-Identifier: MIT
#include "platform/gdi/Figures_p.h"

#include "platform/gdi/Renderer_p.h"

#include <cmath>
#include <numbers>

namespace platform::figure {

Builder::Builder(HDC__& dc) : dc_(dc), t_(LogicalToDevice(dc)) {}

void Builder::MoveTo(QPointF p)
{
    data.MoveTo(t_.map(p));
}

void Builder::LineTo(QPointF p)
{
    data.LineTo(t_.map(p));
}

void Builder::BezierTo(QPointF c1, QPointF c2, QPointF end)
{
    data.BezierTo(t_.map(c1), t_.map(c2), t_.map(end));
}

void Builder::StartAtPosition()
{
    if (InPath(dc_) && dc_.state.path.FigureOpen() && data.Empty())
        return;
    MoveTo(QPointF(dc_.state.position.X, dc_.state.position.Y));
}

void Builder::Arc(QPointF c, double rx, double ry, double start, double sweep, bool join)
{
    const auto at = [&](double a) { return QPointF(c.x() + rx * std::cos(a), c.y() - ry * std::sin(a)); };
    const auto tangent = [&](double a) { return QPointF(-rx * std::sin(a), -ry * std::cos(a)); };
    if (join && (data.FigureOpen() || (data.Empty() && InPath(dc_) && dc_.state.path.FigureOpen())))
        LineTo(at(start));
    else
        MoveTo(at(start));
    // A sweep of many turns is drawn as one full turn: it covers the same pixels.
    sweep = std::clamp(sweep, -2 * std::numbers::pi, 2 * std::numbers::pi);
    const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double a0 = start + step * i, a1 = a0 + step;
        const QPointF p0 = at(a0), p1 = at(a1);
        BezierTo(p0 + k * tangent(a0), p1 - k * tangent(a1), p1);
    }
}

namespace {

// The parameter angle of the ellipse's point on the radial through p.
double AngleOf(QPointF c, double rx, double ry, POINT p)
{
    const double dx = p.X - c.x(), dy = p.Y - c.y();
    if (dx == 0 && dy == 0)
        return 0;
    return std::atan2(-dy / std::max(ry, 1e-9), dx / std::max(rx, 1e-9));
}

} // namespace

void Builder::ArcInBox(const RECT& box, POINT from, POINT to, bool join, QPointF* end)
{
    const QPointF c((double(box.Left) + box.Right) / 2, (double(box.Top) + box.Bottom) / 2);
    const double rx = std::fabs(double(box.Right) - box.Left) / 2;
    const double ry = std::fabs(double(box.Bottom) - box.Top) / 2;
    const double a0 = AngleOf(c, rx, ry, from);
    const double a1 = AngleOf(c, rx, ry, to);
    // Growing angles turn counter-clockwise on the device unless the transform mirrors.
    const bool mirrored = t_.determinant() < 0;
    const bool counterClockwise = (dc_.state.arcDirection != AD_CLOCKWISE) != mirrored;
    double sweep = counterClockwise ? a1 - a0 : a0 - a1;
    while (sweep <= 1e-12)
        sweep += 2 * std::numbers::pi;
    if (!counterClockwise)
        sweep = -sweep;
    Arc(c, rx, ry, a0, sweep, join);
    if (end)
        *end = QPointF(c.x() + rx * std::cos(a0 + sweep), c.y() - ry * std::sin(a0 + sweep));
}

void Builder::Rectangle(const RECT& r)
{
    const bool mirrored = t_.determinant() < 0;
    const bool counterClockwise = (dc_.state.arcDirection != AD_CLOCKWISE) != mirrored;
    const QPointF corners[4] = {{double(r.Right), double(r.Top)},
                                {double(r.Left), double(r.Top)},
                                {double(r.Left), double(r.Bottom)},
                                {double(r.Right), double(r.Bottom)}};
    MoveTo(corners[0]);
    for (int i = 1; i < 4; ++i)
        LineTo(corners[counterClockwise ? i : 4 - i]);
    Close();
}

void Builder::Ellipse(const RECT& box)
{
    const QPointF c((double(box.Left) + box.Right) / 2, (double(box.Top) + box.Bottom) / 2);
    const double rx = std::fabs(double(box.Right) - box.Left) / 2;
    const double ry = std::fabs(double(box.Bottom) - box.Top) / 2;
    const bool mirrored = t_.determinant() < 0;
    const bool counterClockwise = (dc_.state.arcDirection != AD_CLOCKWISE) != mirrored;
    Arc(c, rx, ry, 0, counterClockwise ? 2 * std::numbers::pi : -2 * std::numbers::pi, false);
    Close();
}

void Paint(HDC__& dc, const PathData& figures, const BrushData* brush, bool stroke)
{
    if (figures.Empty())
        return;
    if (QPainter* painter = PainterFor(dc))
        render::Path(dc, *painter, render::ToPainterPath(figures, dc.base), brush, stroke);
}

void AddOrPaint(HDC__& dc, const PathData& figures, bool fill, bool stroke)
{
    if (InPath(dc)) {
        dc.state.path.Append(figures);
        return;
    }
    const BrushData brush = dc.state.brush;
    Paint(dc, figures, fill ? &brush : nullptr, stroke);
}

} // namespace platform::figure
