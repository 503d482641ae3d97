// SPDX-License-Identifier: MIT
// What other programs' metafiles hold and a player must take: Windows metafiles with an
// enhanced metafile in their comments, short region records, colour tables cut short, no
// window; enhanced metafiles with EMF+ records.
#include "platform/gdi/WindowsMetafile_p.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsQt_p.h"

#include "support/EmfBytes.h"
#include "support/MetafileBytes.h"
#include "support/WmfBytes.h"

#include <gtest/gtest.h>

using qvtest::EmfBuilder;
using qvtest::EmfFieldsBuilder;
using qvtest::WmfBuilder;
namespace wmf = platform::wmf;

namespace {

std::vector<std::string> Names(const TMetafile& metafile)
{
    std::vector<std::string> out;
    for (const auto& info : platform::DescribeRecords(metafile))
        out.push_back(info.name);
    return out;
}

bool Has(const TMetafile& metafile, const std::string& name)
{
    const auto names = Names(metafile);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// An enhanced metafile of one red rectangle, 20 x 10 pixels.
QByteArray RedRectangleEmf()
{
    EmfBuilder b(20, 10);
    b.Add(39, EmfFieldsBuilder().U32(1).U32(0).U32(0x0000FF).U32(0)); // CREATEBRUSHINDIRECT
    b.Add(37, EmfFieldsBuilder().U32(1));                             // SELECTOBJECT
    b.Add(43, EmfFieldsBuilder().Ints({0, 0, 20, 10}));               // RECTANGLE
    return b.Bytes();
}

// META_ESCAPE MFCOMMENT pieces carrying `emf`, `pieces` of them.
void AddEmbedded(WmfBuilder& b, const QByteArray& emf, int pieces)
{
    const int step = int(emf.size() + pieces - 1) / pieces;
    for (int at = 0; at < emf.size(); at += step) {
        const QByteArray part = emf.mid(at, step);
        EmfFieldsBuilder c;
        c.U32(0x43464D57).U32(1).U32(0x10000).U16(0).U32(0).U32(std::uint32_t(pieces));
        c.U32(std::uint32_t(part.size())).U32(std::uint32_t(emf.size() - at - part.size()));
        c.U32(std::uint32_t(emf.size())).Bytes(part);
        b.Add(0x0626, {15, int(c.Size())}, c.Data());
    }
}

TEST(ForeignMetafiles, AWindowsMetafileDrawsTheEnhancedMetafileItCarries)
{
    WmfBuilder b;
    b.Placeable(0, 0, 20, 10, 96);
    AddEmbedded(b, RedRectangleEmf(), 2);
    b.Add(wmf::LINETO, {5, 5}); // the records converted from it
    TMetafile metafile;
    qvtest::LoadMetafile(metafile, b.Bytes());
    EXPECT_TRUE(Has(metafile, "Rectangle"));
    EXPECT_FALSE(Has(metafile, "LineTo"));
    EXPECT_EQ(platform::RenderMetafile(metafile, QSize(20, 10)).pixel(10, 5), 0xFFFF0000);

    // Pieces missing or damaged: the records draw the picture.
    WmfBuilder cut;
    cut.Placeable(0, 0, 20, 10, 96);
    AddEmbedded(cut, RedRectangleEmf().left(100), 1);
    cut.Add(wmf::LINETO, {5, 5});
    TMetafile fallback;
    qvtest::LoadMetafile(fallback, cut.Bytes());
    EXPECT_TRUE(Has(fallback, "LineTo"));
    EXPECT_FALSE(Has(fallback, "Rectangle"));
}

TEST(ForeignMetafiles, WindowsMetafileRecordsOtherWritersLeaveShort)
{
    // A region record without its fields still takes its slot in the object table.
    WmfBuilder region;
    region.Placeable(0, 0, 10, 10, 96);
    region.Add(wmf::CREATEREGION, {0, 0x06FF, 0x1234, 0x5678}); // slot 0
    region.Add(wmf::CREATEBRUSHINDIRECT, {0, 0x00FF, 0, 0});    // slot 1: red
    region.Add(wmf::SELECTOBJECT, {1});
    region.Add(wmf::RECTANGLE, {10, 10, 0, 0});
    TMetafile withRegion;
    qvtest::LoadMetafile(withRegion, region.Bytes());
    EXPECT_EQ(platform::RenderMetafile(withRegion, QSize(10, 10)).pixel(5, 5), 0xFFFF0000);

    // An 8-bit bitmap whose header asks for 256 colours and whose record holds two.
    QByteArray dib = EmfBuilder::Dib(QImage(2, 1, QImage::Format_RGB32), 24);
    dib[14] = 8; // biBitCount
    dib.truncate(40);
    dib.append("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8); // red, green
    dib.append("\x00\x01\x00\x00", 4);                 // one row: red, green
    WmfBuilder bitmap;
    bitmap.Placeable(0, 0, 2, 1, 96);
    bitmap.Add(wmf::STRETCHDIB, {0x0020, 0x00CC, 0, 1, 2, 0, 0, 1, 2, 0, 0}, dib);
    TMetafile withBitmap;
    qvtest::LoadMetafile(withBitmap, bitmap.Bytes());
    const QImage page = platform::RenderMetafile(withBitmap, QSize(2, 1));
    EXPECT_EQ(page.pixel(0, 0), 0xFFFF0000);
    EXPECT_EQ(page.pixel(1, 0), 0xFF00FF00);
}

// A pattern brush of a file fills with the pattern's average colour.
TEST(ForeignMetafiles, PatternBrushesFillWithTheirAverageColour)
{
    const QByteArray dib = EmfBuilder::Dib(QImage(QSize(2, 1), QImage::Format_RGB32), 24);
    QByteArray pattern = dib;
    pattern.replace(40, 6, QByteArray("\xFF\x00\x00\x00\x00\xFF", 6)); // blue, red
    for (std::uint32_t type : {93u, 94u}) { // EMR_CREATEMONOBRUSH, EMR_CREATEDIBPATTERNBRUSHPT
        EmfBuilder b(4, 4);
        EmfFieldsBuilder brush;
        brush.U32(1).U32(0).U32(32).U32(40).U32(72).U32(std::uint32_t(pattern.size() - 40)).Bytes(pattern);
        b.Add(type, brush);
        b.Add(37, EmfFieldsBuilder().U32(1));
        b.Add(37, EmfFieldsBuilder().U32(0x80000008)); // NULL_PEN
        b.Add(43, EmfFieldsBuilder().Ints({0, 0, 5, 5}));
        TMetafile metafile;
        qvtest::LoadMetafile(metafile, b.Bytes());
        EXPECT_EQ(platform::RenderMetafile(metafile, QSize(4, 4)).pixel(1, 1), qRgb(127, 0, 127)) << type;
    }
}

// Without a placeable header or a window extent, the picture is the bounds of its drawing.
TEST(ForeignMetafiles, AWindowsMetafileWithoutAWindowIsTheBoundsOfItsDrawing)
{
    WmfBuilder b;
    b.Add(wmf::MOVETO, {20, 10});  // y, x: (10, 20)
    b.Add(wmf::LINETO, {60, 110}); // (110, 60)
    TMetafile metafile;
    qvtest::LoadMetafile(metafile, b.Bytes());
    EXPECT_EQ(metafile.Width(), 100);
    EXPECT_EQ(metafile.Height(), 40);
}

// EMR_GDICOMMENT with an EMF+ header record: dual (flag 1) or not.
QByteArray EmfPlusFile(std::uint16_t flags, bool emfDrawing)
{
    EmfBuilder b(20, 10);
    EmfFieldsBuilder comment;
    comment.U32(32).U32(0x2B464D45).U16(0x4001).U16(flags).U32(28).U32(16);
    comment.U32(0xDBC01002).U32(0).U32(96).U32(96);
    b.Add(70, comment);
    if (emfDrawing)
        b.Add(43, EmfFieldsBuilder().Ints({0, 0, 20, 10}));
    return b.Bytes();
}

TEST(ForeignMetafiles, EmfPlusFilesDrawTheirEnhancedMetafileRecordsOrSaySo)
{
    TMetafile dual;
    qvtest::LoadMetafile(dual, EmfPlusFile(1, true));
    EXPECT_TRUE(Has(dual, "Rectangle"));
    for (const QByteArray& only : {EmfPlusFile(0, true), EmfPlusFile(1, false)}) {
        TMetafile metafile;
        try {
            qvtest::LoadMetafile(metafile, only);
            ADD_FAILURE() << "an EMF+-only file was read";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(ToUtf8(e.Message()).find("EMF+"), std::string::npos);
        }
    }
}

} // namespace
