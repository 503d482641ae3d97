// SPDX-License-Identifier: MIT
#include "preview/PaperGeometry_p.h"

#include <cmath>
#include <limits>

namespace qvprev {
namespace {

// A length in the paper unit: at most a few metres of paper, well inside 32 bits; a
// nonsensical printer value saturates instead of overflowing.
Integer saturate(long double value)
{
    if (std::isnan(value))
        return 0;
    constexpr long double lo = std::numeric_limits<Integer>::min();
    constexpr long double hi = std::numeric_limits<Integer>::max();
    if (value <= lo)
        return std::numeric_limits<Integer>::min();
    if (value >= hi)
        return std::numeric_limits<Integer>::max();
    return Integer(value);
}

double toPaperUnits(Integer pixels, Integer dpi)
{
    return double(Int64(pixels) * 254) / double(dpi);
}

} // namespace

Integer Roundoff(double x)
{
    const long double sum = x >= 0 ? (long double)x + 0.5L : (long double)x - 0.5L;
    return saturate(std::trunc(sum));
}

Integer PixelsToPaperTrunc(Integer pixels, Integer dpi)
{
    return dpi > 0 ? saturate(std::trunc(toPaperUnits(pixels, dpi))) : 0;
}

Integer PixelsToPaperCeil(Integer pixels, Integer dpi)
{
    return dpi > 0 ? saturate(std::ceil(toPaperUnits(pixels, dpi))) : 0;
}

PaperGeometry ComputePaperGeometry(const PrinterPixelMetrics& p, bool inversePrint, const TSize* designed)
{
    PaperGeometry g;
    g.qvPaperWidth = p.paperWidth;
    g.qvPaperHeight = p.paperHeight;
    const Integer rightStrip = g.qvPaperWidth - p.rightOffset;
    const Integer bottomStrip = g.qvPaperHeight - p.bottomOffset;
    if (inversePrint) {
        g.paperLO = rightStrip;
        g.paperTO = bottomStrip;
        g.paperRO = p.leftOffset;
        g.paperBO = p.topOffset;
    } else {
        g.paperLO = p.leftOffset;
        g.paperTO = p.topOffset;
        g.paperRO = rightStrip;
        g.paperBO = bottomStrip;
    }
    g.xResolution = p.xResolution;
    g.yResolution = p.yResolution;
    g.qvPageWidth = p.pageWidth;
    g.qvPageHeight = p.pageHeight;

    g.paperWidth = PixelsToPaperTrunc(g.qvPaperWidth, g.xResolution);
    g.paperHeight = PixelsToPaperTrunc(g.qvPaperHeight, g.yResolution);
    // The printable area's left and top edges are rounded up, every other value is cut, so
    // the area never reaches into the strips.
    g.leftOffset = PixelsToPaperCeil(g.paperLO, g.xResolution);
    g.topOffset = PixelsToPaperCeil(g.paperTO, g.yResolution);
    auto farEdges = [&] {
        g.rightOffset = g.paperWidth - PixelsToPaperTrunc(g.paperRO, g.xResolution);
        g.bottomOffset = g.paperHeight - PixelsToPaperTrunc(g.paperBO, g.yResolution);
    };
    farEdges();
    if (designed) {
        g.paperWidth = designed->cx;
        g.paperHeight = designed->cy;
        farEdges();
        g.pageWidth = g.rightOffset - g.leftOffset;
        g.pageHeight = g.bottomOffset - g.topOffset;
    } else {
        g.pageWidth = PixelsToPaperTrunc(g.qvPageWidth, g.xResolution);
        g.pageHeight = PixelsToPaperTrunc(g.qvPageHeight, g.yResolution);
    }
    return g;
}

double PaperRatio(Integer paperWidth, Integer paperHeight)
{
    if (paperWidth == 0)
        return 297.0 / 210.0;
    return double(paperHeight) / double(paperWidth);
}

} // namespace qvprev
