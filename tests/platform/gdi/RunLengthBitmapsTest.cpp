// SPDX-License-Identifier: MIT
// Run-length encoded bitmaps (8 and 4 bits per pixel): runs, absolute groups, line ends,
// deltas and the bitmap's end, cut at the bitmap's edges; read from both metafile formats.
#include "platform/gdi/Dib_p.h"
#include "platform/gdi/WindowsMetafile_p.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsQt_p.h"

#include "support/EmfBytes.h"
#include "support/MetafileBytes.h"
#include "support/WmfBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using qvtest::EmfBuilder;
using qvtest::EmfFieldsBuilder;
using qvtest::WmfBuilder;
namespace wmf = platform::wmf;

namespace {

constexpr QRgb K = 0xFF000000, R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF;

// A header of width x height with the palette black, red, green, blue, then the encoded bits.
QByteArray RleDib(int width, int height, int bits, const std::vector<int>& data)
{
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = WORD(bits);
    h.biCompression = bits == 8 ? platform::BI_RLE8 : platform::BI_RLE4;
    h.biSizeImage = DWORD(data.size());
    h.biClrUsed = 4;
    QByteArray out(reinterpret_cast<const char*>(&h), sizeof h);
    out.append("\x00\x00\x00\x00\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\x00", 16);
    for (int v : data)
        out.append(char(v));
    return out;
}

std::vector<QRgb> Pixels(const QImage& image)
{
    std::vector<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.push_back(image.pixel(x, y));
    return out;
}

TEST(RunLengthBitmaps, DecodeWithinTheBitmap)
{
    const struct {
        const char* name;
        int width, height, bits;
        std::vector<int> data;
        std::vector<QRgb> want; // top row first
    } cases[] = {
        {"8-bit runs, a line end, an absolute group padded to a word, the end",
         4,
         2,
         8,
         {3, 1, 1, 2, 0, 0, 0, 3, 3, 2, 1, 0, 0, 1},
         {B, G, R, K, R, R, R, G}},
        {"8-bit: a delta right and up leaves the pixels it passes",
         4,
         2,
         8,
         {1, 1, 0, 2, 2, 1, 1, 3, 0, 1},
         {K, K, K, B, R, K, K, K}},
        {"8-bit: a run past the row's end is cut there", 2, 2, 8, {6, 2, 0, 0, 1, 3}, {B, K, G, G}},
        {"8-bit: an absolute group past the row's end is cut there", 2, 1, 8, {0, 4, 1, 2, 3, 1}, {R, G}},
        {"8-bit: codes past the last row are left", 1, 1, 8, {0, 0, 0, 0, 5, 1, 0, 2, 9, 9, 3, 2}, {K}},
        {"8-bit: data ending inside a group draws what came before",
         4,
         1,
         8,
         {1, 3, 0, 5, 1, 1},
         {B, K, K, K}},
        {"4-bit runs take the value's two pixels by turns, then absolute groups",
         4,
         2,
         4,
         {3, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1},
         {B, R, G, K, R, G, R, K}},
    };
    for (const auto& c : cases) {
        const QByteArray dib = RleDib(c.width, c.height, c.bits, c.data);
        const auto image = platform::DecodeDib(reinterpret_cast<const BITMAPINFO*>(dib.constData()),
                                               dib.constData() + 56, std::size_t(dib.size() - 56), 56);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(Pixels(*image), c.want) << c.name;
    }
}

// An encoded bitmap in a StretchDIBits record of each format, and a header that says RLE with
// the other bit count, which is not read (the rest of the file is).
TEST(RunLengthBitmaps, BothFormatsDrawThem)
{
    const QByteArray dib = RleDib(4, 1, 8, {1, 2, 0, 3, 1, 2, 1, 0, 0, 1});
    EmfFieldsBuilder f;
    f.Ints({0, 0, 3, 0, 0, 0, 0, 0, 4, 1}).U32(80).U32(56).U32(136);
    f.U32(std::uint32_t(dib.size() - 56)).U32(0).U32(0x00CC0020).Ints({4, 1}).Bytes(dib);
    TMetafile emf;
    qvtest::LoadMetafile(emf, EmfBuilder(4, 1).Add(81, f).Bytes());
    EXPECT_EQ(Pixels(platform::RenderMetafile(emf, QSize(4, 1))), (std::vector<QRgb>{G, R, G, R}));

    const QByteArray rle4 = RleDib(4, 1, 4, {4, 0x21, 0, 1});
    WmfBuilder b;
    b.Placeable(0, 0, 4, 1, 96);
    // rop, usage, source h, w, y, x, destination h, w, y, x, the bitmap.
    b.Add(wmf::STRETCHDIB, {0x0020, 0x00CC, 0, 1, 4, 0, 0, 1, 4, 0, 0}, rle4);
    TMetafile wmfPicture;
    qvtest::LoadMetafile(wmfPicture, b.Bytes());
    EXPECT_EQ(Pixels(platform::RenderMetafile(wmfPicture, QSize(4, 1))), (std::vector<QRgb>{G, R, G, R}));

    QByteArray wrongBits = dib;
    wrongBits[14] = 4; // biBitCount of a BI_RLE8 header
    BITMAPINFOHEADER h;
    std::memcpy(&h, wrongBits.constData(), sizeof h);
    EXPECT_FALSE(platform::IsReadableDib(h));
}

} // namespace
