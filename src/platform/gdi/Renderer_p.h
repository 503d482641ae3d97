// SPDX-License-Identifier: MIT
// Painting of the drawing calls through QPainter, in painter-device pixels, with the
// platform's pixel conventions. Coordinates arrive already mapped and rounded.
#pragma once

#include "platform/gdi/DeviceContext_p.h"

#include <QImage>
#include <QPainterPath>
#include <QPolygon>
#include <QRect>

#include <span>

namespace platform::render {

// A line with the DC's pen from pixel a (drawn) to pixel b (not drawn). dashOffset continues a
// pen's dash pattern (in pixels) from an earlier segment.
void Line(HDC__& dc, QPainter& painter, QPoint a, QPoint b, double dashOffset = 0);
void Polyline(HDC__& dc, QPainter& painter, std::span<const QPoint> points);
// box: left/top inclusive, right/bottom exclusive, normalised.
void Rectangle(HDC__& dc, QPainter& painter, const QRect& box);
void Ellipse(HDC__& dc, QPainter& painter, const QRect& box);
void Fill(HDC__& dc, QPainter& painter, const QRegion& area, const BrushData& brush);
// Polygons filled as one area with the DC's brush and fill mode, then each outlined (closed).
void PolyPolygon(HDC__& dc, QPainter& painter, std::span<const QPolygon> polygons);
// Path data (device pixels) as a painter path through `toPainter`.
QPainterPath ToPainterPath(const PathData& data, const QTransform& toPainter);
// A path: filled with brush (null: not filled) by the DC's fill mode, then outlined with the
// DC's pen when `stroke` (a one-pixel pen by the line rules, figure by figure).
void Path(HDC__& dc, QPainter& painter, QPainterPath path, const BrushData* brush, bool stroke);
// The outline a stroke of the DC's pen along path covers (WidenPath).
QPainterPath Widened(HDC__& dc, const QPainterPath& path);
// A colour gradient: along x (horizontal) or y across a rectangle, or blended across a
// triangle (a shading device takes the triangle as it is); points in painter-device pixels.
void GradientRect(QPainter& painter, const QPolygonF& rect, QPointF from, QPointF to, const QColor& first,
                  const QColor& last);
void GradientTriangle(QPainter& painter, const QPointF (&points)[3], const QColor (&colors)[3]);
// Draws the source rectangle of image (image pixels) into target (normalised), pixel
// replication when stretching; mirrorX/mirrorY flip the source first.
void Image(QPainter& painter, const QImage& image, const QRect& source, const QRect& target, bool mirrorX,
           bool mirrorY);
// Draws image with its top-left, top-right and bottom-left corners at origin, right and down
// (painter pixels), combined with what is under it by mode; a rectangle pixel by pixel as
// Image does, a parallelogram through the painter's transform.
void BlendImage(QPainter& painter, const QImage& image, QPoint origin, QPoint right, QPoint down,
                QPainter::CompositionMode mode);

} // namespace platform::render
