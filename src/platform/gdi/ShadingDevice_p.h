// SPDX-License-Identifier: MIT
// A device that takes colour gradients as smooth shadings rather than as painted pixels: a
// document writer. The renderer hands such a device a gradient triangle's corners and
// colours instead of painting the triangle's pixels.
#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace platform::render {

class ShadingDevice {
public:
    virtual ~ShadingDevice() = default;
    // Fills the triangle (the painter's coordinates) with the colours of its corners blended
    // across it, in the painter's clip (the caller has synchronised the painter's state with
    // its engine).
    virtual void FillGradientTriangle(const QPointF (&points)[3], const QColor (&colors)[3]) = 0;
};

// The shading device behind a painter, or null.
ShadingDevice* ShadingDeviceOf(QPainter& painter);

} // namespace platform::render
