// SPDX-License-Identifier: MIT
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

bool Near(TColor a, TColor b)
{
    const COLORREF x = ColorToRGB(a), y = ColorToRGB(b);
    return std::abs(GetRValue(x) - GetRValue(y)) < 24 && std::abs(GetGValue(x) - GetGValue(y)) < 24 &&
           std::abs(GetBValue(x) - GetBValue(y)) < 24;
}

TEST(JPEGImage, CompressesABitmapAndDecodesItBack)
{
    TBitmap source(16, 8);
    source.Canvas().Brush().SetColor(clBlue);
    source.Canvas().FillRect(TRect{0, 0, 8, 8});
    TJPEGImage jpeg;
    jpeg.Assign(&source);
    EXPECT_EQ(jpeg.Width(), 16);
    EXPECT_EQ(jpeg.Height(), 8);

    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    stream.SetPosition(0);
    TJPEGImage loaded;
    loaded.LoadFromStream(stream);
    loaded.DIBNeeded();
    TBitmap decoded;
    decoded.Assign(&loaded);
    EXPECT_EQ(decoded.Width(), 16);
    EXPECT_EQ(decoded.PixelFormat(), pf24bit);
    EXPECT_TRUE(Near(decoded.Canvas().Pixel(2, 4), clBlue));
    EXPECT_TRUE(Near(decoded.Canvas().Pixel(13, 4), clWhite));

    // Drawn on a page like any graphic.
    TMetafile page;
    page.SetMMWidth(2540);
    page.SetMMHeight(2540);
    {
        TMetafileCanvas canvas(page, nullptr);
        canvas.StretchDraw(TRect{0, 0, 96, 48}, &loaded);
    }
    const QImage shown = platform::RenderMetafile(page, QSize(96, 96));
    EXPECT_TRUE(Near(TColor(RGB(Byte(qRed(shown.pixel(10, 20))), Byte(qGreen(shown.pixel(10, 20))),
                                Byte(qBlue(shown.pixel(10, 20))))),
                     clBlue));
}

TEST(JPEGImage, RejectsDataThatIsNotJpegAndKeepsItsImage)
{
    TBitmap source(4, 4);
    TJPEGImage jpeg;
    jpeg.Assign(&source);
    for (const char* data : {"", "not a jpeg at all", "\xFF\xD8\xFF\xE0 truncated"}) {
        TMemoryStream junk;
        junk.WriteBuffer(data, Int64(std::strlen(data)));
        junk.SetPosition(0);
        EXPECT_THROW(jpeg.LoadFromStream(junk), EInvalidGraphic) << data;
        EXPECT_EQ(jpeg.Width(), 4);
    }
    EXPECT_THROW(jpeg.SetWidth(10), EInvalidGraphic);
}

} // namespace
