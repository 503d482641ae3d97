// SPDX-License-Identifier: MIT
// Anchored and boxed text of the engine, checked on the recorded page.
#include "DrawnPage.h"

#include "platform/text/GdiText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace {

using AnchorCall = void (TCustomqvPrev::*)(Integer, Integer, const String&);
using BoxCall = void (TCustomqvPrev::*)(Integer, Integer, Integer, Integer, const String&);

// Half of an extent with an odd unit rounded up: 37 gives ceil(18.5) = 19, while 36 gives 18. The
// anchor test uses it for the shift of centred text in both directions.
Integer HalfUp(Integer v)
{
    return Integer(std::ceil(v / 2.0));
}

TEST(AnchoredText, NineAnchorsPlaceTheCellByTheTextsWidthAndTheHeightOfHg)
{
    // The codes h and v pick the expected shift further down, so a new row needs the pair matching
    // its method; name only labels a failure.
    struct Case {
        const char* name;
        AnchorCall call;
        int h; // 0 left, 1 centre, 2 right
        int v; // 0 top, 1 centre, 2 bottom
    };
    const Case cases[] = {
        {"TextOut", &TCustomqvPrev::TextOut, 0, 0},     {"TextOutLT", &TCustomqvPrev::TextOutLT, 0, 0},
        {"TextOutCT", &TCustomqvPrev::TextOutCT, 1, 0}, {"TextOutRT", &TCustomqvPrev::TextOutRT, 2, 0},
        {"TextOutLC", &TCustomqvPrev::TextOutLC, 0, 1}, {"TextOutCC", &TCustomqvPrev::TextOutCC, 1, 1},
        {"TextOutRC", &TCustomqvPrev::TextOutRC, 2, 1}, {"TextOutLB", &TCustomqvPrev::TextOutLB, 0, 2},
        {"TextOutCB", &TCustomqvPrev::TextOutCB, 1, 2}, {"TextOutRB", &TCustomqvPrev::TextOutRB, 2, 2},
    };
    for (const String& text : {String(u"請求書 No.7"), String(u"0123")}) {
        for (const Case& c : cases) {
            Integer W = 0, H = 0;
            TPoint end;
            TBrushStyle brush = bsSolid;
            const DrawnPage page([&](TqvPrev& p) {
                p.FontName(u"IPAGothic");
                // The measurements below depend on the font chosen here, so they are taken after
                // it and inside the drawing procedure, while the page canvas is open.
                p.FontHeight(-41);
                W = p.Canvas()->TextWidth(text);
                // The height comes from this sample and not from the text, so both strings must
                // land at the same y.
                H = p.Canvas()->TextHeight(u"Hg");
                // Solid first, so that the clear brush read after the call can only come from the
                // text call itself.
                p.BrushStyle(bsSolid);
                (p.*c.call)(500, 700, text);
                brush = p.Canvas()->Brush().Style();
                end = p.Canvas()->PenPos();
            });
            ASSERT_GT(W, 0);
            // The shift is subtracted from the anchor: a text 81 units wide starts at 500 when
            // left-anchored, 500 - 41 = 459 when centred and 419 when right-anchored.
            const Integer x = 500 - (c.h == 0 ? 0 : c.h == 1 ? HalfUp(W) : W);
            const Integer y = 700 - (c.v == 0 ? 0 : c.v == 1 ? HalfUp(H) : H);
            const auto texts = page.All("ExtTextOutW");
            ASSERT_EQ(texts.size(), 1u) << c.name;
            EXPECT_EQ(texts[0].text, text) << c.name;
            EXPECT_EQ(texts[0].args[0], x) << c.name;
            EXPECT_EQ(texts[0].args[1], y) << c.name;
            // Drawn on a clear brush, which stays; the position ends after the text.
            EXPECT_EQ(page.BrushAt(page.Find(texts[0]))[0], BS_NULL) << c.name;
            EXPECT_EQ(brush, bsClear) << c.name;
            // The pen moves along the top of the cell, not to the anchor: a right-anchored text
            // ends back at x = 500, a left-anchored one at 500 + W.
            EXPECT_EQ(end, Point(x + W, y)) << c.name;
        }
    }
}

TEST(AnchoredText, EveryTextIsLiftedByTheSameSampleHeight)
{
    Integer H = 0;
    const DrawnPage page([&](TqvPrev& p) {
        // An odd height makes the rounding visible: the centred shift is 19, where truncation
        // would give 18.
        p.FontHeight(37); // a cell 37 units high
        H = p.Canvas()->TextHeight(u"Hg");
        // The four texts differ in script and descenders, yet only the anchor decides the lift: 19
        // for the centred ones, 37 for the bottom ones.
        p.TextOutLC(100, 500, u"0123");
        p.TextOutLB(100, 500, u"0123");
        p.TextOutLC(100, 500, u"ーー");
        p.TextOutLB(100, 500, u"gjpq");
        // The texts above left the brush clear, so it is made solid again before the empty text.
        // The rectangle afterwards records which brush is in force.
        p.BrushStyle(bsSolid);
        p.TextOutCC(100, 500, u"");
        p.Rectangle(10, 100, 20, 80);
    });
    EXPECT_EQ(H, 37);
    const auto texts = page.All("ExtTextOutW");
    // At least four, because the test leaves open whether the empty text leaves a record; the four
    // checked ones come first in drawing order.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0].args[1], 500 - 19);
    EXPECT_EQ(texts[1].args[1], 500 - 37);
    EXPECT_EQ(texts[2].args[1], 500 - 19);
    EXPECT_EQ(texts[3].args[1], 500 - 37);
    // An empty text still leaves the brush clear.
    EXPECT_EQ(page.BrushAt(page.Find({"Rectangle", {10, 20, 100, 80}, {}}))[0], BS_NULL);
}

