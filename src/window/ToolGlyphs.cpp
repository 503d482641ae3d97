// SPDX-License-Identifier: MIT
// The tool-bar glyphs and the menu picture, drawn on a grid of colours and copied into a
// bitmap.
#include "window/ToolGlyphs_p.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr Integer N = kToolGlyphSize; // the grid's size; the menu picture uses its corner
constexpr TColor kNone = kToolGlyphBackground;
constexpr TColor kInk = RGB(40, 40, 48);
constexpr TColor kPaper = RGB(255, 255, 255);
constexpr TColor kLine = RGB(150, 150, 160);
constexpr TColor kBody = RGB(186, 190, 200);
constexpr TColor kBlue = RGB(40, 100, 200);
constexpr TColor kGreen = RGB(30, 160, 60);
constexpr TColor kRed = RGB(200, 40, 40);
constexpr TColor kGlass = RGB(200, 225, 250);

// A 24 x 24 picture being drawn.
class Grid {
public:
    Grid() { cells_.fill(kNone); }

    void Set(Integer x, Integer y, TColor c)
    {
        if (x >= 0 && x < N && y >= 0 && y < N)
            cells_[std::size_t(y * N + x)] = c;
    }
    TColor At(Integer x, Integer y) const { return cells_[std::size_t(y * N + x)]; }

