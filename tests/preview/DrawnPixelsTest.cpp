// SPDX-License-Identifier: MIT
// Anchored and boxed text as it shows: pages drawn with a real IPA face and rendered at one
// pixel per paper unit.
#include "DrawnPage.h"

#include "platform/text/GdiText.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace enginetest;

namespace {

constexpr Integer kSide = 1000; // a 100 mm square page

void Gothic(TqvPrev& p, Integer height)
{
    p.FontName(u"IPAGothic");
    p.FontHeight(height);
}

TEST(DrawnText, RightBottomAndLeftTopMeetAtTheirAnchor)
{
    Integer W = 0, H = 0;
    const DrawnPage page(
        [&](TqvPrev& p) {
            Gothic(p, -100);
            W = p.Canvas()->TextWidth(u"田");
            H = p.Canvas()->TextHeight(u"Hg");
            p.TextOutLT(500, 500, u"田");
            p.TextOutRB(500, 500, u"田");
        },
        kSide, kSide);
    const QImage shown = page.Render();
    const QRect after = InkBox(shown, QRect(500, 500, 500, 500));
    const QRect before = InkBox(shown, QRect(0, 0, 500, 500));
    ASSERT_FALSE(after.isEmpty());
    ASSERT_FALSE(before.isEmpty());
    // Nothing else on the page: each glyph lies wholly in its own quadrant.
    EXPECT_EQ(InkBox(shown, shown.rect()), before | after);
    // The full-width glyph nearly fills its cell: its ink starts a little inside the corner
    // after the anchor and ends a little inside the corner before it.
    EXPECT_LT(after.left() - 500, W / 6);
    EXPECT_LT(after.top() - 500, H / 4);
    EXPECT_LT(500 - before.right(), W / 6);
    EXPECT_LT(500 - before.bottom(), H / 4);
    // The same glyph, so its ink sits in the cell at the same place: one cell apart.
    EXPECT_EQ(after.topLeft() - before.topLeft(), QPoint(W, H));
}

TEST(DrawnText, EveryVerticalAnchorPutsTheBaselineByTheHeightOfHg)
{
    Integer H = 0, ascent = 0;
    const DrawnPage page(
        [&](TqvPrev& p) {
            Gothic(p, -80);
            H = p.Canvas()->TextHeight(u"Hg");
            TEXTMETRICW tm{};
            GetTextMetricsW(p.Canvas()->Handle(), &tm);
            ascent = tm.tmAscent;
            p.TextOutLT(20, 200, u"Hg");
            p.TextOutLT(220, 200, u"123");
            p.TextOutLC(20, 500, u"Hg");
            p.TextOutLC(220, 500, u"123");
            p.TextOutLB(20, 800, u"Hg");
            p.TextOutLB(220, 800, u"123");
        },
        kSide, kSide);
    const QImage shown = page.Render();
    const int lifts[] = {0, (H + 1) / 2, H};
    const int anchors[] = {200, 500, 800};
    int footOfH = 0, footOfDigits = 0; // below the cell's top, on the first line
    for (int i = 0; i < 3; ++i) {
        const int cellTop = anchors[i] - lifts[i];
        const QRect band(0, anchors[i] - 150, kSide, 300);
        const QRect h = InkBox(shown, band.intersected(QRect(20, 0, 40, kSide)));
        const QRect digits = InkBox(shown, band.intersected(QRect(220, 0, 300, kSide)));
        const QRect g = InkBox(shown, band.intersected(QRect(20, 0, 200, kSide)));
        if (i == 0) {
            footOfH = h.bottom() - cellTop;
            footOfDigits = digits.bottom() - cellTop;
            // The face's capitals stand a little above its baseline.
            EXPECT_NEAR(footOfH + 1, ascent, H / 10);
        }
        // The letters and the digits move by the same lift, whatever the text holds.
        EXPECT_EQ(h.bottom() - cellTop, footOfH) << i;
        EXPECT_EQ(digits.bottom() - cellTop, footOfDigits) << i;
        EXPECT_GT(g.bottom(), h.bottom() + 5) << i;
        EXPECT_LT(g.bottom(), cellTop + H) << i; // the descender within the cell
    }
}

TEST(DrawnText, CentredBoxShowsTheMiddleOfAWiderTextCutAtBothEdges)
{
    const String text = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    Integer top = 0;
    const DrawnPage boxed(
        [&](TqvPrev& p) {
            Gothic(p, -60);
            TEXTMETRICW tm{};
            GetTextMetricsW(p.Canvas()->Handle(), &tm);
            top = (300 + 400 - tm.tmHeight) / 2;
            p.TextRectCC(400, 600, 300, 400, text);
        },
        kSide, kSide);
    // The whole text, centred on the same point and at the same height.
    const DrawnPage whole(
        [&](TqvPrev& p) {
            Gothic(p, -60);
            p.TextOutCT(500, top, text);
        },
        kSide, kSide);
    const QImage cut = boxed.Render(), full = whole.Render();
    ASSERT_GT(InkBox(full, full.rect()).width(), 600); // far wider than the box
    EXPECT_EQ(InkBox(cut, cut.rect()).left(), InkBox(full, QRect(400, 0, 200, kSide)).left());
    for (int y = 300; y < 400; ++y)
        for (int x = 400; x < 600; ++x)
            ASSERT_EQ(cut.pixel(x, y), full.pixel(x, y)) << x << ", " << y;
    // Nothing outside the box, where the whole text goes on.
    EXPECT_TRUE(InkBox(cut, QRect(0, 0, 400, kSide)).isEmpty());
    EXPECT_TRUE(InkBox(cut, QRect(600, 0, 400, kSide)).isEmpty());
    EXPECT_FALSE(InkBox(full, QRect(0, 300, 400, 100)).isEmpty());
    EXPECT_FALSE(InkBox(full, QRect(600, 300, 400, 100)).isEmpty());
    // Letters stand on both edges of the box.
    EXPECT_FALSE(InkBox(cut, QRect(400, 300, 3, 100)).isEmpty());
    EXPECT_FALSE(InkBox(cut, QRect(597, 300, 3, 100)).isEmpty());
}

TEST(DrawnText, AmpersandsInBoxesAndAtAnchors)
{
    auto render = [](const std::function<void(TqvPrev&)>& draw) {
        return DrawnPage(
                   [&](TqvPrev& p) {
                       Gothic(p, -60);
                       draw(p);
                   },
                   kSide, 200)
            .Render();
    };
    // "&&" in a box is one ampersand, as the anchored call draws "&".
    EXPECT_EQ(render([](TqvPrev& p) { p.TextRectLT(100, 900, 50, 150, u"A&&B"); }),
              render([](TqvPrev& p) { p.TextOutLT(100, 50, u"A&B"); }));
    // At an anchor both ampersands show.
    const QImage two = render([](TqvPrev& p) { p.TextOutLT(100, 50, u"A&&B"); });
    const QImage one = render([](TqvPrev& p) { p.TextOutLT(100, 50, u"A&B"); });
    EXPECT_GT(InkBox(two, two.rect()).width(), InkBox(one, one.rect()).width() + 20);

    // "&File" in a box underlines the F and nothing else.
    Integer fWidth = 0;
    const QImage boxed = render([&](TqvPrev& p) {
        fWidth = p.Canvas()->TextWidth(u"F");
        p.TextRectLT(100, 900, 50, 150, u"&File");
    });
    const QImage plain = render([](TqvPrev& p) { p.TextOutLT(100, 50, u"File"); });
    const QRect fInk = InkBox(plain, QRect(100, 0, fWidth, 200));
    QRect changed;
    for (int y = 0; y < boxed.height(); ++y)
        for (int x = 0; x < boxed.width(); ++x)
            if (boxed.pixel(x, y) != plain.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_GE(changed.left(), 100);
    EXPECT_LE(changed.right(), 100 + fWidth);
    EXPECT_GT(changed.width(), fWidth / 2);
    EXPECT_GT(changed.top(), fInk.bottom()); // below the letter's foot
    // At an anchor "&File" is five characters, none underlined.
    const QImage anchored = render([](TqvPrev& p) { p.TextOutLT(100, 50, u"&File"); });
    EXPECT_GT(InkBox(anchored, anchored.rect()).width(), InkBox(plain, plain.rect()).width() + 20);
}

// A dotted circle with a solid brush on black: its gaps show the black beneath, where a
// canvas ellipse (opaque under a solid brush) paints them in the brush's colour.
TEST(DrawnShapes, CircleLeavesTheGapsOfItsPenClear)
{
    auto render = [](bool circle) {
        return DrawnPage(
                   [&](TqvPrev& p) {
                       p.BrushStyle(bsSolid);
                       p.BrushColor(clBlack);
                       p.FillRect(0, 400, 0, 400);
                       p.BrushColor(clYellow);
                       p.PenColor(clRed);
                       p.PenStyle(psDot);
                       if (circle)
                           p.Circle(200, 200, 300);
                       else
                           p.Canvas()->Ellipse(50, 50, 350, 350);
                   },
                   400, 400)
            .Render();
    };
    const QImage clear = render(true), opaque = render(false);
    int gaps = 0, dots = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            dots += clear.pixel(x, y) == qRgb(255, 0, 0);
            if (clear.pixel(x, y) == opaque.pixel(x, y))
                continue;
            ++gaps;
            // The only difference: gaps outside the fill, yellow on the canvas, black here.
            ASSERT_EQ(opaque.pixel(x, y), qRgb(255, 255, 0)) << x << ", " << y;
            ASSERT_EQ(clear.pixel(x, y), qRgb(0, 0, 0)) << x << ", " << y;
        }
    }
    EXPECT_GT(dots, 100);
    EXPECT_GT(gaps, 50);
}

} // namespace
