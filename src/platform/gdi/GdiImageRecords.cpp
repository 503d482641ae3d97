// SPDX-License-Identifier: MIT
// This layer's picture records, each kind with its playback, description, file form and
// reading: bitmaps drawn into a rectangle, and page images played into a page.
#include "platform/gdi/GdiRecords_p.h"

#include "platform/gdi/DeviceContext_p.h"
#include "platform/gdi/Dib_p.h"
#include "platform/gdi/Drawing_p.h"
#include "platform/gdi/PageImage_p.h"
#include "platform/gdi/RecordKind_p.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace platform::rec {
namespace {

// EMR_STRETCHDIBITS of the whole image as a 24-bit bottom-up bitmap; the source rectangle
// picks the part. The record has no transparency: a picture with some (a PNG) is put on white.
void WriteImage(EmfWriter& w, const DrawImage& r, const QImage& source)
{
    QImage image = source;
    if (source.hasAlphaChannel()) {
        image = QImage(source.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).drawImage(0, 0, source);
    }
    const int width = image.width();
    const int height = image.height();
    const std::size_t stride = ((std::size_t(width) * 24 + 31) / 32) * 4;
    BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = 24;
    header.biSizeImage = DWORD(stride * std::size_t(height));
    std::vector<std::byte> bits(stride * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::byte* row = bits.data() + stride * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = std::byte(qBlue(in[x]));
            row[3 * x + 1] = std::byte(qGreen(in[x]));
            row[3 * x + 2] = std::byte(qRed(in[x]));
        }
    }
    const std::int32_t ySrc = Clamp32(std::int64_t(height) - r.srcY - (r.srcHeight >= 0 ? r.srcHeight : 0));
    EmfBody body;
    body.Put(
        RECT{r.x, r.y, Clamp32(std::int64_t(r.x) + r.width - 1), Clamp32(std::int64_t(r.y) + r.height - 1)});
    body.Put(r.x).Put(r.y).Put(r.srcX).Put(ySrc).Put(r.srcWidth).Put(r.srcHeight);
    body.Put(DWORD(80)).Put(DWORD(sizeof header)).Put(DWORD(80 + sizeof header)).Put(DWORD(bits.size()));
    body.Put(DWORD(DIB_RGB_COLORS)).Put(SRCCOPY).Put(r.width).Put(r.height);
    body.Put(header).PutBytes(bits);
    w.Emit(emr::STRETCHDIBITS, body);
}

// A bitmap inside a record: header and bits at offsets from the record's start.
std::shared_ptr<const QImage> ReadBitmap(const EmfFields& f, std::size_t offFields)
{
    const std::span<const std::byte> body = f.Body();
    const std::size_t offBmi = f.U32(offFields), cbBmi = f.U32(offFields + 4);
    const std::size_t offBits = f.U32(offFields + 8), cbBits = f.U32(offFields + 12);
    // Offsets count from the record's start, 8 bytes before the body.
    const std::size_t recordSize = body.size() + 8;
    if (cbBmi < sizeof(BITMAPINFOHEADER) || offBmi < 8 || offBmi > recordSize ||
        cbBmi > recordSize - offBmi || offBits < 8 || offBits > recordSize || cbBits > recordSize - offBits)
        EmfDamaged(u"a bitmap lies outside its record");
    // The header is copied out so that it is aligned.
    std::vector<std::byte> info(body.begin() + std::ptrdiff_t(offBmi - 8),
                                body.begin() + std::ptrdiff_t(offBmi - 8 + cbBmi));
    auto image = DecodeDib(reinterpret_cast<const BITMAPINFO*>(info.data()), body.data() + (offBits - 8),
                           cbBits, cbBmi);
    if (!image)
        EmfDamaged(u"a bitmap cannot be read");
    return std::make_shared<const QImage>(std::move(*image));
}

