// SPDX-License-Identifier: MIT
#include "RasterFixture.h"

#include "platform/gdi/DeviceContext_p.h"
#include "platform/gdi/PageImage_p.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/rtl/Streams.h"
#include "support/PdfTools.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::RecordInfo;

// A stand-in for a 600-dpi printer as a reference device: only its caps matter.
class Reference600 {
public:
    Reference600() : image_(1, 1, QImage::Format_RGB32), painter_(&image_)
    {
        platform::DeviceCaps caps;
        caps.technology = DT_RASPRINTER;
        caps.dpiX = caps.dpiY = 600;
        caps.physicalWidth = 4960;
        caps.physicalHeight = 7016;
        caps.width = 4800;
        caps.height = 6800;
        caps.offsetX = 80;
        caps.offsetY = 100;
        dc_ = platform::CreatePainterDC(painter_, caps);
    }
    ~Reference600() { DeleteDC(dc_); }
    HDC dc() const { return dc_; }

private:
    QImage image_;
    QPainter painter_;
    HDC dc_;
};

bool Holds(const std::vector<RecordInfo>& records, const RecordInfo& wanted)
{
    return std::find(records.begin(), records.end(), wanted) != records.end();
}

// An A4 page (2099 x 2970 tenths of a millimetre) recorded the way the preview engine does.
void RecordPage(TMetafile& page, HDC reference, const std::function<void(TCanvas&)>& draw)
{
    page.SetMMWidth(20990);
    page.SetMMHeight(29700);
    // An empty recording first, so that the image takes the reference device's resolution.
    std::make_unique<TMetafileCanvas>(page, reference).reset();
    TMetafileCanvas canvas(page, reference);
    HDC dc = canvas.Handle();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2099, 2970, nullptr);
    SetViewportExtEx(dc, page.Width(), page.Height(), nullptr);
    draw(canvas);
}

TEST(MetafileCanvas, RecordsAPageInPaperUnitsOnAPrinterReference)
{
    Reference600 printer;
    TMetafile page;
    RecordPage(page, printer.dc(), [](TCanvas& c) {
        EXPECT_EQ(GetDeviceCaps(c.Handle(), LOGPIXELSX), 600);
        c.Pen().SetWidth(0);
        c.MoveTo(10, 20);
        c.LineTo(100, 20);
    });
    EXPECT_FALSE(page.Empty());
    EXPECT_EQ(page.Width(), 4958); // 210 mm at 600 dpi
    EXPECT_EQ(page.Height(), 7016);
    EXPECT_EQ(page.MMWidth(), 20990);
    const auto records = platform::DescribeRecords(page);
    EXPECT_TRUE(Holds(records, {"MoveToEx", {10, 20}, {}}));
    EXPECT_TRUE(Holds(records, {"LineTo", {100, 20}, {}}));
    EXPECT_TRUE(Holds(records, {"SelectPen", {PS_SOLID, 0, 0}, {}}));

    // Shown at 210 x 297 pixels: one pixel per millimetre, a hairline at y = 2 from x = 1.
    const QImage shown = platform::RenderMetafile(page, QSize(210, 297));
    EXPECT_EQ(shown.pixel(1, 2), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(9, 2), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(10, 2), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(5, 3), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(5, 1), qRgb(255, 255, 255));
}

TEST(MetafileCanvas, CopyingSharesTheRecordsWhateverTheirNumber)
{
    for (int calls : {10, 10000}) {
        TMetafile page;
        RecordPage(page, nullptr, [&](TCanvas& c) {
            for (int i = 0; i < calls; ++i)
                c.LineTo(i, i);
        });
        TMetafile copy;
        copy.Assign(&page);
        EXPECT_EQ(copy.Handle()->content.records, page.Handle()->content.records);
        EXPECT_EQ(copy.Width(), page.Width());
        page.Clear(); // the copy keeps its content
        EXPECT_TRUE(page.Empty());
        // The pen, brush and font selection with the background and text colour they set, the
        // mapping, then the lines.
        EXPECT_EQ(platform::DescribeRecords(copy).size(), std::size_t(calls) + 9);
    }
}

