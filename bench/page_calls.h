// SPDX-License-Identifier: MIT
// The page both GDI benchmarks use: 200 mixed shape calls in paper units (0.1 mm) on A4,
// recorded into a page image through a metafile canvas or into a QPicture.
#pragma once

#include "platform/graphics/Graphics.h"

#include <QPainter>
#include <QPicture>

#include <vector>

namespace bench {

// One drawing call of the page.
struct Call {
    // PageCalls casts i % 3 to this type, so Line, Rect and Ellipse must stay the first three
    // values, in 0, 1, 2 order.
    enum Kind { Line, Rect, Ellipse, Pen, Brush } kind;
    // Shapes hold two corners, (a, b) and (c, d). A pen change holds its width in a and its colour
    // in b; a brush change holds 1 for solid or 0 for clear in a, and its colour in b.
    int a, b, c, d;
};

// 200 calls: every tenth a pen change, every tenth (offset by five) a brush change, the rest
// lines, rectangles and ellipses spread over an A4 page.
inline std::vector<Call> PageCalls()
{
    std::vector<Call> calls;
    unsigned seed = 12345;
    auto next = [&](int limit) {
        // Unsigned arithmetic wraps without error. The shift drops the low bits, which repeat
        // quickly in a generator of this kind; the result lies in 0 to limit - 1, so limit must be
        // positive.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(limit));
    };
    for (int i = 0; i < 200; ++i) {
        if (i % 10 == 0) {
            calls.push_back(
                {Call::Pen, next(4), int(RGB(Byte(next(256)), Byte(next(256)), Byte(next(256)))), 0, 0});
        } else if (i % 10 == 5) {
            calls.push_back(
                {Call::Brush, next(2), int(RGB(Byte(next(256)), Byte(next(256)), Byte(next(256)))), 0, 0});
        } else {
            const int x = next(1800), y = next(2700);
            const auto kind = Call::Kind(i % 3);
            // The far corner lies 20 to 299 units right and 20 to 269 down, so it reaches at most
            // 1799 + 299 = 2098 and 2699 + 269 = 2968, inside 2100 x 2970.
            calls.push_back({kind, x, y, x + 20 + next(280), y + 20 + next(250)});
        }
    }
    return calls;
}

inline const std::vector<Call>& Calls()
{
    static const std::vector<Call> calls = PageCalls();
    return calls;
}

// The page needs its size before this call, because the viewport is taken from its width and
// height.
inline void RecordOurs(TMetafile& page)
{
    TMetafileCanvas canvas(page, nullptr);
    HDC dc = canvas.Handle();
    // GDI ignores window and viewport extents in its fixed mapping modes, so the mode is set
    // first.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2100, 2970, nullptr);
    SetViewportExtEx(dc, page.Width(), page.Height(), nullptr);
    for (const Call& c : Calls()) {
        switch (c.kind) {
        case Call::Line:
            canvas.MoveTo(c.a, c.b);
            canvas.LineTo(c.c, c.d);
            break;
        case Call::Rect:
            canvas.Rectangle(c.a, c.b, c.c, c.d);
            break;
        case Call::Ellipse:
            canvas.Ellipse(c.a, c.b, c.c, c.d);
            break;
        case Call::Pen:
            canvas.Pen().SetWidth(c.a);
            canvas.Pen().SetColor(TColor(c.b));
            break;
        case Call::Brush:
            canvas.Brush().SetColor(TColor(c.b));
            // Set after the colour, so that c.a has the last word on the style.
            canvas.Brush().SetStyle(c.a ? bsSolid : bsClear);
            break;
        }
    }
}

inline void RecordQPicture(QPicture& picture)
{
    QPainter p(&picture);
    // There are 254 paper units to the inch, so the 2100 unit width becomes 2100 * 96 / 254, about
    // 794 pixels.
    p.scale(96.0 / 254, 96.0 / 254);
    QPen pen(Qt::black, 1);
    // QPainter starts with no brush; this one fills the shapes drawn before the first brush
    // change, at call 5.
    QBrush brush(Qt::white);
    p.setPen(pen);
    p.setBrush(brush);
    for (const Call& c : Calls()) {
        switch (c.kind) {
        case Call::Line:
            p.drawLine(c.a, c.b, c.c, c.d);
            break;
        case Call::Rect:
            // QRect counts both corner points as inside: from 100 to 150, a corner at 149 gives
            // the width of 50.
            p.drawRect(QRect(QPoint(c.a, c.b), QPoint(c.c - 1, c.d - 1)));
            break;
        case Call::Ellipse:
            p.drawEllipse(QRect(QPoint(c.a, c.b), QPoint(c.c - 1, c.d - 1)));
            break;
        case Call::Pen:
            pen.setWidth(c.a);
            pen.setColor(
                QColor(GetRValue(COLORREF(c.b)), GetGValue(COLORREF(c.b)), GetBValue(COLORREF(c.b))));
            // The painter keeps its own copy of the pen, so a change to the local one counts only
            // once it is set again.
            p.setPen(pen);
            break;
        case Call::Brush:
            brush.setColor(
                QColor(GetRValue(COLORREF(c.b)), GetGValue(COLORREF(c.b)), GetBValue(COLORREF(c.b))));
            brush.setStyle(c.a ? Qt::SolidPattern : Qt::NoBrush);
            p.setBrush(brush);
            break;
        }
    }
}

} // namespace bench
