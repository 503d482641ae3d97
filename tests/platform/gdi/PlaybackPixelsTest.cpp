// SPDX-License-Identifier: MIT
// The pixels of played pages stay as they were: a page of shapes and filled and framed
// rectangles with every pen width, pen style, brush kind and background mode the renderer
// tells apart is played at three sizes and compared pixel for pixel with the images it gave
// when this test was made. Speed work on the renderer (fewer painter calls, state set once)
// must leave these images unchanged.
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsQt_p.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

constexpr int kPageWidth = 21000; // A4 in 0.1 mm
constexpr int kPageHeight = 29700;

void DrawShapes(TMetafile& page)
{
    page.SetMMWidth(kPageWidth);
    page.SetMMHeight(kPageHeight);
    TMetafileCanvas canvas(page, nullptr);
    HDC dc = canvas.Handle();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2100, 2970, nullptr);
    SetViewportExtEx(dc, page.Width(), page.Height(), nullptr);
    unsigned seed = 2718;
    auto next = [&](int limit) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(limit));
    };
    const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psClear, psInsideFrame};
    const TBrushStyle brushes[] = {bsSolid, bsClear, bsSolid, bsCross, bsFDiagonal};
    for (int i = 0; i < 400; ++i) {
        if (i % 7 == 0) {
            canvas.Pen().SetWidth(next(5));
            canvas.Pen().SetStyle(styles[next(6)]);
            canvas.Pen().SetColor(TColor(RGB(Byte(next(256)), Byte(next(256)), Byte(next(256)))));
            SetBkMode(dc, next(2) ? OPAQUE : TRANSPARENT);
            SetBkColor(dc, RGB(Byte(next(256)), Byte(next(256)), Byte(next(256))));
        }
        if (i % 5 == 0) {
            canvas.Brush().SetColor(TColor(RGB(Byte(next(256)), Byte(next(256)), Byte(next(256)))));
            canvas.Brush().SetStyle(brushes[next(5)]);
        }
        const int x = next(2000), y = next(2900);
        // Small boxes as well as large ones: the smallest ellipses and rectangles are where
        // outline and fill meet.
        const int w = i % 4 == 0 ? 1 + next(12) : 10 + next(300);
        const int h = i % 4 == 0 ? 1 + next(12) : 10 + next(300);
        switch (i % 5) {
        case 0:
            canvas.Ellipse(x, y, x + w, y + h);
            break;
        case 1:
            canvas.Rectangle(x, y, x + w, y + h);
            break;
        case 2:
        case 3: {
            // FillRect and FrameRect with a brush of their own: solid or hatched.
            const COLORREF color = RGB(Byte(next(256)), Byte(next(256)), Byte(next(256)));
            HBRUSH brush = next(3) ? CreateSolidBrush(color) : CreateHatchBrush(next(6), color);
            const RECT box{x, y, x + w, y + h};
            if (i % 5 == 2)
                FillRect(dc, &box, brush);
            else
                FrameRect(dc, &box, brush);
            DeleteObject(brush);
            break;
        }
        default:
            canvas.MoveTo(x, y);
            canvas.LineTo(x + w - 150, y + h - 150);
            break;
        }
    }
}

QImage Play(const TMetafile& page, int width, int height)
{
    QImage raster(width, height, QImage::Format_RGB32);
    raster.fill(Qt::white);
    QPainter painter(&raster);
    platform::PlayMetafile(painter, page, QRectF(0, 0, width, height));
    painter.end();
    return raster;
}

TEST(PlaybackPixels, ShapesPageIsUnchangedAtEverySize)
{
    TMetafile page;
    DrawShapes(page);
    const QString dir = QStringLiteral(QVPREV_SOURCE_DIR "/tests/platform/gdi/data/playback/");
    for (const QSize size : {QSize(397, 561), QSize(794, 1123), QSize(1588, 2246)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage actual = Play(page, size.width(), size.height());
        const QString name = QStringLiteral("shapes-%1.png").arg(size.width());
        if (qEnvironmentVariableIsSet("QVPREV_WRITE_PIXEL_FIXTURES")) {
            ASSERT_TRUE(actual.save(dir + name));
            continue;
        }
        const QImage expected(dir + name);
        ASSERT_FALSE(expected.isNull()) << name.toStdString();
        const QImage want = expected.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(want.size(), actual.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < want.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(want.constScanLine(y));
            for (int x = 0; x < want.width(); ++x) {
                if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF)) {
                    if (differing++ == 0)
                        first = QPoint(x, y);
                }
            }
        }
        if (differing)
            actual.save(QStringLiteral(QVPREV_BINARY_DIR "/") + name);
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y()
                                << "; the image is in the build folder";
    }
}

} // namespace
