// SPDX-License-Identifier: MIT
#include "RasterFixture.h"

#include "platform/gdi/PageImage_p.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::RecordInfo;

// A 1 x 1 inch page recorded in 0.1 mm units (254 x 254) on a 96-dpi reference: a black
// square over its top-left quarter and a line along its top.
HENHMETAFILE RecordQuarterPage()
{
    HDC reference = GetDC(nullptr);
    const RECT frame{0, 0, 2540, 2540};
    HDC dc = CreateEnhMetaFileW(reference, nullptr, &frame, nullptr);
    ReleaseDC(nullptr, reference);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 254, 254, nullptr);
    SetViewportExtEx(dc, 96, 96, nullptr);
    const RECT quarter{0, 0, 127, 127};
    ::FillRect(dc, &quarter, GetStockObject(BLACK_BRUSH));
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 100, 20);
    return CloseEnhMetaFile(dc);
}

std::vector<RecordInfo> Records(HENHMETAFILE image)
{
    return platform::DescribeRecords(*image->content.records);
}

TEST(PageImage, RecordsEveryCallWithItsArguments)
{
    HENHMETAFILE image = RecordQuarterPage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->content.Width(), 96);
    EXPECT_EQ(image->content.Height(), 96);
    const std::vector<RecordInfo> expected{
        {"SetMapMode", {MM_ANISOTROPIC}, {}}, {"SetWindowExtEx", {254, 254}, {}},
        {"SetViewportExtEx", {96, 96}, {}},   {"FillRect", {0, 0, 127, 127, BS_SOLID, 0, 0}, {}},
        {"MoveToEx", {10, 20}, {}},           {"LineTo", {100, 20}, {}},
    };
    EXPECT_EQ(Records(image), expected);
    DeleteEnhMetaFile(image);
}

TEST(PageImage, RecordingDcReportsTheReferenceDevice)
{
    HDC reference = GetDC(nullptr);
    HDC dc = CreateEnhMetaFileW(reference, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(reference, LOGPIXELSX));
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(reference, HORZRES));
    HENHMETAFILE image = CloseEnhMetaFile(dc);
    // Without a frame the image is as large as the reference device.
    EXPECT_EQ(image->content.Width(), GetDeviceCaps(reference, HORZRES));
    ReleaseDC(nullptr, reference);
    DeleteEnhMetaFile(image);
    EXPECT_EQ(CreateEnhMetaFileW(nullptr, u"page.emf", nullptr, nullptr), nullptr);
}

struct PlayCase {
    const char* name;
    RECT target;
    int blackX; // the quarter lands with its corner pixel here
    int blackY;
};

class Playback : public testing::TestWithParam<PlayCase> {};

TEST_P(Playback, ScalesTheFrameIntoTheRectangle)
{
    const PlayCase& c = GetParam();
    HENHMETAFILE original = RecordQuarterPage();
    HENHMETAFILE copy = CopyEnhMetaFileW(original, nullptr);
    DeleteEnhMetaFile(original); // the copy holds the records on its own
    Raster raster(20, 20);
    ASSERT_TRUE(PlayEnhMetaFile(raster.dc(), copy, &c.target));
    // The black quarter covers a 10 x 10 block, at the corner the rectangle puts it.
    int black = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            black += raster.PixelAt(x, y) == RGB(0, 0, 0);
    EXPECT_GE(black, 100);
    EXPECT_LE(black, 100 + 9); // plus the line, where it leaves the square
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(raster.PixelAt(c.blackX + (c.blackX ? -x : x), c.blackY + (c.blackY ? -y : y)),
                      RGB(0, 0, 0))
                << x << "," << y;
    DeleteEnhMetaFile(copy);
}