    // Rectangles include both corners.
    void Fill(Integer x0, Integer y0, Integer x1, Integer y1, TColor c)
    {
        for (Integer y = y0; y <= y1; ++y)
            for (Integer x = x0; x <= x1; ++x)
                Set(x, y, c);
    }
    void Frame(Integer x0, Integer y0, Integer x1, Integer y1, TColor c)
    {
        for (Integer x = x0; x <= x1; ++x) {
            Set(x, y0, c);
            Set(x, y1, c);
        }
        for (Integer y = y0; y <= y1; ++y) {
            Set(x0, y, c);
            Set(x1, y, c);
        }
    }
    void Box(Integer x0, Integer y0, Integer x1, Integer y1, TColor fill, TColor edge)
    {
        Fill(x0, y0, x1, y1, fill);
        Frame(x0, y0, x1, y1, edge);
    }
    // A line of the given thickness (a square pen) between two points.
    void Line(Integer x0, Integer y0, Integer x1, Integer y1, TColor c, Integer pen = 1)
    {
        const Integer dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const Integer sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        Integer err = dx + dy;
        for (;;) {
            Fill(x0, y0, x0 + pen - 1, y0 + pen - 1, c);
            if (x0 == x1 && y0 == y1)
                break;
            const Integer e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // A filled triangle pointing left (dir -1) or right (dir 1), tip at (tipX, midY).
    void Arrow(Integer tipX, Integer midY, Integer length, Integer dir, TColor c)
    {
        for (Integer i = 0; i < length; ++i)
            for (Integer y = midY - i; y <= midY + i; ++y)
                Set(tipX - dir * i, y, c);
    }
    // A filled disc of radius r around (cx, cy), measured to the pixels' centres.
    void Disc(double cx, double cy, double r, TColor c)
    {
        for (Integer y = 0; y < N; ++y)
            for (Integer x = 0; x < N; ++x) {
                const double d2 = (x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy);
                if (d2 <= r * r)
                    Set(x, y, c);
            }
    }

private:
    std::array<TColor, std::size_t(N* N)> cells_;
};

// A sheet of paper with lines of text.
void Page(Grid& g, Integer x0, Integer y0, Integer x1, Integer y1)
{
    g.Box(x0, y0, x1, y1, kPaper, kInk);
    for (Integer y = y0 + 3; y <= y1 - 3; y += 3)
        g.Fill(x0 + 3, y, x1 - 3, y, kLine);
}

void Printer(Grid& g)
{
    g.Box(6, 2, 17, 9, kPaper, kInk); // the sheet going in
    g.Box(2, 8, 21, 17, kBody, kInk); // the body
    g.Fill(3, 9, 20, 9, kPaper);      // its top edge catching the light
    g.Set(18, 11, kGreen);
    g.Set(19, 11, kGreen);
    g.Box(6, 14, 17, 21, kPaper, kInk); // the printed sheet coming out
    g.Fill(8, 16, 15, 16, kLine);
    g.Fill(8, 18, 13, 18, kLine);
}

void Magnifier(Grid& g)
{
    g.Disc(9.5, 9.5, 8, kInk);
    g.Disc(9.5, 9.5, 6.5, kGlass);
    g.Line(15, 15, 20, 20, kInk, 3);
}

Grid Draw(ToolGlyph glyph)
{
    Grid g;
    switch (glyph) {
    case ToolGlyph::Print:
        Printer(g);
        break;
    case ToolGlyph::PrinterSetup:
        Printer(g);
        // Two setting sliders over the body.
        g.Fill(3, 12, 12, 12, kBlue);
        g.Box(5, 11, 6, 13, kBlue, kBlue);
        g.Fill(11, 19, 21, 19, kBlue);
        g.Box(17, 18, 18, 20, kBlue, kBlue);
        break;
    case ToolGlyph::FirstPage:
        g.Fill(5, 5, 7, 18, kInk);
        g.Arrow(8, 11, 8, -1, kBlue);
        g.Arrow(8, 12, 8, -1, kBlue);
        break;
    case ToolGlyph::PriorPage:
        g.Arrow(7, 11, 9, -1, kBlue);
        g.Arrow(7, 12, 9, -1, kBlue);
        break;
    case ToolGlyph::NextPage:
        g.Arrow(16, 11, 9, 1, kBlue);
        g.Arrow(16, 12, 9, 1, kBlue);
        break;
    case ToolGlyph::LastPage:
        g.Arrow(15, 11, 8, 1, kBlue);
        g.Arrow(15, 12, 8, 1, kBlue);
        g.Fill(16, 5, 18, 18, kInk);
        break;
    case ToolGlyph::ZoomDown:
        Magnifier(g);
        g.Fill(6, 9, 13, 10, kInk);
        break;
    case ToolGlyph::ZoomUp:
        Magnifier(g);
        g.Fill(6, 9, 13, 10, kInk);
        g.Fill(9, 6, 10, 13, kInk);
        break;
    case ToolGlyph::PageWhole:
        g.Frame(2, 1, 21, 22, kBlue); // the view
        Page(g, 6, 3, 17, 20);        // the whole page inside it
        break;
    case ToolGlyph::PageWidth:
        Page(g, 3, 2, 20, 22);
        g.Fill(5, 11, 18, 12, kBlue); // a two-headed arrow across the page
        g.Arrow(4, 11, 4, -1, kBlue);
        g.Arrow(4, 12, 4, -1, kBlue);
        g.Arrow(19, 11, 4, 1, kBlue);
        g.Arrow(19, 12, 4, 1, kBlue);
        break;
    case ToolGlyph::Help: {
        g.Disc(12, 12, 10.5, kBlue);
        // A question mark.
        g.Fill(9, 6, 14, 7, kPaper);
        g.Fill(8, 7, 9, 9, kPaper);
        g.Fill(14, 7, 15, 11, kPaper);
        g.Fill(12, 11, 14, 12, kPaper);
        g.Fill(11, 12, 12, 14, kPaper);
        g.Fill(11, 16, 12, 17, kPaper);
        break;
    }
    case ToolGlyph::Info:
        g.Disc(12, 12, 10.5, kBlue);
        g.Fill(11, 5, 12, 6, kPaper);
        g.Fill(10, 9, 12, 9, kPaper);
        g.Fill(11, 9, 12, 17, kPaper);
        g.Fill(10, 18, 13, 18, kPaper);
        break;
    case ToolGlyph::Close:
        g.Line(4, 4, 17, 17, kRed, 3);
        g.Line(17, 4, 4, 17, kRed, 3);
        break;
    }
    return g;
}

// The disabled form: every drawn pixel a light grey by its brightness.
TColor Greyed(TColor c)
{
    if (c == kNone)
        return kNone;
    const Integer r = c & 0xFF, gr = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    const Integer luma = (r * 30 + gr * 59 + b * 11) / 100;
    const Byte v = Byte(128 + luma / 2);
    return RGB(v, v, v);
}

} // namespace

std::unique_ptr<TBitmap> MakeCopyPicture()
{
    // Two sheets, the front one over the back one.
    Grid g;
    g.Box(1, 1, 9, 11, kPaper, kInk);
    g.Box(5, 4, 14, 14, kPaper, kBlue);
    g.Fill(7, 7, 12, 7, kLine);
    g.Fill(7, 9, 12, 9, kLine);
    g.Fill(7, 11, 10, 11, kLine);
    const Integer n = kMenuPictureSize;
    auto bitmap = std::make_unique<TBitmap>(n, n);
    bitmap->SetPixelFormat(pf4bit);
    TCanvas& canvas = bitmap->Canvas();
    for (Integer y = 0; y < n; ++y)
        for (Integer x = 0; x < n; ++x)
            canvas.SetPixel(x, y, g.At(x, y));
    return bitmap;
}

std::unique_ptr<TBitmap> MakeToolGlyph(ToolGlyph glyph)
{
    const Grid g = Draw(glyph);
    auto bitmap = std::make_unique<TBitmap>(2 * N, N);
    bitmap->SetPixelFormat(pf32bit);
    TCanvas& canvas = bitmap->Canvas();
    for (Integer y = 0; y < N; ++y)
        for (Integer x = 0; x < N; ++x) {
            canvas.SetPixel(x, y, g.At(x, y));
            canvas.SetPixel(N + x, y, Greyed(g.At(x, y)));
        }
    return bitmap;
}
