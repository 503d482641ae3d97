// SPDX-License-Identifier: MIT
// A canvas on a widget's painter, for controls that paint with the platform's drawing calls
// (shapes, images): the same pixels as on any other device.
#pragma once

#include "platform/graphics/Canvas.h"

class QPainter;

namespace platform {

class PainterCanvas {
public:
    explicit PainterCanvas(QPainter& painter);
    ~PainterCanvas();
    PainterCanvas(const PainterCanvas&) = delete;
    PainterCanvas& operator=(const PainterCanvas&) = delete;

    TCanvas& Canvas() { return canvas_; }

private:
    TCanvas canvas_;
    HDC dc_;
};

} // namespace platform