INSTANTIATE_TEST_SUITE_P(Gdi, Playback,
                         testing::Values(PlayCase{"upright", {0, 0, 20, 20}, 0, 0},
                                         PlayCase{"mirrored_x", {20, 0, 0, 20}, 19, 0},
                                         PlayCase{"mirrored_y", {0, 20, 20, 0}, 0, 19},
                                         PlayCase{"turned", {20, 20, 0, 0}, 19, 19}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Playback, LeavesTheTargetStateAsItWas)
{
    HENHMETAFILE image = RecordQuarterPage();
    Raster raster(20, 20);
    HDC dc = raster.dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2, 2, nullptr);
    SetViewportExtEx(dc, 1, 1, nullptr);
    MoveToEx(dc, 3, 4, nullptr);
    HPEN pen = CreatePen(PS_DOT, 0, RGB(255, 0, 0));
    SelectObject(dc, pen);
    const RECT target{0, 0, 40, 40}; // 20 x 20 pixels at half scale
    PlayEnhMetaFile(dc, image, &target);
    EXPECT_EQ(raster.PixelAt(9, 9), RGB(0, 0, 0));
    EXPECT_EQ(raster.PixelAt(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
    POINT at{};
    GetCurrentPositionEx(dc, &at);
    EXPECT_EQ(at, (POINT{3, 4}));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    DeleteEnhMetaFile(image);
}

TEST(Playback, IntoARecordingKeepsOneReferenceToTheSharedImage)
{
    HENHMETAFILE page = RecordQuarterPage();
    HDC reference = GetDC(nullptr);
    const RECT frame{0, 0, 2540, 2540};
    HDC dc = CreateEnhMetaFileW(reference, nullptr, &frame, nullptr);
    ReleaseDC(nullptr, reference);
    const RECT whole{0, 0, 96, 96};
    PlayEnhMetaFile(dc, page, &whole);
    const RECT corner{90, 90, 96, 96};
    ::FillRect(dc, &corner, GetStockObject(BLACK_BRUSH));
    HENHMETAFILE composed = CloseEnhMetaFile(dc);
    const auto records = Records(composed);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (RecordInfo{"PlayEnhMetaFile", {0, 0, 96, 96, 6}, {}}));

    Raster raster(48, 48);
    const RECT target{0, 0, 48, 48};
    PlayEnhMetaFile(raster.dc(), composed, &target);
    EXPECT_EQ(raster.PixelAt(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(raster.PixelAt(30, 30), RGB(255, 255, 255));
    EXPECT_EQ(raster.PixelAt(47, 47), RGB(0, 0, 0));
    DeleteEnhMetaFile(composed);
    DeleteEnhMetaFile(page);
}

TEST(Playback, ClipsRecordedClipsInTheTargetsSpace)
{
    HDC reference = GetDC(nullptr);
    const RECT frame{0, 0, 2540, 2540};
    HDC dc = CreateEnhMetaFileW(reference, nullptr, &frame, nullptr);
    ReleaseDC(nullptr, reference);
    IntersectClipRect(dc, 0, 0, 48, 96); // the left half
    const RECT all{0, 0, 96, 96};
    ::FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
    HENHMETAFILE image = CloseEnhMetaFile(dc);
    Raster raster(20, 20);
    const RECT target{20, 0, 0, 20}; // mirrored: the right half
    PlayEnhMetaFile(raster.dc(), image, &target);
    EXPECT_EQ(raster.Row(5), "..........##########");
    // The playback's clip ended with it.
    ::FillRect(raster.dc(), &target, GetStockObject(GRAY_BRUSH));
    EXPECT_EQ(raster.Row(5), "gggggggggggggggggggg");
    DeleteEnhMetaFile(image);
}

TEST(StretchDIBits, StretchesTwoByTwoToTwentyByTwenty)
{
    // Bottom-up 24-bit rows padded to four bytes: bottom row blue, white; top row red, green.
    const unsigned char bits[] = {
        0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,
    };
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 24;
    Raster raster(22, 22);
    EXPECT_EQ(StretchDIBits(raster.dc(), 1, 1, 20, 20, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 2);
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 22; ++x) {
            char expected = '.';
            if (x >= 1 && x <= 20 && y >= 1 && y <= 20)
                expected = y <= 10 ? (x <= 10 ? 'R' : 'G') : (x <= 10 ? 'B' : '.');
            ASSERT_EQ(Raster::Char(raster.PixelAt(x, y)), expected) << x << "," << y;
        }
    }
}

TEST(StretchDIBits, RejectsHeadersItCannotRead)
{
    const unsigned char bits[16] = {};
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    Raster raster(4, 4);
    for (WORD bitCount : {WORD(0), WORD(3), WORD(64)}) {
        info.bmiHeader.biBitCount = bitCount;
        EXPECT_EQ(StretchDIBits(raster.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY),
                  0);
    }
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = 1; // run-length encoded
    EXPECT_EQ(StretchDIBits(raster.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 0);
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biWidth = 1 << 20;
    info.bmiHeader.biHeight = 1 << 20;
    EXPECT_EQ(StretchDIBits(raster.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(raster.Row(0), "....");
}

TEST(StretchDIBits, IsRecordedWithACopyOfThePixels)
{
    unsigned char bits[4] = {0x00, 0x00, 0xFF, 0x00}; // one red 32-bit pixel
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = 32;
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 1, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    std::memset(bits, 0, sizeof bits); // the caller's buffer may go away
    HENHMETAFILE image = CloseEnhMetaFile(dc);
    EXPECT_EQ(Records(image)[0], (RecordInfo{"StretchDIBits", {0, 0, 4, 4, 0, 0, 1, 1, 1, 1}, {}}));
    Raster raster(4, 4);
    const RECT target{0, 0, image->content.Width(), image->content.Height()};
    PlayEnhMetaFile(raster.dc(), image, &target);
    EXPECT_EQ(raster.Row(3), "RRRR");
    DeleteEnhMetaFile(image);
}

} // namespace
