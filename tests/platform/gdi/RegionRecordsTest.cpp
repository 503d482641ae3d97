// SPDX-License-Identifier: MIT
// Regions framed along their outline and inverted, in both metafile formats.
#include "platform/gdi/RegionFrames_p.h"
#include "platform/gdi/WindowsMetafile_p.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsQt_p.h"

#include "support/EmfBytes.h"
#include "support/MetafileBytes.h"
#include "support/WmfBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qvtest::EmfBuilder;
using qvtest::EmfFieldsBuilder;
using qvtest::WmfBuilder;
namespace wmf = platform::wmf;

namespace {

constexpr QRgb W = 0xFFFFFFFF, K = 0xFF000000;

// An L of two rectangles in a 10 x 10 picture: the top bar (0..10, 0..5) and the foot
// (0..5, 5..10).
const RECT kBar{0, 0, 10, 5}, kFoot{0, 5, 5, 10};

// The region data of EMR_FILLRGN and its kin: header (size, type, count, bytes, bounds), rects.
EmfFieldsBuilder& PutRegion(EmfFieldsBuilder& f)
{
    f.U32(32).U32(1).U32(2).U32(32).Ints({0, 0, 10, 10});
    return f.Ints(
        {kBar.Left, kBar.Top, kBar.Right, kBar.Bottom, kFoot.Left, kFoot.Top, kFoot.Right, kFoot.Bottom});
}

// Framed with a black brush one unit wide: the outline, and not the edge the two rectangles
// share.
void ExpectOutline(const QImage& page, const std::string& what)
{
    const struct {
        QPoint at;
        QRgb want;
    } pixels[] = {{{0, 0}, K}, {{9, 2}, K}, {{7, 4}, K}, {{4, 7}, K}, {{2, 9}, K},
                  {{2, 2}, W}, {{2, 4}, W}, {{2, 5}, W}, {{7, 2}, W}, {{2, 7}, W}};
    for (const auto& p : pixels)
        EXPECT_EQ(page.pixel(p.at), p.want) << what << " at " << p.at.x() << ", " << p.at.y();
}

TEST(RegionRecords, AFrameFollowsTheRegionsOutline)
{
    EmfBuilder b(10, 10);
    EmfFieldsBuilder frame;
    frame.Ints({0, 0, 9, 9}).U32(64).U32(0x80000004).Ints({1, 1}); // bounds, size, BLACK_BRUSH, stroke
    b.Add(72, PutRegion(frame));                                   // EMR_FRAMERGN
    TMetafile emf;
    qvtest::LoadMetafile(emf, b.Bytes());
    ExpectOutline(platform::RenderMetafile(emf, QSize(10, 10)), "enhanced");
    TMetafile saved;
    qvtest::LoadMetafile(saved, qvtest::SaveMetafile(emf));
    ExpectOutline(platform::RenderMetafile(saved, QSize(10, 10)), "saved");

    // META_CREATEREGION of two scans (the bar, the foot), then META_FRAMEREGION: region,
    // brush, height, width.
    WmfBuilder w;
    w.Placeable(0, 0, 10, 10, 96);
    w.Add(wmf::CREATEREGION, {0, 6, 0, 0, 0,  2, 2, 0, 0,  10, 10, //
                              2, 0, 5, 0, 10, 2, 2, 5, 10, 0,  5,  2});
    w.Add(wmf::CREATEBRUSHINDIRECT, {0, 0, 0, 0}); // black
    w.Add(wmf::FRAMEREGION, {0, 1, 1, 1});
    TMetafile windows;
    qvtest::LoadMetafile(windows, w.Bytes());
    ExpectOutline(platform::RenderMetafile(windows, QSize(10, 10)), "Windows");
}

// The band's width and height, and widths past half the region.
TEST(RegionRecords, FrameWidths)
{
    const RECT l[] = {kBar, kFoot};
    auto covered = [](const std::vector<RECT>& rects) {
        std::int64_t area = 0;
        for (const RECT& r : rects)
            area += std::int64_t(r.Right - r.Left) * (r.Bottom - r.Top);
        return area;
    };
    EXPECT_EQ(covered(platform::RegionFrame(l, 1, 1)), 75 - 39); // of 75, 39 left inside
    EXPECT_EQ(covered(platform::RegionFrame(l, 2, 1)), 75 - 23);
    EXPECT_EQ(covered(platform::RegionFrame(l, 0, -5)), 75 - 39); // at least one unit
    EXPECT_EQ(covered(platform::RegionFrame(l, 1 << 30, 1)), 75); // nothing left inside
    EXPECT_TRUE(platform::RegionFrame({}, 1, 1).empty());
}

// Inverting a region turns its black pixels white in both formats.
TEST(RegionRecords, InvertingARegionInvertsItsPixels)
{
    EmfBuilder b(10, 10);
    b.Add(37, EmfFieldsBuilder().U32(0x80000004));        // BLACK_BRUSH
    b.Add(43, EmfFieldsBuilder().Ints({-1, -1, 11, 11})); // RECTANGLE over everything
    EmfFieldsBuilder invert;
    invert.Ints({0, 0, 9, 9}).U32(64); // bounds, size
    b.Add(73, PutRegion(invert));      // EMR_INVERTRGN
    TMetafile emf;
    qvtest::LoadMetafile(emf, b.Bytes());
    const QImage page = platform::RenderMetafile(emf, QSize(10, 10));
    EXPECT_EQ(page.pixel(2, 2), W);
    EXPECT_EQ(page.pixel(2, 7), W);
    EXPECT_EQ(page.pixel(7, 7), K);

    WmfBuilder w;
    w.Placeable(0, 0, 10, 10, 96);
    w.Add(wmf::CREATEREGION, {0, 6, 0, 0, 0,  2, 2, 0, 0,  10, 10, //
                              2, 0, 5, 0, 10, 2, 2, 5, 10, 0,  5,  2});
    w.Add(wmf::CREATEBRUSHINDIRECT, {0, 0, 0, 0}); // black
    w.Add(wmf::SELECTOBJECT, {1});
    w.Add(wmf::RECTANGLE, {11, 11, -1, -1});
    w.Add(wmf::INVERTREGION, {0});
    TMetafile windows;
    qvtest::LoadMetafile(windows, w.Bytes());
    const QImage wpage = platform::RenderMetafile(windows, QSize(10, 10));
    EXPECT_EQ(wpage.pixel(2, 2), W);
    EXPECT_EQ(wpage.pixel(2, 7), W);
    EXPECT_EQ(wpage.pixel(7, 7), K);
}

} // namespace
