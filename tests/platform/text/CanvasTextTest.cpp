// SPDX-License-Identifier: MIT
// TCanvas's text calls on a bitmap: font, font colour and brush background, the pen
// position after TextOut, TextRect's clip and fill, and the extents.
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/graphics/Metafile.h"
#include "platform/text/GdiText.h"
#include "platform/text/TextDcFixture.h"

#include <gtest/gtest.h>

namespace {

// A recorded TextOut measures its run once, from the advances it records; the pen and the
// current position end where painting the same text leaves them, clusters included.
TEST(CanvasText, RecordedTextMovesThePenAsPaintedTextDoes)
{
    const String texts[] = {u"Mag", u"e\u0301A", u"\U0002000Bx", u""};
    for (const String& text : texts) {
        TBitmap bitmap(400, 200);
        TMetafile page;
        page.SetWidth(400);
        page.SetHeight(200);
        TMetafileCanvas recording(page, nullptr);
        for (TCanvas* canvas : {&bitmap.Canvas(), static_cast<TCanvas*>(&recording)}) {
            canvas->Font().SetName(u"Arial");
            canvas->Font().SetHeight(-40);
        }
        const Integer extent = bitmap.Canvas().TextWidth(text);
        EXPECT_EQ(recording.TextWidth(text), extent);
        bitmap.Canvas().TextOut(20, 30, text);
        recording.TextOut(20, 30, text);
        EXPECT_EQ(bitmap.Canvas().PenPos(), (TPoint{20 + extent, 30}));
        EXPECT_EQ(recording.PenPos(), bitmap.Canvas().PenPos());

        for (TCanvas* canvas : {&bitmap.Canvas(), static_cast<TCanvas*>(&recording)}) {
            SetTextAlign(canvas->Handle(), TA_UPDATECP);
            MoveToEx(canvas->Handle(), 100, 50, nullptr);
            TextOutW(canvas->Handle(), 0, 0, text.data(), int(text.size()));
        }
        POINT painted, recorded;
        GetCurrentPositionEx(bitmap.Canvas().Handle(), &painted);
        GetCurrentPositionEx(recording.Handle(), &recorded);
        EXPECT_EQ(painted.X, 100 + extent);
        EXPECT_EQ(recorded.X, painted.X);
        EXPECT_EQ(recorded.Y, painted.Y);
    }
}

TEST(CanvasText, TextOutUsesFontColourAndBrushAndMovesThePen)
{
    TBitmap bitmap(400, 200);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, 400, 200});
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetHeight(-40);
    canvas.Font().SetColor(clRed);
    canvas.Brush().SetColor(clYellow); // solid: the text's cell is filled
    const TSize extent = canvas.TextExtent(u"Mag");
    canvas.TextOut(20, 30, u"Mag");
    EXPECT_EQ(canvas.PenPos(), (TPoint{20 + extent.cx, 30}));
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(20, 120, u"Mag");

    const QImage image = platform::BitmapToImage(bitmap);
    EXPECT_EQ(image.pixel(21, 31), qRgb(255, 255, 0));
    EXPECT_EQ(image.pixel(20 + extent.cx - 1, 30 + extent.cy - 1), qRgb(255, 255, 0));
    EXPECT_EQ(image.pixel(21, 121), qRgb(255, 255, 255)); // clear brush: no background
    int red = 0;
    for (int y = 120; y < 120 + extent.cy; ++y)
        for (int x = 20; x < 20 + extent.cx; ++x)
            red += image.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 50);
    EXPECT_TRUE(QRect(20, 120, extent.cx, extent.cy)
                    .adjusted(-1, -1, 1, 1)
                    .contains(Ink(image, QRect(0, 100, 400, 100))));

    // The extent calls agree with the DC's.
    SIZE direct;
    GetTextExtentPoint32W(canvas.Handle(), u"Mag", 3, &direct);
    EXPECT_EQ(extent, direct);
    EXPECT_EQ(canvas.TextWidth(u"Mag"), direct.cx);
    EXPECT_EQ(canvas.TextHeight(u"Mag"), direct.cy);
}

TEST(CanvasText, TextRectClipsAndFillsTheRectangle)
{
    TBitmap bitmap(400, 100);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, 400, 100});
    canvas.Font().SetName(u"ＭＳ ゴシック");
    canvas.Font().SetHeight(-40);
    canvas.Brush().SetColor(clAqua);
    const TRect box{100, 20, 200, 80};
    canvas.TextRect(box, 60, 30, u"はみ出す文字列");
    const QImage image = platform::BitmapToImage(bitmap);
    EXPECT_EQ(image.pixel(101, 21), qRgb(0, 255, 255)); // the rectangle is filled
    EXPECT_EQ(image.pixel(198, 78), qRgb(0, 255, 255));
    EXPECT_TRUE(QRect(100, 20, 100, 60).contains(Ink(image))); // and the text clipped to it
    EXPECT_FALSE(Ink(image).isNull());
}

TEST(CanvasText, FontChangesReachTheDc)
{
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetHeight(-20);
    const Integer first = canvas.TextHeight(u"A");
    canvas.Font().SetHeight(-40);
    EXPECT_GT(canvas.TextHeight(u"A"), first);
    TEXTMETRICW tm;
    GetTextMetricsW(canvas.Handle(), &tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 40);
    // An adopted handle is what the DC measures with.
    LOGFONTW lf = canvas.Font().LogFont();
    lf.lfWidth = tm.tmAveCharWidth / 2;
    canvas.Font().SetHandle(CreateFontIndirectW(&lf));
    GetTextMetricsW(canvas.Handle(), &tm);
    EXPECT_EQ(tm.tmAveCharWidth, lf.lfWidth);
}

} // namespace