TEST(BoxedText, NineAlignmentsInTheBoxClippedToIt)
{
    struct Case {
        const char* name;
        BoxCall call;
        int h;
        int v;
    };
    const Case cases[] = {
        {"TextRectLT", &TCustomqvPrev::TextRectLT, 0, 0}, {"TextRectCT", &TCustomqvPrev::TextRectCT, 1, 0},
        {"TextRectRT", &TCustomqvPrev::TextRectRT, 2, 0}, {"TextRectLC", &TCustomqvPrev::TextRectLC, 0, 1},
        {"TextRectCC", &TCustomqvPrev::TextRectCC, 1, 1}, {"TextRectRC", &TCustomqvPrev::TextRectRC, 2, 1},
        {"TextRectLB", &TCustomqvPrev::TextRectLB, 0, 2}, {"TextRectCB", &TCustomqvPrev::TextRectCB, 1, 2},
        {"TextRectRB", &TCustomqvPrev::TextRectRB, 2, 2},
    };
    const String text = u"金額 ¥12,345";
    for (const Case& c : cases) {
        Integer W = 0, cell = 0;
        TPoint end;
        TBrushStyle brush = bsClear;
        const DrawnPage page([&](TqvPrev& p) {
            p.FontName(u"IPAMincho");
            W = p.Canvas()->TextWidth(text);
            TEXTMETRICW tm{};
            GetTextMetricsW(p.Canvas()->Handle(), &tm);
            // Boxes are checked against the full cell height of the font's metrics, where the
            // anchor test measures a sample text.
            cell = tm.tmHeight;
            p.BrushStyle(bsSolid);
            // A position unrelated to the box, so that any move made by the text call would show
            // in the check of end.
            p.MoveTo(5, 6);
            (p.*c.call)(100, 700, 200, 400, text);
            brush = p.Canvas()->Brush().Style();
            end = p.Canvas()->PenPos();
            p.Rectangle(1, 2, 3, 4);
        });
        // 800 is 100 + 700, the sum of the box's x values, and 600 below is 200 + 400. The
        // division truncates: a width of 301 gives 499 / 2 = 249.
        const Integer x = c.h == 0 ? 100 : c.h == 1 ? (800 - W) / 2 : 700 - W;
        const Integer y = c.v == 0 ? 200 : c.v == 1 ? (600 - cell) / 2 : 400 - cell;
        const auto texts = page.All("ExtTextOutW");
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0].text, text) << c.name;
        // Only the first seven arguments are compared: the text origin, the options and the clip
        // box. The box is recorded as left, top, right, bottom although the call takes both x
        // values first.
        const std::vector<std::int64_t> where(texts[0].args.begin(), texts[0].args.begin() + 7);
        EXPECT_EQ(where, (std::vector<std::int64_t>{x, y, ETO_CLIPPED, 100, 200, 700, 400})) << c.name;
        // On a transparent background, with the brush and the position left as they were.
        EXPECT_EQ(page.BkModeAt(page.Find(texts[0])), TRANSPARENT) << c.name;
        EXPECT_EQ(brush, bsSolid) << c.name;
        EXPECT_EQ(end, Point(5, 6)) << c.name;
        // The rectangle drawn after the text proves that the recorded page, and not just the
        // canvas object, still has the solid brush.
        EXPECT_EQ(page.BrushAt(page.Find({"Rectangle", {1, 3, 2, 4}, {}}))[0], BS_SOLID) << c.name;
    }
}

TEST(BoxedText, AmpersandsArePrefixesInBoxesAndPlainCharactersAtAnchors)
{
    Integer fWidth = 0;
    const DrawnPage page([&](TqvPrev& p) {
        p.FontColor(clRed);
        // Measured in the page font before drawing, to give the expected length of the underline.
        fWidth = p.Canvas()->TextWidth(u"F");
        p.TextRectLT(100, 900, 100, 200, u"A&&B");
        p.TextRectLT(100, 900, 300, 400, u"&File");
        p.TextOutLT(100, 500, u"A&&B");
        p.TextOutLT(100, 600, u"&File");
        p.TextRectLT(100, 900, 700, 800, u"one\r\ntwo\nthree");
        // The explicit length keeps the null and the two characters after it in the string, so the
        // cut at the null happens in the drawing call.
        p.TextRectLT(100, 900, 900, 1000, String(u"AB\0CD", 5));
    });
    const auto texts = page.All("ExtTextOutW");
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0].text, u"A&B");
    EXPECT_EQ(texts[1].text, u"File");
    EXPECT_EQ(texts[2].text, u"A&&B");
    EXPECT_EQ(texts[3].text, u"&File");
    EXPECT_EQ(texts[4].text, u"one\r\ntwo\nthree"); // one line: nothing breaks it
    EXPECT_EQ(texts[5].text, u"AB");                // up to the first null
    // One underline, under the F only, in the font colour.
    const auto fills = page.All("FillRect");
    ASSERT_EQ(fills.size(), 2u); // the paper, the underline
    // The arguments run left, top, right, bottom, brush style, colour. The exact height of the
    // line is not fixed, only that it lies inside the box from 300 to 400.
    const auto& underline = fills[1].args;
    EXPECT_EQ(underline[0], 100);
    EXPECT_EQ(underline[2], 100 + fWidth);
    EXPECT_GT(underline[1], 300);
    EXPECT_LT(underline[3], 400);
    EXPECT_EQ(underline[4], BS_SOLID);
    // Red sits in the lowest byte of a GDI colour value, so this is the clRed set on the font.
    EXPECT_EQ(underline[5], 0x0000FF);
}

} // namespace
