// SPDX-License-Identifier: MIT
// Drawing state and shapes: the font, pen and brush of the page canvas, lines, rectangles,
// circles and ellipses, all in paper units.
#include "preview/qvPrev.h"

#include "preview/qvPrevState_p.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Points to paper units: S * 254 / 72 in extended precision, rounded half away from zero.
Integer PointsToPaperUnits(double S)
{
    const long double units = (long double)S * 254.0L / 72.0L;
    const long double rounded = std::trunc(units >= 0 ? units + 0.5L : units - 0.5L);
    if (std::isnan(rounded))
        return 0;
    // Held within the range whose negation is a height too.
    const long double most = std::numeric_limits<Integer>::max();
    return Integer(std::clamp<long double>(rounded, -most, most));
}

bool DashedOrDotted(TPenStyle style)
{
    return style == psDash || style == psDot;
}

// The canvas ellipse in the box of the two radii around (X, Y), on a transparent background.
void CentredEllipse(TCanvas& canvas, Integer X, Integer Y, Integer rx, Integer ry)
{
    // Selecting the pen and brush first, so that the background mode set here is the one the
    // ellipse is drawn with.
    SetBkMode(canvas.Handle(), TRANSPARENT);
    canvas.Ellipse(SaturatedInteger(Int64(X) - rx), SaturatedInteger(Int64(Y) - ry),
                   SaturatedInteger(Int64(X) + rx), SaturatedInteger(Int64(Y) + ry));
}

} // namespace

void TCustomqvPrev::FontSize(double S)
{
    if (FState->FCanvas)
        FState->FCanvas->Font().SetHeight(-PointsToPaperUnits(S));
}

void TCustomqvPrev::FontHeight(Integer V)
{
    if (FState->FCanvas)
        FState->FCanvas->Font().SetHeight(V);
}

void TCustomqvPrev::FontName(const TFontName& V)
{
    if (FState->FCanvas)
        FState->FCanvas->Font().SetName(V);
}

void TCustomqvPrev::FontColor(TColor V)
{
    if (FState->FCanvas)
        FState->FCanvas->Font().SetColor(V);
}

void TCustomqvPrev::FontStyle(TFontStyles V)
{
    if (FState->FCanvas)
        FState->FCanvas->Font().SetStyle(V);
}

void TCustomqvPrev::FontCharset(TFontCharset V)
{
    if (FState->FCanvas)
        FState->FCanvas->Font().SetCharset(V);
}

void TCustomqvPrev::FontAssign(const TFont* V)
{
    if (!FState->FCanvas || !V)
        return;
    // Assigning keeps V's point size at the page font's resolution; the height number itself
    // is what the page font takes, as paper units.
    FState->FCanvas->Font().Assign(V);
    FState->FCanvas->Font().SetHeight(V->Height());
}

void TCustomqvPrev::PenColor(TColor V)
{
    if (FState->FCanvas)
        FState->FCanvas->Pen().SetColor(V);
}

// A dashed or dotted pen one paper unit wide is wider than a device pixel on paper and would
// draw solid; width 0 keeps its pattern.
void TCustomqvPrev::PenStyle(TPenStyle V)
{
    if (!FState->FCanvas)
        return;
    TPen& pen = FState->FCanvas->Pen();
    if (DashedOrDotted(V) && pen.Width() == 1)
        pen.SetWidth(0);
    pen.SetStyle(V);
}

void TCustomqvPrev::PenWidth(Integer V)
{
    if (!FState->FCanvas)
        return;
    TPen& pen = FState->FCanvas->Pen();
    if (V == 1 && DashedOrDotted(pen.Style()))
        V = 0;
    pen.SetWidth(V);
}

void TCustomqvPrev::BrushColor(TColor V)
{
    if (!FState->FCanvas)
        return;
    // The canvas's brush turns a clear brush solid when it gets a colour; the engine sets the
    // colour alone, so that a shape after a text call stays unfilled.
    TBrush& brush = FState->FCanvas->Brush();
    const TBrushStyle style = brush.Style();
    brush.SetColor(V);
    brush.SetStyle(style);
}

void TCustomqvPrev::BrushStyle(TBrushStyle V)
{
    if (FState->FCanvas)
        FState->FCanvas->Brush().SetStyle(V);
}

void TCustomqvPrev::MoveTo(Integer X, Integer Y)
{
    if (FState->FCanvas)
        FState->FCanvas->MoveTo(X, Y);
}

void TCustomqvPrev::LineTo(Integer X, Integer Y)
{
    if (FState->FCanvas)
        FState->FCanvas->LineTo(X, Y);
}

void TCustomqvPrev::Line(Integer X1, Integer X2, Integer Y1, Integer Y2)
{
    if (!FState->FCanvas)
        return;
    FState->FCanvas->MoveTo(X1, Y1);
    FState->FCanvas->LineTo(X2, Y2);
}

void TCustomqvPrev::Rectangle(Integer X1, Integer X2, Integer Y1, Integer Y2)
{
    if (FState->FCanvas)
        FState->FCanvas->Rectangle(X1, Y1, X2, Y2);
}

void TCustomqvPrev::FillRect(Integer X1, Integer X2, Integer Y1, Integer Y2)
{
    if (FState->FCanvas)
        FState->FCanvas->FillRect(Rect(X1, Y1, X2, Y2));
}

void TCustomqvPrev::RectLine(Integer X1, Integer X2, Integer Y1, Integer Y2)
{
    if (!FState->FCanvas)
        return;
    const std::array<TPoint, 5> outline{Point(X1, Y1), Point(X2, Y1), Point(X2, Y2), Point(X1, Y2),
                                        Point(X1, Y1)};
    FState->FCanvas->Polyline(outline);
}

void TCustomqvPrev::FrameRect(Integer X1, Integer X2, Integer Y1, Integer Y2)
{
    if (FState->FCanvas)
        FState->FCanvas->FrameRect(Rect(X1, Y1, X2, Y2));
}

void TCustomqvPrev::Circle(Integer X, Integer Y, Integer D)
{
    if (!FState->FCanvas)
        return;
    const Integer r = Roundoff(D / 2.0);
    CentredEllipse(*FState->FCanvas, X, Y, r, r);
}

void TCustomqvPrev::Ellipse(Integer X, Integer Y, Integer DX, Integer DY)
{
    if (FState->FCanvas)
        CentredEllipse(*FState->FCanvas, X, Y, Roundoff(DX / 2.0), Roundoff(DY / 2.0));
}
