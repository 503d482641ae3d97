// SPDX-License-Identifier: MIT
// Dash patterns of hairline pens and hatch spacing keep their size on paper: a page shown at
// any zoom, or drawn on a high-resolution printer, shows the same pattern in inches.
#include "RasterFixture.h"

#include "platform/gdi/DeviceContext_p.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lengths of the runs of equal characters in a row, from its first '#' on.
std::vector<int> Runs(const std::string& row)
{
    std::vector<int> out;
    std::size_t i = row.find('#');
    while (i != std::string::npos && i < row.size()) {
        std::size_t j = i;
        while (j < row.size() && row[j] == row[i])
            ++j;
        out.push_back(int(j - i));
        i = j;
    }
    return out;
}

// The columns of '#' in a row.
std::vector<int> Marks(const std::string& row)
{
    std::vector<int> out;
    for (std::size_t x = 0; x < row.size(); ++x)
        if (row[x] == '#')
            out.push_back(int(x));
    return out;
}

// A 1-inch page on a 96-dpi reference: a dashed hairline along y = 10 and a vertically
// hatched band over y = 40..60, in the page's pixels.
HENHMETAFILE RecordPatterns()
{
    HDC reference = GetDC(nullptr);
    const RECT frame{0, 0, 2540, 2540};
    HDC dc = CreateEnhMetaFileW(reference, nullptr, &frame, nullptr);
    ReleaseDC(nullptr, reference);
    HPEN dash = CreatePen(PS_DASH, 0, RGB(0, 0, 0));
    SelectObject(dc, dash);
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 0, 10, nullptr);
    LineTo(dc, 96, 10);
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 0));
    const RECT band{0, 40, 96, 60};
    ::FillRect(dc, &band, hatch);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(dash);
    DeleteObject(hatch);
    return CloseEnhMetaFile(dc);
}

struct ZoomCase {
    int pixelsPerInch;
    std::vector<int> dashes; // dash, gap, dash...
    std::vector<int> hatch;  // the first hatch columns
};

class PatternAtZoom : public testing::TestWithParam<ZoomCase> {};

TEST_P(PatternAtZoom, KeepsItsSizeInInches)
{
    const ZoomCase& c = GetParam();
    HENHMETAFILE page = RecordPatterns();
    const int side = c.pixelsPerInch;
    Raster raster(side, side);
    const RECT target{0, 0, side, side};
    PlayEnhMetaFile(raster.dc(), page, &target);
    const int scale = side / 96;
    std::vector<int> dashes = Runs(raster.Row(10 * scale));
    dashes.resize(c.dashes.size());
    EXPECT_EQ(dashes, c.dashes);
    std::vector<int> hatch = Marks(raster.Row(50 * scale));
    hatch.resize(c.hatch.size());
    EXPECT_EQ(hatch, c.hatch);
    DeleteEnhMetaFile(page);
}

INSTANTIATE_TEST_SUITE_P(Gdi, PatternAtZoom,
                         testing::Values(ZoomCase{96, {18, 6, 18, 6}, {0, 8, 16, 24}},
                                         ZoomCase{192, {36, 12, 36, 12}, {0, 16, 32, 48}},
                                         ZoomCase{384, {72, 24, 72, 24}, {0, 32, 64, 96}}));

TEST(PatternOnPaper, APrinterDrawsTheScreensPatternAtItsResolution)
{
    // A 600-dpi printer page of 1 x 1 inch with no unprintable margin.
    QImage paper(600, 600, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    platform::DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.dpiX = caps.dpiY = 600;
    caps.width = caps.height = caps.physicalWidth = caps.physicalHeight = 600;
    HDC dc = platform::CreatePainterDC(painter, caps);
    HPEN dot = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
    SelectObject(dc, dot);
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 0, 100, nullptr);
    LineTo(dc, 600, 100);
    HBRUSH cross = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
    const RECT band{0, 300, 600, 400};
    ::FillRect(dc, &band, cross);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteDC(dc);
    painter.end();
    DeleteObject(dot);
    DeleteObject(cross);

    auto row = [&](int y) {
        std::string out;
        for (int x = 0; x < paper.width(); ++x)
            out += paper.pixel(x, y) == qRgb(0, 0, 0) ? '#' : '.';
        return out;
    };
    // Dots of 3/96 inch: 18.75 pixels on, 18.75 off.
    const std::vector<int> dots = Runs(row(100));
    ASSERT_GE(dots.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(dots[std::size_t(i)], 18.75, 1) << i;
    // Hatch lines 8/96 inch apart (50 pixels), one pixel wide, across and down.
    const std::vector<int> columns = Marks(row(325));
    EXPECT_EQ(std::vector<int>(columns.begin(), columns.begin() + 4), (std::vector<int>{0, 50, 100, 150}));
    EXPECT_EQ(row(350), std::string(600, '#'));
    EXPECT_EQ(Marks(row(351)).size(), 12u);
}

} // namespace
