// SPDX-License-Identifier: MIT
// A device that takes text as glyphs of font files rather than as painted shapes: a document
// writer that embeds the faces and keeps the characters. The text painter hands such a device
// the glyphs it has laid out, with the characters they stand for, instead of painting them.
#pragma once

#include "platform/text/FontFace_p.h"

#include <QColor>
#include <QPointF>
#include <QTransform>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class QPainter;

namespace platform::text {

// How an upright glyph of a vertical line stands: from its vertical origin (the top centre
// of its vertical box) to its glyph origin, and its advance down the line; font units.
struct UprightMetrics {
    int xOffset = 0; // glyph origin minus vertical origin, y growing upwards
    int yOffset = 0;
    int advance = 0;
};

struct GlyphRun {
    const FontFace* face = nullptr; // lives as long as the process
    double em = 0;                  // in the run's frame units
    // The run's frame (y growing downwards, glyphs upright in it) onto the device's pixels.
    QTransform frame;
    // Upright glyphs of a vertical line, set one below another down the frame's y axis.
    bool vertical = false;
    bool syntheticBold = false;
    // Glyphs slanted by this much of their height (synthesized italic).
    double slant = 0;
    QColor color;
    std::span<const std::uint32_t> glyphs;
    // Each glyph's origin in the frame: its horizontal origin on the baseline, or for a
    // vertical run its vertical origin.
    std::span<const QPointF> origins;
    // Per glyph, the characters it shows (a cluster's first glyph all of them, its other
    // glyphs none).
    std::span<const std::u32string_view> texts;
    // Vertical runs: per glyph.
    std::span<const UprightMetrics> upright;
};

class GlyphDevice {
public:
    virtual ~GlyphDevice() = default;
    // Draws the run in the painter's current clip (the caller has synchronised the
    // painter's state with its engine).
    virtual void DrawGlyphs(const GlyphRun& run) = 0;
};

// The glyph device behind a painter, or null.
GlyphDevice* GlyphDeviceOf(QPainter& painter);

} // namespace platform::text
