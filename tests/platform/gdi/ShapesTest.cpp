// SPDX-License-Identifier: MIT
#include "RasterFixture.h"

#include <gtest/gtest.h>

namespace {

using Picture = std::vector<std::string>;

class Shapes : public testing::Test {
protected:
    Shapes() : raster(8, 7)
    {
        pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
        brush = CreateSolidBrush(RGB(128, 128, 128));
        SelectObject(raster.dc(), pen);
        SelectObject(raster.dc(), brush);
    }
    ~Shapes() override
    {
        SelectObject(raster.dc(), GetStockObject(BLACK_PEN));
        SelectObject(raster.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(pen);
        DeleteObject(brush);
    }
    Raster raster;
    HPEN pen;
    HBRUSH brush;
};

TEST_F(Shapes, RectangleLeavesOutTheRightAndBottomEdge)
{
    Rectangle(raster.dc(), 1, 1, 6, 5);
    EXPECT_EQ(raster.Picture(), (Picture{
                                    "........",
                                    ".#####..",
                                    ".#ggg#..",
                                    ".#ggg#..",
                                    ".#####..",
                                    "........",
                                    "........",
                                }));
}

TEST_F(Shapes, RectangleWithReversedCornersIsTheSame)
{
    Rectangle(raster.dc(), 6, 5, 1, 1);
    EXPECT_EQ(raster.Row(1), ".#####..");
    EXPECT_EQ(raster.Row(4), ".#####..");
}

TEST_F(Shapes, RectangleWithoutPenFillsOneLessEachWay)
{
    SelectObject(raster.dc(), GetStockObject(NULL_PEN));
    Rectangle(raster.dc(), 1, 1, 6, 5);
    EXPECT_EQ(raster.Picture(), (Picture{
                                    "........",
                                    ".gggg...",
                                    ".gggg...",
                                    ".gggg...",
                                    "........",
                                    "........",
                                    "........",
                                }));
}

TEST_F(Shapes, InsideFramePenStaysInTheBox)
{
    HPEN wide = CreatePen(PS_INSIDEFRAME, 2, RGB(0, 0, 0));
    SelectObject(raster.dc(), wide);
    Rectangle(raster.dc(), 0, 0, 7, 6);
    EXPECT_EQ(raster.Picture(), (Picture{
                                    "#######.",
                                    "#######.",
                                    "##ggg##.",
                                    "##ggg##.",
                                    "#######.",
                                    "#######.",
                                    "........",
                                }));
    SelectObject(raster.dc(), pen);
    DeleteObject(wide);
}

TEST_F(Shapes, EllipseStaysInsideItsBox)
{
    Ellipse(raster.dc(), 0, 0, 7, 7);
    const Picture p = raster.Picture();
    EXPECT_EQ(p[3][3], 'g'); // the inside is filled
    EXPECT_EQ(p[0][0], '.'); // the corners are not
    EXPECT_EQ(p[6][6], '.');
    EXPECT_EQ(p[3][0], '#'); // the outline touches the left edge...
    EXPECT_EQ(p[0][3], '#'); // ...and the top edge
    EXPECT_EQ(p[3][6], '#'); // the last column inside the box
    for (const std::string& row : p)
        EXPECT_EQ(row[7], '.'); // nothing at the excluded right edge
    EXPECT_EQ(p[6], p[0]);      // symmetric
    EXPECT_EQ(p[6], "..###...");
}

TEST_F(Shapes, FillRectAndFrameRectUseTheGivenBrush)
{
    RECT r{1, 1, 6, 5};
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    ::FrameRect(raster.dc(), &r, black);
    RECT inner{3, 2, 5, 4};
    ::FillRect(raster.dc(), &inner, brush);
    EXPECT_EQ(raster.Picture(), (Picture{
                                    "........",
                                    ".#####..",
                                    ".#.gg#..",
                                    ".#.gg#..",
                                    ".#####..",
                                    "........",
                                    "........",
                                }));
    DeleteObject(black);
    EXPECT_EQ(::FillRect(raster.dc(), &r, nullptr), 0);
}

TEST_F(Shapes, FrameRectIsOneLogicalUnitWide)
{
    SetMapMode(raster.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(raster.dc(), 1, 1, nullptr);
    SetViewportExtEx(raster.dc(), 2, 2, nullptr);
    RECT r{0, 0, 4, 3};
    ::FrameRect(raster.dc(), &r, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(raster.Picture(), (Picture{
                                    "########",
                                    "########",
                                    "##....##",
                                    "##....##",
                                    "########",
                                    "########",
                                    "........",
                                }));
}

TEST_F(Shapes, LinesCoverTheFirstPointButNotTheLast)
{
    HDC dc = raster.dc();
    MoveToEx(dc, 1, 0, nullptr);
    LineTo(dc, 5, 0);
    MoveToEx(dc, 6, 2, nullptr);
    LineTo(dc, 2, 2); // right to left
    MoveToEx(dc, 0, 6, nullptr);
    LineTo(dc, 0, 3); // upwards
    POINT at{};
    GetCurrentPositionEx(dc, &at);
    EXPECT_EQ(at, (POINT{0, 3}));
    EXPECT_EQ(raster.Picture(), (Picture{
                                    ".####...",
                                    "........",
                                    "...####.",
                                    "........",
                                    "#.......",
                                    "#.......",
                                    "#.......",
                                }));
}

TEST_F(Shapes, PolylineJoinsItsPointsAndLeavesOutTheLast)
{
    const POINT points[] = {{1, 1}, {5, 1}, {5, 4}, {2, 4}};
    EXPECT_TRUE(Polyline(raster.dc(), points, 4));
    EXPECT_EQ(raster.Picture(), (Picture{
                                    "........",
                                    ".#####..",
                                    ".....#..",
                                    ".....#..",
                                    "...###..",
                                    "........",
                                    "........",
                                }));
    EXPECT_FALSE(Polyline(raster.dc(), points, 1));
}

TEST(PenWidth, ZeroIsOnePixelAtEveryScale)
{
    for (int scale : {1, 3, 7}) {
        for (int shrink : {1, 4}) {
            Raster raster(30, 30);
            HDC dc = raster.dc();
            SetMapMode(dc, MM_ANISOTROPIC);
            SetWindowExtEx(dc, shrink, shrink, nullptr);
            SetViewportExtEx(dc, scale, scale, nullptr);
            MoveToEx(dc, 0, 2 * shrink, nullptr);
            LineTo(dc, 4 * shrink, 2 * shrink);
            int rows = 0;
            for (int y = 0; y < 30; ++y)
                rows += raster.Row(y).find('#') != std::string::npos;
            EXPECT_EQ(rows, 1) << "scale " << scale << "/" << shrink;
        }
    }
}

TEST(PenWidth, WideningFollowsTheMapping)
{
    Raster raster(30, 30);
    HDC dc = raster.dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 3, 3, nullptr);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    SelectObject(dc, pen);
    MoveToEx(dc, 2, 5, nullptr);
    LineTo(dc, 8, 5);
    int rows = 0;
    for (int y = 0; y < 30; ++y)
        rows += raster.Row(y).substr(10, 10) == "##########";
    EXPECT_EQ(rows, 6);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

struct DashCase {
    int style;
    int bkMode;
    const char* row;
};

class DashedPen : public testing::TestWithParam<DashCase> {};

TEST_P(DashedPen, GapsArePaintedOnlyInOpaqueMode)
{
    const DashCase& c = GetParam();
    Raster raster(26, 3);
    HDC dc = raster.dc();
    HPEN pen = CreatePen(c.style, 0, RGB(0, 0, 0));
    SelectObject(dc, pen);
    SetBkColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, c.bkMode);
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, 25, 1);
    EXPECT_EQ(raster.Row(1), c.row);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

INSTANTIATE_TEST_SUITE_P(Gdi, DashedPen,
                         testing::Values(DashCase{PS_DOT, OPAQUE, "###RRR###RRR###RRR###RRR#."},
                                         DashCase{PS_DOT, TRANSPARENT, "###...###...###...###...#."},
                                         DashCase{PS_DASH, TRANSPARENT, "##################......#."},
                                         DashCase{PS_DASHDOT, OPAQUE, "#########RRRRRR###RRRRRR#."},
                                         DashCase{PS_DASHDOTDOT, TRANSPARENT, "#########...###...###...#."},
                                         DashCase{PS_SOLID, OPAQUE, "#########################."}));

TEST(DashedPen, WiderThanOnePixelDrawsSolid)
{
    Raster raster(20, 6);
    HDC dc = raster.dc();
    HPEN pen = CreatePen(PS_DOT, 3, RGB(0, 0, 0));
    SelectObject(dc, pen);
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 2, 3, nullptr);
    LineTo(dc, 17, 3);
    EXPECT_EQ(raster.Row(3).substr(2, 15), std::string(15, '#'));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(HatchBrush, BackgroundFillsTheGapsOnlyWhenOpaque)
{
    Raster raster(10, 3);
    HDC dc = raster.dc();
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 0, 0));
    RECT r{0, 0, 10, 2};
    ::FillRect(dc, &r, hatch);
    EXPECT_EQ(raster.Row(0), "#RRRRRRR#R");
    SetBkMode(dc, TRANSPARENT);
    raster.Clear();
    ::FillRect(dc, &r, hatch);
    EXPECT_EQ(raster.Row(1), "#.......#.");
    EXPECT_EQ(raster.Row(2), "..........");
    DeleteObject(hatch);
}

TEST(Objects, DeletingASelectedPenKeepsTheDrawingAndRejectsTheHandle)
{
    Raster raster(6, 2);
    HDC dc = raster.dc();
    HPEN red = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, red);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(red));
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 3, 0);
    EXPECT_EQ(raster.Row(0), "RRR...");
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), red); // the previous one, by identity
    EXPECT_EQ(SelectObject(dc, red), nullptr);                   // deleted: rejected
    EXPECT_FALSE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))); // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
    LOGPEN logpen;
    EXPECT_EQ(GetObjectW(GetStockObject(WHITE_PEN), sizeof logpen, &logpen), int(sizeof logpen));
    EXPECT_EQ(logpen.lopnColor, RGB(255, 255, 255));
}

} // namespace