TEST(MetafileCanvas, AnewRecordingReplacesTheContent)
{
    TMetafile page;
    RecordPage(page, nullptr, [](TCanvas& c) { c.Rectangle(0, 0, 10, 10); });
    RecordPage(page, nullptr, [](TCanvas& c) { c.Ellipse(0, 0, 10, 10); });
    const auto records = platform::DescribeRecords(page);
    EXPECT_TRUE(Holds(records, {"Ellipse", {0, 0, 10, 10}, {}}));
    EXPECT_FALSE(Holds(records, {"Rectangle", {0, 0, 10, 10}, {}}));
}

TEST(MetafileCanvas, AnAbandonedCanvasDiscardsItsRecording)
{
    auto page = std::make_unique<TMetafile>();
    auto canvas = std::make_unique<TMetafileCanvas>(*page, nullptr);
    canvas->Rectangle(0, 0, 10, 10);
    page.reset();   // the image goes first...
    canvas.reset(); // ...and its canvas then has nowhere to put the recording

    TMetafile kept;
    RecordPage(kept, nullptr, [](TCanvas& c) { c.LineTo(5, 5); });
    {
        TMetafileCanvas opened(kept, nullptr);
        TMetafile other;
        other.Assign(&kept); // copies taken while a canvas is open see the finished page
        EXPECT_TRUE(Holds(platform::DescribeRecords(other), {"LineTo", {5, 5}, {}}));
    }
    EXPECT_FALSE(Holds(platform::DescribeRecords(kept), {"LineTo", {5, 5}, {}}));
}

TEST(Metafile, StretchDrawIntoAReversedRectangleTurnsThePage)
{
    TMetafile page;
    page.SetMMWidth(2000);
    page.SetMMHeight(1000);
    {
        TMetafileCanvas canvas(page, nullptr);
        canvas.Brush().SetColor(clBlack);
        canvas.FillRect(TRect{0, 0, page.Width() / 4, page.Height() / 2}); // top-left corner
    }
    TBitmap target(40, 20);
    target.Canvas().StretchDraw(TRect{40, 20, 0, 0}, &page);
    EXPECT_EQ(target.Canvas().Pixel(39, 19), clBlack); // now bottom-right
    EXPECT_EQ(target.Canvas().Pixel(30, 10), clBlack);
    EXPECT_EQ(target.Canvas().Pixel(29, 9), clWhite);
    EXPECT_EQ(target.Canvas().Pixel(0, 0), clWhite);
}

TEST(Metafile, RendersToAPdfPageOfItsPaperWithWhatWasDrawnInPlace)
{
    TMetafile page;
    // 10 to 100 mm across, 10 to 50 mm down an A4 page.
    RecordPage(page, nullptr, [](TCanvas& c) { c.Rectangle(100, 100, 1000, 500); });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(platform::RenderMetafileToPdf(page, 300));
    }
    EXPECT_EQ(qvtest::PdfPages(path.toStdString()), 1);
    const QSizeF points = qvtest::PdfPageSize(path.toStdString());
    EXPECT_NEAR(points.width(), 210 / 25.4 * 72, 1);
    EXPECT_NEAR(points.height(), 297 / 25.4 * 72, 1);

    // At 127 dpi a millimetre is 5 pixels: the outline runs from 50 to 500 across and from 50
    // to 250 down, with white inside and around it.
    const QImage shown = qvtest::RenderPdfPage(path.toStdString(), 1, 127);
    ASSERT_FALSE(shown.isNull());
    QRect dark;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < 128)
                dark |= QRect(x, y, 1, 1);
    EXPECT_NEAR(dark.left(), 50, 2);
    EXPECT_NEAR(dark.right(), 500, 2);
    EXPECT_NEAR(dark.top(), 50, 2);
    EXPECT_NEAR(dark.bottom(), 250, 2);
    // Within 2 pixels of the point.
    auto darkNear = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (qGray(shown.pixel(x + dx, y + dy)) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(darkNear(50, 150));  // the left side
    EXPECT_TRUE(darkNear(275, 250)); // the bottom
    EXPECT_FALSE(darkNear(275, 150));
    EXPECT_FALSE(darkNear(600, 150));
}

