// SPDX-License-Identifier: MIT
#include "preview/PaperGeometry_p.h"

#include <gtest/gtest.h>

using namespace qvprev;

namespace {

TEST(Roundoff, RoundsHalvesAwayFromZeroInExtendedPrecision)
{
    const struct {
        double x;
        Integer expected;
    } cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {-0.4, 0},
        {0.4, 0},
        {37.041666666666664, 37},
        {0.49999999999999994, 0},
        {-0.49999999999999994, 0},
        {1e300, 2147483647},
        {-1e300, -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Roundoff(c.x), c.expected) << c.x;
    EXPECT_EQ(Roundoff(std::numeric_limits<double>::quiet_NaN()), 0);
}

// 600 dpi, 4960 x 7016 pixels, offsets 120 and 90, printable 4700 x 6800.
const PrinterPixelMetrics kA4At600{4960, 7016, 4700, 6800, 120, 90, 4820, 6890, 600, 600};

TEST(PaperGeometry, WorkedExampleNormalAndInverse)
{
    const PaperGeometry n = ComputePaperGeometry(kA4At600, false);
    EXPECT_EQ((std::array{n.paperLO, n.paperTO, n.paperRO, n.paperBO}), (std::array{120, 90, 140, 126}));
    EXPECT_EQ((std::array{n.paperWidth, n.paperHeight, n.leftOffset, n.topOffset, n.rightOffset,
                          n.bottomOffset, n.pageWidth, n.pageHeight}),
              (std::array{2099, 2970, 51, 39, 2040, 2917, 1989, 2878}));
    const PaperGeometry i = ComputePaperGeometry(kA4At600, true);
    EXPECT_EQ((std::array{i.paperLO, i.paperTO, i.paperRO, i.paperBO}), (std::array{140, 126, 120, 90}));
    EXPECT_EQ((std::array{i.paperWidth, i.paperHeight, i.leftOffset, i.topOffset, i.rightOffset,
                          i.bottomOffset, i.pageWidth, i.pageHeight}),
              (std::array{2099, 2970, 60, 54, 2049, 2932, 1989, 2878}));
    EXPECT_EQ((std::array{n.qvPaperWidth, n.qvPaperHeight, n.qvPageWidth, n.qvPageHeight, n.xResolution,
                          n.yResolution}),
              (std::array{4960, 7016, 4700, 6800, 600, 600}));
}

TEST(PaperGeometry, CutsLengthsAndRoundsLeadingEdgesUp)
{
    // 5952 pixels at 720 dpi is 2099.73 units: cut, not rounded.
    PrinterPixelMetrics wide{5952, 8418, 5952, 8418, 0, 0, 5952, 8418, 720, 720};
    EXPECT_EQ(ComputePaperGeometry(wide, false).paperWidth, 2099);
    // One-pixel strips at 600 dpi (0.42 units): the left edge rounds up to 1, the right
    // edge stays at the paper width.
    PrinterPixelMetrics strips{4960, 7016, 4958, 7014, 1, 1, 4959, 7015, 600, 600};
    const PaperGeometry g = ComputePaperGeometry(strips, false);
    EXPECT_EQ(g.leftOffset, 1);
    EXPECT_EQ(g.topOffset, 1);
    EXPECT_EQ(g.rightOffset, g.paperWidth);
    EXPECT_EQ(g.bottomOffset, g.paperHeight);
}

TEST(PaperGeometry, DesignedPaperKeepsPhysicalStrips)
{
    const TSize designed{2000, 2800};
    const PaperGeometry g = ComputePaperGeometry(kA4At600, false, &designed);
    EXPECT_EQ(g.paperWidth, 2000);
    EXPECT_EQ(g.paperHeight, 2800);
    EXPECT_EQ(g.leftOffset, 51);
    EXPECT_EQ(g.rightOffset, 2000 - 140 * 254 / 600);
    EXPECT_EQ(g.bottomOffset, 2800 - 126 * 254 / 600);
    EXPECT_EQ(g.pageWidth, g.rightOffset - g.leftOffset);
    EXPECT_EQ(g.pageHeight, g.bottomOffset - g.topOffset);
    EXPECT_EQ(g.qvPaperWidth, 4960); // the pixel fields stay the physical paper's
}

TEST(PaperGeometry, ZeroResolutionAndZeroPaperDoNotDivideByZero)
{
    const PaperGeometry g = ComputePaperGeometry(PrinterPixelMetrics{}, false);
    EXPECT_EQ(g.paperWidth, 0);
    EXPECT_EQ(g.leftOffset, 0);
    EXPECT_DOUBLE_EQ(PaperRatio(0, 0), 297.0 / 210.0);
    EXPECT_DOUBLE_EQ(PaperRatio(2099, 2970), 2970.0 / 2099.0);
}

} // namespace
