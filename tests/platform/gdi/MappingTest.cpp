// SPDX-License-Identifier: MIT
#include "RasterFixture.h"

#include <gtest/gtest.h>

namespace {

struct MappingCase {
    const char* name;
    int mode;
    SIZE windowExt;
    SIZE viewportExt;
    POINT windowOrg;
    POINT viewportOrg;
    POINT logical;
    POINT device;
};

// device = (logical - window origin) * viewport extent / window extent + viewport origin.
const MappingCase kCases[] = {
    // A page canvas: 0.1 mm logical units on a 600-dpi reference (A4 210 x 297 mm).
    {"page canvas origin", MM_ANISOTROPIC, {2099, 2970}, {4958, 7016}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {"page canvas far corner",
     MM_ANISOTROPIC,
     {2099, 2970},
     {4958, 7016},
     {0, 0},
     {0, 0},
     {2099, 2970},
     {4958, 7016}},
    {"page canvas inside",
     MM_ANISOTROPIC,
     {2099, 2970},
     {4958, 7016},
     {0, 0},
     {0, 0},
     {1000, 500},
     {2362, 1181}},
    {"origins", MM_ANISOTROPIC, {10, 10}, {30, 20}, {100, 50}, {7, 9}, {110, 60}, {37, 29}},
    {"reversed x extent mirrors x",
     MM_ANISOTROPIC,
     {100, 100},
     {-200, 50},
     {0, 0},
     {0, 0},
     {10, 10},
     {-20, 5}},
    {"both reversed", MM_ANISOTROPIC, {-100, 100}, {200, -50}, {0, 0}, {500, 400}, {10, 10}, {480, 395}},
    {"printer mapping with offsets",
     MM_ANISOTROPIC,
     {2099, 2970},
     {4960, 7016},
     {-5, -5},
     {-120, -90},
     {0, 0},
     {-108, -78}},
    {"text mode ignores extents", MM_TEXT, {10, 10}, {30, 20}, {0, 0}, {0, 0}, {5, 6}, {5, 6}},
    {"isotropic keeps the smaller scale",
     MM_ISOTROPIC,
     {100, 100},
     {400, 200},
     {0, 0},
     {0, 0},
     {50, 50},
     {100, 100}},
};

class Mapping : public testing::TestWithParam<MappingCase> {};

TEST_P(Mapping, MapsLogicalToDevice)
{
    const MappingCase& c = GetParam();
    Raster raster(4, 4);
    HDC dc = raster.dc();
    SetMapMode(dc, c.mode);
    SetWindowExtEx(dc, c.windowExt.cx, c.windowExt.cy, nullptr);
    SetViewportExtEx(dc, c.viewportExt.cx, c.viewportExt.cy, nullptr);
    SetWindowOrgEx(dc, c.windowOrg.X, c.windowOrg.Y, nullptr);
    SetViewportOrgEx(dc, c.viewportOrg.X, c.viewportOrg.Y, nullptr);
    POINT p = c.logical;
    ASSERT_TRUE(LPtoDP(dc, &p, 1));
    EXPECT_EQ(p, c.device);
    ASSERT_TRUE(DPtoLP(dc, &p, 1));
    EXPECT_EQ(p, c.logical);
}

INSTANTIATE_TEST_SUITE_P(Gdi, Mapping, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(MappingModes, MetricModesFollowTheDeviceResolutionWithYUp)
{
    Raster raster(4, 4); // a memory DC has the screen's 96 dpi on the offscreen platform
    HDC dc = raster.dc();
    ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    SetMapMode(dc, MM_LOMETRIC);
    POINT p{254, 254};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p, (POINT{96, -96}));
    SetMapMode(dc, MM_HIENGLISH);
    p = {1000, 500};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p, (POINT{96, -48}));
    // Switching to the anisotropic mode keeps the current extents.
    SetMapMode(dc, MM_ANISOTROPIC);
    SIZE window{}, viewport{};
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    EXPECT_EQ(window, (SIZE{1000, 1000}));
    EXPECT_EQ(viewport, (SIZE{96, -96}));
}

TEST(MappingModes, RejectsZeroExtentsAndBadModes)
{
    Raster raster(4, 4);
    HDC dc = raster.dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    EXPECT_FALSE(SetWindowExtEx(dc, 0, 10, nullptr));
    EXPECT_FALSE(SetViewportExtEx(dc, 10, 0, nullptr));
    EXPECT_EQ(SetMapMode(dc, 9), 0);
    EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
    EXPECT_EQ(SetMapMode(nullptr, MM_TEXT), 0);
}

TEST(Clipping, StaysInDeviceSpaceWhenTheMappingChanges)
{
    Raster raster(20, 20);
    HDC dc = raster.dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 10, 10, nullptr);
    SetViewportExtEx(dc, 20, 20, nullptr);                      // two pixels per unit
    EXPECT_EQ(IntersectClipRect(dc, 1, 1, 5, 4), SIMPLEREGION); // pixels 2..9 x 2..7
    SetMapMode(dc, MM_TEXT);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{2, 2, 10, 8}));
    RECT all{0, 0, 20, 20};
    ::FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(raster.Row(1), "....................");
    EXPECT_EQ(raster.Row(2), "..########..........");
    EXPECT_EQ(raster.Row(7), "..########..........");
    EXPECT_EQ(raster.Row(8), "....................");
    // Clips only ever shrink; one that misses the first leaves nothing.
    EXPECT_EQ(IntersectClipRect(dc, 12, 12, 15, 15), NULLREGION);
    raster.Clear(RGB(255, 0, 0)); // the fixture's fill is clipped away too
    EXPECT_EQ(raster.Row(2), "..########..........");
}

TEST(Clipping, SaveAndRestoreBringBackTheClipAndTheMapping)
{
    Raster raster(10, 4);
    HDC dc = raster.dc();
    const int depth = SaveDC(dc);
    EXPECT_EQ(depth, 1);
    IntersectClipRect(dc, 0, 0, 2, 2);
    SetMapMode(dc, MM_LOMETRIC);
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    RECT box{};
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT{0, 0, 10, 4}));
    EXPECT_FALSE(RestoreDC(dc, -1));
}

} // namespace