void ReadDrawBitmap(EmfReader& in, const EmfFields& f, std::size_t offFields, int x, int y, int w, int h,
                    int sx, int sy, int sw, int sh)
{
    auto image = ReadBitmap(f, offFields);
    // Source rows count from the bottom of a bottom-up bitmap; the image is top-down.
    const int top = Clamp32(std::int64_t(image->height()) - sy - (sh >= 0 ? sh : 0));
    const std::uint32_t index = in.Output().AddResource(image);
    in.Output().Add(DrawImage{x, y, w, h, sx, top, sw, sh, index});
}

// EMR_BITBLT and EMR_STRETCHBLT (a pattern blit without a bitmap fills with the brush), and
// EMR_STRETCHDIBITS.
void ReadImage(EmfReader& in, DWORD type, std::span<const std::byte> body)
{
    const EmfFields f(body);
    if (type == emr::STRETCHDIBITS) {
        f.Need(72);
        if (f.U32(56) != DIB_RGB_COLORS || f.U32(60) != SRCCOPY)
            return;
        ReadDrawBitmap(in, f, 40, f.I32(16), f.I32(20), f.I32(64), f.I32(68), f.I32(24), f.I32(28), f.I32(32),
                       f.I32(36));
        return;
    }
    f.Need(type == emr::BITBLT ? 92 : 100);
    const int x = f.I32(16), y = f.I32(20), w = f.I32(24), h = f.I32(28);
    const DWORD rop = f.U32(32);
    const DWORD cbBmi = f.U32(80);
    if (cbBmi == 0) {
        if (rop == emr::PATCOPY)
            in.Output().Add(FillRect{RECT{x, y, Clamp32(std::int64_t(x) + w), Clamp32(std::int64_t(y) + h)},
                                     in.State().brush});
        return;
    }
    if (rop != SRCCOPY)
        return;
    const int sw = type == emr::BITBLT ? w : f.I32(92);
    const int sh = type == emr::BITBLT ? h : f.I32(96);
    ReadDrawBitmap(in, f, 76, x, y, w, h, f.I32(36), f.I32(40), sw, sh);
}

const RecordKindRegistration<DrawImage>
    kDrawImage({"StretchDIBits",
                [](HDC__& dc, const DrawImage& r, const RecordAt& at) {
                    if (r.image < at.buffer.resources.size())
                        draw::Image(dc, r.x, r.y, r.width, r.height,
                                    std::static_pointer_cast<const QImage>(at.buffer.resources[r.image]),
                                    r.srcX, r.srcY, r.srcWidth, r.srcHeight);
                },
                [](const DrawImage& r, const RecordAt& at, RecordInfo& i) {
                    Args(i, {r.x, r.y, r.width, r.height, r.srcX, r.srcY, r.srcWidth, r.srcHeight});
                    if (const QImage* image = Resource<QImage>(at.buffer, r.image))
                        Args(i, {image->width(), image->height()});
                },
                [](EmfWriter& w, const DrawImage& r, const RecordAt& at) {
                    if (const QImage* image = Resource<QImage>(at.buffer, r.image))
                        WriteImage(w, r, *image);
                },
                {emr::BITBLT, emr::STRETCHBLT, emr::STRETCHDIBITS},
                &ReadImage});
// Written inline (see EmfWriter::WriteNested); a file has no record to read it from.
const RecordKindRegistration<PlayImage>
    kPlayImage({"PlayEnhMetaFile",
                [](HDC__& dc, const PlayImage& r, const RecordAt& at) {
                    if (const PageContent* content = Resource<PageContent>(at.buffer, r.image))
                        PlayPage(dc, *content, r.rect);
                },
                [](const PlayImage& r, const RecordAt& at, RecordInfo& i) {
                    Args(i, {r.rect.Left, r.rect.Top, r.rect.Right, r.rect.Bottom});
                    if (const PageContent* content = Resource<PageContent>(at.buffer, r.image))
                        Args(i, {std::int64_t(content->records ? content->records->count : 0)});
                },
                [](EmfWriter& w, const PlayImage& r, const RecordAt& at) {
                    if (const PageContent* content = Resource<PageContent>(at.buffer, r.image))
                        w.WriteNested(*content, r.rect);
                }});

} // namespace
} // namespace platform::rec
