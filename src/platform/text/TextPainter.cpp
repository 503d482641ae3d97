// SPDX-License-Identifier: MIT
#include "platform/text/TextPainter_p.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::text {

namespace {

struct Run {
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

// The slant of italic synthesized for a face without italic.
constexpr double kSlant = 0.2;

// Draws a run through the face's Qt font, or as outlines: when Qt cannot draw the file, and
// on raster devices for bold synthesized on a face without bold (Qt emboldens only glyphs
// small enough for its glyph cache; a PDF gets Qt's own synthesized bold, which keeps the
// text extractable) and for glyphs stretched out of proportion. Synthesized italic is a shear about each
// glyph's origin, the same on every device. With `asOutlines` the run is drawn as outlines on every device,
// so that a PDF does not carry its characters.
void DrawRun(QPainter& painter, const FontInstance& font, std::uint16_t slot, const Run& in, bool pdf,
             bool asOutlines = false)
{
    const FontFace& face = font.Chain().Face(slot);
    const bool syntheticBold = font.Chain().Bold() && face.Metrics().weight < 600;
    const bool syntheticItalic = font.Chain().Italic() && !face.Metrics().italic;
    bool outlines = asOutlines || (!pdf && syntheticBold);
    Run visible;
    if (pdf) {
        visible = in;
    } else {
        // On raster devices: nothing to draw under a degenerate transform; glyphs stretched
        // far more one way than the other go as outlines (Qt's glyph cache cannot render
        // them); glyphs placed beyond any device are left out.
        const QTransform t = painter.combinedTransform();
        const double lx = std::hypot(t.m11(), t.m12());
        const double ly = std::hypot(t.m21(), t.m22());
        if (!(lx > 0 && ly > 0) || !std::isfinite(lx) || !std::isfinite(ly))
            return;
        outlines = outlines || std::max(lx, ly) > 4 * std::min(lx, ly);
        constexpr double kFar = 1.0e6;
        for (qsizetype i = 0; i < in.glyphs.size(); ++i) {
            const QPointF p = t.map(in.positions[i]);
            if (std::fabs(p.x()) < kFar && std::fabs(p.y()) < kFar) {
                visible.glyphs.push_back(in.glyphs[i]);
                visible.positions.push_back(in.positions[i]);
            }
        }
    }
    const Run& run = visible;
    const QRawFont raw = font.DrawingFont(slot);
    if (raw.isValid() && !outlines) {
        QList<QPointF> positions = run.positions;
        painter.save();
        if (syntheticItalic) {
            // Under the shear (x - k y, y), the origin x + k y lands on x.
            painter.shear(-kSlant, 0);
            for (QPointF& p : positions)
                p.rx() += kSlant * p.y();
        }
        QGlyphRun glyphRun;
        glyphRun.setRawFont(raw);
        glyphRun.setGlyphIndexes(run.glyphs);
        glyphRun.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), glyphRun);
        painter.restore();
        return;
    }
    const double upem = face.Metrics().unitsPerEm;
    const double s = font.Em() / upem;
    const QBrush brush(painter.pen().color());
    const QPen stroke(brush, upem / 24.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setRenderHint(QPainter::Antialiasing, font.Antialiased());
    for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
        painter.save();
        painter.translate(run.positions[i]);
        if (syntheticItalic)
            painter.shear(-kSlant, 0);
        painter.scale(s, s);
        const QPainterPath path = face.GlyphPath(run.glyphs[i]);
        painter.fillPath(path, brush);
        if (syntheticBold)
            painter.strokePath(path, stroke);
        painter.restore();
    }
}

// A horizontal band below the top of the cell (in the scaled baseline frame), at least
// one device pixel thick.
void FillLine(QPainter& painter, double from, double to, double top, double thickness, const QColor& color)
{
    const QTransform t = painter.combinedTransform();
    const double pixelsPerUnit = std::hypot(t.m21(), t.m22());
    if (pixelsPerUnit > 0)
        thickness = std::max(thickness, 1.0 / pixelsPerUnit);
    painter.fillRect(QRectF(from, top, to - from, thickness), color);
}

} // namespace

void PaintText(QPainter& painter, const FontInstance& font, const TextLayout& layout, QPointF origin,
               const TextStyle& style)
{
    const TEXTMETRICW& tm = font.Metrics();
    const double xs = font.XScale();
    const double width = layout.width / xs;
    painter.save();
    painter.translate(origin);
    if (font.Escapement() != 0)
        painter.rotate(-font.Escapement());
    painter.translate(style.cellOffset);
    painter.scale(xs, 1.0);
    if (style.background)
        painter.fillRect(QRectF(0, 0, width, tm.tmHeight), *style.background);
    painter.setRenderHint(QPainter::TextAntialiasing, font.Antialiased());
    painter.setPen(style.color);

    // Upright glyphs of a vertical face are drawn in a frame turned back by 90 degrees:
    // a point (x, y) of the baseline frame is (-y, x) there.
    const bool extractable = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    std::map<std::pair<std::uint16_t, bool>, Run> runs;
    std::map<std::uint16_t, Run> textRuns;
    const double baseline = tm.tmAscent;
    const double middle = tm.tmHeight / 2.0;
    for (const PlacedGlyph& g : layout.glyphs) {
        if (!g.upright) {
            Run& run = runs[{g.slot, false}];
            run.glyphs.push_back(g.glyph);
            run.positions.push_back(QPointF(g.pen / xs, baseline - g.rise));
            continue;
        }
        const double top = g.pen / xs + (g.slotLength / xs - g.verticalAdvance) / 2.0;
        const QPointF position(-middle + g.xOffset, top - g.yOffset);
        Run& run = runs[{g.slot, true}];
        run.glyphs.push_back(g.glyph);
        run.positions.push_back(position);
        // In a PDF the upright glyphs are drawn as outlines, and an invisible copy of the
        // nominal glyphs lies along the baseline: a reader then takes the column as one line
        // of text in reading order (upright glyphs side by side with another column would be
        // read across the columns), and a vertical form, a glyph outside the character map,
        // keeps its character.
        if (extractable && g.textGlyph != 0) {
            Run& text = textRuns[g.slot];
            text.glyphs.push_back(g.textGlyph);
            text.positions.push_back(QPointF(g.pen / xs, baseline));
        }
    }
    for (const auto& [key, run] : runs) {
        if (!key.second) {
            DrawRun(painter, font, key.first, run, extractable);
            continue;
        }
        painter.save();
        painter.rotate(-90);
        DrawRun(painter, font, key.first, run, extractable, extractable);
        painter.restore();
    }
    if (!textRuns.empty()) {
        painter.save();
        painter.setPen(QColor(0, 0, 0, 0));
        for (const auto& [slot, run] : textRuns)
            DrawRun(painter, font, slot, run, extractable);
        painter.restore();
    }

    if (tm.tmUnderlined)
        FillLine(painter, 0, width, font.UnderlineTop(), font.UnderlineThickness(), style.color);
    if (tm.tmStruckOut)
        FillLine(painter, 0, width, font.StrikeOutTop(), font.StrikeOutThickness(), style.color);
    painter.restore();
}

} // namespace platform::text