TEST(Canvas, BrushColourMakesAClearBrushSolidAndSetsTheBackground)
{
    TBitmap bitmap(30, 3);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetStyle(bsClear);
    canvas.Brush().SetColor(clRed);
    EXPECT_EQ(canvas.Brush().Style(), bsSolid);
    canvas.Pen().SetStyle(psDot);
    canvas.Pen().SetWidth(0);
    canvas.MoveTo(0, 1);
    canvas.LineTo(9, 1); // the dots' gaps take the solid brush's colour
    EXPECT_EQ(canvas.Pixel(3, 1), clRed);
    canvas.Brush().SetStyle(bsClear);
    canvas.MoveTo(0, 2);
    canvas.LineTo(9, 2); // a clear brush leaves them
    EXPECT_EQ(canvas.Pixel(3, 2), clWhite);
    EXPECT_EQ(canvas.PenPos(), (TPoint{9, 2}));
}

TEST(Canvas, APlainCanvasHoldsAttributesButCannotDraw)
{
    TCanvas plain;
    plain.Pen().SetColor(clRed);
    plain.SetCopyMode(0x00660046);
    plain.SetTextFlags(4);
    TBitmap bitmap(4, 4);
    bitmap.Canvas().Assign(&plain);
    EXPECT_EQ(bitmap.Canvas().Pen().Color(), clRed);
    EXPECT_EQ(bitmap.Canvas().CopyMode(), 0x00660046);
    EXPECT_EQ(bitmap.Canvas().TextFlags(), 4);
    EXPECT_THROW(plain.LineTo(1, 1), EInvalidOperation);
}

TEST(Bitmap, ResizingKeepsThePixelsAndItsFormForStretchDIBits)
{
    TBitmap bitmap(2, 2);
    bitmap.Canvas().SetPixel(0, 0, clRed);
    bitmap.Canvas().SetPixel(1, 1, clBlue);
    bitmap.SetSize(3, 2);
    EXPECT_EQ(bitmap.Canvas().Pixel(0, 0), clRed);
    EXPECT_EQ(bitmap.Canvas().Pixel(2, 0), clWhite);
    for (TPixelFormat format : {pf24bit, pf32bit, pf8bit, pfDevice}) {
        bitmap.SetPixelFormat(format);
        const TDIB dib = bitmap.GetDIB();
        Raster raster(6, 4);
        const BITMAPINFO* info = dib.BitmapInfo();
        EXPECT_EQ(StretchDIBits(raster.dc(), 0, 0, 6, 4, 0, 0, info->bmiHeader.biWidth,
                                info->bmiHeader.biHeight, dib.Bits.data(), info, DIB_RGB_COLORS, SRCCOPY),
                  2);
        EXPECT_EQ(raster.Row(0), "RR....") << format;
        EXPECT_EQ(raster.Row(3), "..BB..") << format;
    }
}

TEST(Bitmap, BmpStreamsRoundTripAndBadDataIsRejected)
{
    TBitmap bitmap(3, 2);
    bitmap.Canvas().SetPixel(2, 1, clGreen);
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    stream.SetPosition(0);
    TBitmap loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.Width(), 3);
    EXPECT_EQ(loaded.Canvas().Pixel(2, 1), clGreen);

    TMemoryStream junk;
    junk.WriteBuffer("BM\x10\0\0\0garbage", 13);
    junk.SetPosition(0);
    EXPECT_THROW(loaded.LoadFromStream(junk), EInvalidGraphic);
    EXPECT_EQ(loaded.Width(), 3); // unchanged
}

TEST(Bitmap, DrawnOntoAPageAndPlayedBack)
{
    TBitmap picture(2, 1);
    picture.Canvas().SetPixel(0, 0, clBlack);
    TMetafile page;
    page.SetMMWidth(2540);
    page.SetMMHeight(2540);
    {
        TMetafileCanvas canvas(page, nullptr);
        canvas.StretchDraw(TRect{0, 0, 96, 48}, &picture);
    }
    picture.Canvas().SetPixel(0, 0, clRed); // the page keeps what was drawn
    const QImage shown = platform::RenderMetafile(page, QSize(96, 96));
    EXPECT_EQ(shown.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(60, 10), qRgb(255, 255, 255));
}

} // namespace
