// SPDX-License-Identifier: MIT
// The corners of wide extended pens (miter, bevel, round), as files give them and as the
// toolkit saves them; the ends of Windows-metafile pens.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/WindowsMetafile_p.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsQt_p.h"

#include "support/EmfBytes.h"
#include "support/MetafileBytes.h"
#include "support/WmfBytes.h"

#include <gtest/gtest.h>

#include <string>

using qvtest::EmfBuilder;
using qvtest::EmfFieldsBuilder;
using qvtest::WmfBuilder;
namespace wmf = platform::wmf;

namespace {

constexpr QRgb W = 0xFFFFFFFF, K = 0xFF000000;

// An 80 x 80 picture drawn with a black geometric pen 20 wide of the given corners: a corner
// (10, 50) - (50, 50) - (50, 10).
QByteArray PenEmf(int shape)
{
    EmfBuilder b(80, 80);
    EmfFieldsBuilder pen;
    pen.U32(1).U32(0).U32(0).U32(0).U32(0).U32(PS_GEOMETRIC | shape).U32(20).U32(0).U32(0).U32(0).U32(0);
    b.Add(95, pen);                       // EMR_EXTCREATEPEN
    b.Add(37, EmfFieldsBuilder().U32(1)); // SELECTOBJECT
    b.Add(4, EmfFieldsBuilder().Ints({10, 10, 50, 50}).U32(3).Ints({10, 50, 50, 50, 50, 10})); // POLYLINE
    return b.Bytes();
}

TEST(WidePens, CornersAsThePenGivesThem)
{
    const struct {
        const char* name;
        int shape;
        QPoint a, b;
        QRgb atA, atB;
    } cases[] = {
        {"miter corners are square", PS_JOIN_MITER, {56, 56}, {58, 58}, K, K},
        {"bevel corners are cut", PS_JOIN_BEVEL, {56, 56}, {58, 58}, W, W},
        {"round corners", PS_JOIN_ROUND, {56, 56}, {58, 58}, K, W},
    };
    for (const auto& c : cases) {
        TMetafile read;
        qvtest::LoadMetafile(read, PenEmf(c.shape));
        TMetafile saved;
        qvtest::LoadMetafile(saved, qvtest::SaveMetafile(read));
        for (const TMetafile* m : {&read, &saved}) {
            const QImage page = platform::RenderMetafile(*m, QSize(80, 80));
            const std::string what = std::string(c.name) + (m == &saved ? " (saved)" : "");
            EXPECT_EQ(page.pixel(c.a), c.atA) << what;
            EXPECT_EQ(page.pixel(c.b), c.atB) << what;
        }
    }
}

// A Windows metafile's pen carries its ends in its style.
TEST(WidePens, WindowsMetafilePensCarryTheirEnds)
{
    WmfBuilder b;
    b.Placeable(0, 0, 80, 80, 96);
    b.Add(wmf::CREATEPENINDIRECT, {PS_ENDCAP_FLAT, 20, 0, 0, 0});
    b.Add(wmf::SELECTOBJECT, {0});
    b.Add(wmf::MOVETO, {40, 20});
    b.Add(wmf::LINETO, {40, 60});
    TMetafile metafile;
    qvtest::LoadMetafile(metafile, b.Bytes());
    const QImage page = platform::RenderMetafile(metafile, QSize(80, 80));
    EXPECT_EQ(page.pixel(14, 40), W);
    EXPECT_EQ(page.pixel(22, 40), K);
}

} // namespace
