// SPDX-License-Identifier: MIT
// The engine's drawing state and shapes, checked on the recorded page.
#include "DrawnPage.h"
#include "EnginePrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace enginetest;

namespace {

// The calls take x1, x2, y1, y2 while the records hold left, top, right, bottom, so (10, 100, 20,
// 80) must appear as {10, 20, 100, 80}. Each box is shifted by one unit from the one before, which
// ties every record to its own call.
TEST(DrawingShapes, BoxesTakeBothXValuesFirst)
{
    const DrawnPage page([](TqvPrev& p) {
        // FillRect and FrameRect record the brush they use, so its style has to be known for the
        // comparison below.
        p.BrushStyle(bsSolid);
        p.Line(10, 100, 20, 20);
        p.Rectangle(10, 100, 20, 80);
        p.FillRect(11, 101, 21, 81);
        p.FrameRect(12, 102, 22, 82);
        p.RectLine(13, 103, 23, 83);
    });
    EXPECT_TRUE(page.Holds({"MoveToEx", {10, 20}, {}}));
    EXPECT_TRUE(page.Holds({"LineTo", {100, 20}, {}}));
    EXPECT_TRUE(page.Holds({"Rectangle", {10, 20, 100, 80}, {}}));
    EXPECT_TRUE(page.Holds({"FillRect", {11, 21, 101, 81, BS_SOLID, 0xFFFFFF, 0}, {}}));
    EXPECT_TRUE(page.Holds({"FrameRect", {12, 22, 102, 82, BS_SOLID, 0xFFFFFF, 0}, {}}));
    // Five points: the outline returns to its starting corner to close itself.
    EXPECT_TRUE(page.Holds({"Polyline", {13, 23, 103, 23, 103, 83, 13, 83, 13, 23}, {}}));
}

TEST(DrawingShapes, ReversedCornersAndOffPaperCoordinatesPassUnchanged)
{
    const DrawnPage page([](TqvPrev& p) {
        // The x values 100 and 10 and the y values 80 and 20 are both reversed. The record keeps
        // them in that order, since the corners are neither sorted nor clipped to the paper.
        p.Rectangle(100, 10, 80, 20);
        p.Line(-50, 99999, 4000, -7);
    });
    EXPECT_TRUE(page.Holds({"Rectangle", {100, 80, 10, 20}, {}}));
    EXPECT_TRUE(page.Holds({"MoveToEx", {-50, 4000}, {}}));
    EXPECT_TRUE(page.Holds({"LineTo", {99999, -7}, {}}));
}

TEST(DrawingShapes, LinesMoveTheCurrentPositionAndRectLineDoesNot)
{
    TPoint afterLine, afterRectLine, afterLineTo;
    const DrawnPage page([&](TqvPrev& p) {
        // A solid red brush is set so that an outline that filled its inside would show up as an
        // extra record.
        p.BrushStyle(bsSolid);
        p.BrushColor(clRed);
        p.Line(10, 100, 20, 30);
        afterLine = p.Canvas()->PenPos();
        // Drawn away from the end of the line before it, so a moved position could not go
        // unnoticed: it must still be (100, 30).
        p.RectLine(200, 300, 200, 300);
        afterRectLine = p.Canvas()->PenPos();
        p.MoveTo(5, 6);
        p.LineTo(7, 8);
        afterLineTo = p.Canvas()->PenPos();
    });
    EXPECT_EQ(afterLine, Point(100, 30));
    EXPECT_EQ(afterRectLine, Point(100, 30));
    EXPECT_EQ(afterLineTo, Point(7, 8));
    // Whatever the brush, the outline is a polyline and nothing is filled after the paper.
    EXPECT_EQ(page.Count("Rectangle"), 0u);
    EXPECT_EQ(page.Count("FillRect"), 1u); // the paper
    EXPECT_TRUE(page.Holds({"MoveToEx", {5, 6}, {}}));
}

TEST(DrawingShapes, TextLeavesTheBrushClearUntilAStyleIsChosen)
{
    const DrawnPage page([](TqvPrev& p) {
        p.BrushStyle(bsSolid);
        // Drawing text is what clears the brush here; the two rectangles that follow are therefore
        // recorded with a null brush.
        p.TextOut(0, 0, u"x");
        p.Rectangle(10, 100, 20, 80);
        p.BrushColor(clRed); // the colour only: the brush stays clear
        p.Rectangle(12, 102, 22, 82);
        // Choosing a style is what ends the clear state. The red given two calls earlier was kept
        // meanwhile and now fills the rectangle.
        p.BrushStyle(bsSolid);
        p.Rectangle(11, 101, 21, 81);
    });
    EXPECT_EQ(page.BrushAt(page.Find({"Rectangle", {10, 20, 100, 80}, {}}))[0], BS_NULL);
    EXPECT_EQ(page.BrushAt(page.Find({"Rectangle", {12, 22, 102, 82}, {}}))[0], BS_NULL);
    const auto filled = page.BrushAt(page.Find({"Rectangle", {11, 21, 101, 81}, {}}));
    EXPECT_EQ(filled[0], BS_SOLID);
    EXPECT_EQ(filled[1], 0x0000FF); // in the colour given while the brush was clear
}

TEST(DrawingShapes, CircleAndEllipseRoundTheirRadiiUpOnATransparentBackground)
{
    const DrawnPage page([](TqvPrev& p) {
        p.BrushStyle(bsSolid); // a solid brush makes the background opaque...
        // The last argument is the full width, halved and rounded: 5 gives 3 units on each side,
        // so 97 to 103, and 4 gives 2, so 98 to 102.
        p.Circle(100, 100, 5);
        p.Circle(100, 100, 4);
        // Width and height are halved separately: 7 becomes 4 and 4 becomes 2, which gives 496 to
        // 504 and 398 to 402.
        p.Ellipse(500, 400, 7, 4);
        // A negative width swaps left and right, since 500 - (-2) is 502, and a zero height leaves
        // top and bottom both at 400.
        p.Ellipse(500, 400, -3, 0);
        // Half of 9 rounds to 5. Adding it to the largest x, or taking it from the smallest y,
        // would overflow, so those two edges stay at the limit while the opposite ones move by 5.
        p.Circle(std::numeric_limits<Integer>::max(), std::numeric_limits<Integer>::min(), 9);
    });
    const std::size_t first = page.Find({"Ellipse", {97, 97, 103, 103}, {}});
    // The position found is used to look up the background mode next, so the test stops here if
    // the record is absent.
    ASSERT_NE(first, DrawnPage::npos);
    EXPECT_EQ(page.BkModeAt(first), TRANSPARENT); // ...and the circle clears it again
    EXPECT_TRUE(page.Holds({"Ellipse", {98, 98, 102, 102}, {}}));
    EXPECT_TRUE(page.Holds({"Ellipse", {496, 398, 504, 402}, {}}));
    EXPECT_TRUE(page.Holds({"Ellipse", {502, 400, 498, 400}, {}})); // -1.5 rounds to -2
    // At the ends of the coordinate range the box is held to it rather than wrapping round.
    const Integer most = std::numeric_limits<Integer>::max(), least = std::numeric_limits<Integer>::min();
    EXPECT_TRUE(page.Holds({"Ellipse", {most - 5, least, most, least + 5}, {}}));
}

TEST(DrawingState, FontSizeIsACharacterHeightInPaperUnits)
{
    // The expected height is points * 254 / 72 in tenths of a millimetre, rounded and negated:
    // 10.5 points is 37.04 and gives -37, 9 points is 31.75 and gives -32. In GDI a negative
    // height means character height without internal leading, so -9 points turns into a positive
    // cell height of 32. Not-a-number gives 0, and a huge size stops at the negated largest
    // Integer.
    struct Case {
        double points;
        Integer height;
    };
    for (const Case& c :
         {Case{10.5, -37}, Case{12, -42}, Case{9, -32}, Case{8, -28}, Case{0, 0}, Case{-9, 32},
          Case{72, -254}, Case{std::nan(""), 0}, Case{1e300, -std::numeric_limits<Integer>::max()}}) {
        TqvPrev prev(nullptr);
        prev.BeginDoc();
        prev.FontSize(c.points);
        EXPECT_EQ(prev.Canvas()->Font().Height(), c.height) << c.points;
        prev.EndDoc();
    }
}

TEST(DrawingState, FontCallsSetThePageFont)
{
    PrinterFile printers(ProofPrinters()); // a page font at 600 dpi
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    prev.FontName(u"IPAMincho");
    prev.FontHeight(50);
    prev.FontColor(clRed);
    prev.FontStyle(TFontStyles{fsBold, fsUnderline});
    prev.FontCharset(ANSI_CHARSET);
    // A reference to the page's own font, so the later FontAssign calls show through it as well.
    // It is read only while the document is still open.
    TFont& font = prev.Canvas()->Font();
    EXPECT_EQ(font.Name(), u"IPAMincho");
    EXPECT_EQ(font.Height(), 50);
    EXPECT_EQ(font.Color(), clRed);
    EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(font.Charset(), ANSI_CHARSET);

    // A font made for the screen lends its height number, taken as paper units.
    TFont screen;
    screen.SetName(u"IPAPGothic");
    screen.SetHeight(-16);
    screen.SetStyle(TFontStyles{fsItalic});
    screen.SetColor(clBlue);
    // The next check means something only if the resolutions differ; with equal ones, a height
    // rescaled between them would also stay -16.
    ASSERT_NE(screen.PixelsPerInch(), font.PixelsPerInch());
    prev.FontAssign(&screen);
    EXPECT_EQ(font.Name(), u"IPAPGothic");
    EXPECT_EQ(font.Height(), -16);
    EXPECT_EQ(font.Style(), TFontStyles{fsItalic});
    EXPECT_EQ(font.Color(), clBlue);
    // A null font is accepted and changes nothing, so the name from the previous assignment
    // remains.
    prev.FontAssign(nullptr);
    EXPECT_EQ(font.Name(), u"IPAPGothic");
    prev.EndDoc();
}

TEST(DrawingState, DashedAndDottedPensOneUnitWideBecomeHairlines)
{
    // Each case starts from a pen of the given style and width and then makes one call, LineStyle
    // or LineWidth. Only the field for that call matters: valueWidth is ignored when setStyle is
    // true.
    struct Case {
        const char* what;
        TPenStyle style;
        Integer width;
        bool setStyle; // else set the width
        TPenStyle value;
        Integer valueWidth;
        Integer wantWidth;
    };
    // Only psDot and psDash at width 1 turn into width 0, which GDI draws one device pixel wide.
    // Dash-dot styles and wider pens keep their width, and the result is the same whether the
    // style or the width was set last.
    const Case cases[] = {
        {"LineWidth(1) on a dotted pen", psDot, 3, false, psDot, 1, 0},
        {"LineWidth(1) on a dashed pen", psDash, 3, false, psDash, 1, 0},
        {"LineWidth(2) on a dotted pen", psDot, 3, false, psDot, 2, 2},
        {"LineWidth(1) on a dash-dot pen", psDashDot, 3, false, psDashDot, 1, 1},
        {"LineWidth(1) on a solid pen", psSolid, 3, false, psSolid, 1, 1},
        {"LineStyle(psDash) at width 1", psSolid, 1, true, psDash, 0, 0},
        {"LineStyle(psDot) at width 1", psSolid, 1, true, psDot, 0, 0},
        {"LineStyle(psDash) at width 3", psSolid, 3, true, psDash, 0, 3},
        {"LineStyle(psDashDot) at width 1", psSolid, 1, true, psDashDot, 0, 1},
        {"LineStyle(psDashDotDot) at width 1", psSolid, 1, true, psDashDotDot, 0, 1},
    };
    for (const Case& c : cases) {
        // A new document for each case keeps one case's pen from reaching the next.
        TqvPrev prev(nullptr);
        prev.BeginDoc();
        TPen& pen = prev.Canvas()->Pen();
        pen.SetWidth(c.width);
        pen.SetStyle(c.style);
        if (c.setStyle)
            prev.LineStyle(c.value);
        else
            prev.LineWidth(c.valueWidth);
        EXPECT_EQ(pen.Width(), c.wantWidth) << c.what;
        EXPECT_EQ(pen.Style(), c.value) << c.what;
        prev.EndDoc();
    }
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    prev.PenColor(clRed);
    // PenColor and LineColor set the same pen, so the later green replaces the red.
    prev.LineColor(clGreen);
    prev.PenWidth(4);
    prev.PenStyle(psInsideFrame);
    EXPECT_EQ(prev.Canvas()->Pen().Color(), clGreen);
    EXPECT_EQ(prev.Canvas()->Pen().Width(), 4);
    EXPECT_EQ(prev.Canvas()->Pen().Style(), psInsideFrame);
    prev.BrushColor(clYellow); // the colour only: the page's clear brush stays clear
    EXPECT_EQ(prev.Canvas()->Brush().Color(), clYellow);
    EXPECT_EQ(prev.Canvas()->Brush().Style(), bsClear);
    // Unlike the colour call before it, this one does take the brush out of its clear state.
    prev.BrushStyle(bsCross);
    EXPECT_EQ(prev.Canvas()->Brush().Style(), bsCross);
    prev.EndDoc();
}

// Every call of the drawing interface, as an application makes them.
void DrawEverything(TqvPrev& p)
{
    // A default font, there only to give FontAssign something to copy from.
    TFont font;
    p.FontSize(12);
    p.FontHeight(40);
    p.FontName(u"IPAGothic");
    p.FontColor(clRed);
    p.FontStyle(TFontStyles{fsBold});
    p.FontCharset(SHIFTJIS_CHARSET);
    p.FontAssign(&font);
    p.PenColor(clBlue);
    p.LineColor(clBlue);
    p.PenStyle(psDash);
    p.LineStyle(psDot);
    p.PenWidth(1);
    p.LineWidth(2);
    p.BrushColor(clYellow);
    p.BrushStyle(bsSolid);
    p.MoveTo(1, 2);
    p.LineTo(3, 4);
    p.Line(1, 2, 3, 4);
    p.Rectangle(1, 2, 3, 4);
    p.FillRect(1, 2, 3, 4);
    p.RectLine(1, 2, 3, 4);
    p.FrameRect(1, 2, 3, 4);
    p.Circle(10, 10, 5);
    p.Ellipse(10, 10, 5, 7);
    p.TextOut(1, 2, u"a");
    p.TextOutLT(1, 2, u"a");
    p.TextOutCT(1, 2, u"a");
    p.TextOutRT(1, 2, u"a");
    p.TextOutLC(1, 2, u"a");
    p.TextOutCC(1, 2, u"a");
    p.TextOutRC(1, 2, u"a");
    p.TextOutLB(1, 2, u"a");
    p.TextOutCB(1, 2, u"a");
    p.TextOutRB(1, 2, u"a");
    p.TextRectLT(1, 2, 3, 4, u"a");
    p.TextRectCT(1, 2, 3, 4, u"a");
    p.TextRectRT(1, 2, 3, 4, u"a");
    p.TextRectLC(1, 2, 3, 4, u"a");
    p.TextRectCC(1, 2, 3, 4, u"a");
    p.TextRectRC(1, 2, 3, 4, u"a");
    p.TextRectLB(1, 2, 3, 4, u"a");
    p.TextRectCB(1, 2, 3, 4, u"a");
    p.TextRectRB(1, 2, 3, 4, u"a");
}

TEST(DrawingState, WithoutAPageCanvasEveryCallDoesNothing)
{
    TqvPrev prev(nullptr);
    // With no canvas open, each call has to return without touching one; a call that fails to
    // check for this would crash the test here or after EndDoc.
    DrawEverything(prev); // before any document
    prev.BeginDoc();
    prev.EndDoc();
    DrawEverything(prev); // after it
    EXPECT_EQ(prev.Canvas(), nullptr);

    // A static document: outside its drawing procedure there is no page canvas either, and
    // every call inside it reaches the page.
    std::size_t drawn = 0;
    // Assigning the procedure does not run it; GetMetaImage does, with the page canvas open for
    // that time only.
    prev.SetProcName([&] { DrawEverything(prev); });
    prev.SetPageCount(1);
    TMetafile* image = prev.GetMetaImage(1);
    ASSERT_NE(image, nullptr);
    drawn = platform::DescribeRecords(*image).size();
    DrawEverything(prev);
    EXPECT_EQ(prev.Canvas(), nullptr);
    // The page is drawn afresh by this call, so an equal record count shows that the calls made
    // outside the procedure left nothing behind.
    EXPECT_EQ(platform::DescribeRecords(*prev.GetMetaImage(1)).size(), drawn);
    // The lower bound keeps the comparison above from passing on two pages where the calls drew
    // nothing.
    EXPECT_GT(drawn, 40u);
}

} // namespace
