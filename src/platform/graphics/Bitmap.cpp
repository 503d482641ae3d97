// SPDX-License-Identifier: MIT
#include "platform/graphics/Bitmap.h"

#include "platform/gdi/BitmapObject_p.h"
#include "platform/gdi/Drawing_p.h"
#include "platform/graphics/GraphicStreams_p.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/rtl/Messages_p.h"
#include "platform/rtl/TypInfo.h"

#include <QBuffer>

namespace {

// The canvas of a bitmap: a memory DC that holds it, made on first use.
class TBitmapCanvas final : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap& bitmap) : FBitmap(bitmap) {}
    ~TBitmapCanvas() override
    {
        // Without this check Handle() would create a DC just to have it deleted. The handle is
        // detached before DeleteDC so that the canvas never holds a dead one.
        if (HandleAllocated()) {
            HDC dc = Handle();
            SetHandle(nullptr);
            DeleteDC(dc);
        }
    }

protected:
    void CreateHandle() override
    {
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, FBitmap.Handle());
        // SetHandle also marks the pen, brush and font as unselected, so the next drawing call
        // selects them into the new DC.
        SetHandle(dc);
    }

private:
    // Owned by this bitmap through FCanvas, so the reference outlives the canvas.
    TBitmap& FBitmap;
};

// Returns the live image behind the handle, so assigning to the result changes the bitmap itself.
// The handle must name an existing bitmap, as the lookup result is dereferenced.
QImage& ImageOf(HBITMAP handle)
{
    return platform::FindBitmap(handle)->Image();
}

} // namespace

QVPREV_REGISTER_CLASS(TBitmap)
void TBitmap::DeclarePublished(TClassBuilder<TBitmap>&) {}

TBitmap::TBitmap() : TBitmap(0, 0) {}

TBitmap::TBitmap(Integer width, Integer height)
{
    FHandle = platform::RegisterObject(
        platform::MakeBitmap(std::max(width, 0), std::max(height, 0), qRgb(255, 255, 255)));
}

TBitmap::~TBitmap()
{
    // The canvas goes first because its DC still has this bitmap selected.
    FCanvas.reset();
    DeleteObject(FHandle);
}

bool TBitmap::Empty() const
{
    return ImageOf(FHandle).isNull();
}

Integer TBitmap::Width() const
{
    return ImageOf(FHandle).width();
}

Integer TBitmap::Height() const
{
    return ImageOf(FHandle).height();
}

void TBitmap::SetSize(Integer width, Integer height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    QImage& image = ImageOf(FHandle);
    // An unchanged size returns before Changed(), so no notification is sent.
    if (image.width() == width && image.height() == height)
        return;
    // The limit is 2^28 pixels, 1 GiB at 4 bytes each; 16384 x 16384 just passes. The product is
    // taken in 64 bits because 65536 x 65536 would overflow an int.
    if (std::int64_t(width) * height > (std::int64_t(1) << 28))
        throw EOutOfResources(u"Bitmap too large");
    QImage resized(width, height, QImage::Format_RGB32);
    resized.fill(qRgb(255, 255, 255));
    if (!image.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image);
    }
    // Replaces the pixels behind the same handle, so a canvas DC that has the bitmap selected
    // needs no reselection.
    image = std::move(resized);
    Changed();
}

TCanvas& TBitmap::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(*this);
    return *FCanvas;
}

TDIB TBitmap::GetDIB() const
{
    QImage image = ImageOf(FHandle);
    int bits = 32;
    switch (FPixelFormat) {
    case pf1bit:
        bits = 1;
        break;
    case pf4bit:
    case pf8bit:
        bits = 8;
        break;
    case pf15bit:
    case pf16bit:
    case pf24bit:
        bits = 24;
        break;
    default:
        bits = 32;
        break;
    }
    QImage converted = image;
    // ThresholdDither picks the closest colour for each pixel instead of spreading the error into
    // a pattern.
    if (bits == 1)
        converted = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    else if (bits == 8)
        converted = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    else if (bits == 24)
        converted = image.convertToFormat(QImage::Format_RGB888);

    const int width = image.width();
    const int height = image.height();
    // Only the palette formats carry a colour table. A 1-bit image has two entries, so Info holds
    // 40 + 2 * 4 = 48 bytes.
    const std::size_t colors = bits <= 8 ? std::size_t(converted.colorCount()) : 0;
    TDIB dib;
    dib.Info.resize(sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD));
    BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = WORD(bits);
    header.biClrUsed = DWORD(colors);
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits need 15 bytes and take 16.
    const std::size_t stride = ((std::size_t(width) * bits + 31) / 32) * 4;
    header.biSizeImage = DWORD(stride * std::size_t(height));
    std::memcpy(dib.Info.data(), &header, sizeof header);
    for (std::size_t i = 0; i < colors; ++i) {
        const QRgb c = converted.color(int(i));
        const RGBQUAD q{Byte(qBlue(c)), Byte(qGreen(c)), Byte(qRed(c)), 0};
        std::memcpy(dib.Info.data() + sizeof header + i * sizeof q, &q, sizeof q);
    }
    // Resizing zero-fills, so the padding at the end of each row is defined.
    dib.Bits.resize(stride * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // The top row of the image goes last: with a height of 3, y = 0 is written to row 2.
        Byte* out = dib.Bits.data() + stride * std::size_t(height - 1 - y);
        const uchar* in = converted.constScanLine(y);
        if (bits == 24) {
            for (int x = 0; x < width; ++x) {
                // RGB888 stores red first, the DIB blue first.
                out[3 * x] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x];
            }
        } else if (bits == 32) {
            // Reading pixels as QRgb relies on the bitmap being kept in a 32-bit format, as
            // SetSize and ImageToBitmap do.
            const auto* px = reinterpret_cast<const QRgb*>(in);
            for (int x = 0; x < width; ++x) {
                out[4 * x] = Byte(qBlue(px[x]));
                out[4 * x + 1] = Byte(qGreen(px[x]));
                out[4 * x + 2] = Byte(qRed(px[x]));
                out[4 * x + 3] = 0;
            }
        } else {
            // Indexed rows already have the DIB's bit layout; the minimum keeps the copy inside
            // both row lengths.
            std::memcpy(out, in, std::min<std::size_t>(stride, std::size_t(converted.bytesPerLine())));
        }
    }
    return dib;
}

void TBitmap::LoadFromStream(TStream& Stream)
{
    const QByteArray bytes = platform::ReadRest(Stream);
    QImage image;
    // Decoding goes to a local image, so bad data raises before the bitmap is touched.
    if (!image.loadFromData(bytes, "BMP") || image.isNull())
        throw EInvalidGraphic(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Bitmap image is not valid")));
    // Taken from the decoded image, because ImageToBitmap converts everything to 32 bits. A depth
    // of 8 gives pf8bit, while 16 falls through to pf32bit.
    const int depth = image.depth();
    platform::ImageToBitmap(image, *this);
    FPixelFormat = depth == 1 ? pf1bit : depth <= 8 ? pf8bit : depth == 24 ? pf24bit : pf32bit;
}

void TBitmap::SaveToStream(TStream& Stream)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image = ImageOf(FHandle);
    // Only pf24bit changes what is written; the other formats save the stored image as it is.
    if (FPixelFormat == pf24bit)
        image = image.convertToFormat(QImage::Format_RGB888);
    if (!image.save(&buffer, "BMP"))
        throw EInvalidGraphic(u"Bitmap image could not be written");
    // The stream receives data only once encoding has succeeded.
    platform::WriteAll(Stream, bytes);
}

void TBitmap::Assign(const TPersistent* Source)
{
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
        if (bitmap == this)
            return;
        // The pixels move behind this bitmap's own handle; the two handles stay separate.
        ImageOf(FHandle) = ImageOf(bitmap->FHandle); // shared until either side paints
        FPixelFormat = bitmap->FPixelFormat;
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect)
{
    HDC dc = canvas.Handle();
    if (!dc || Empty())
        return;
    // Shares the pixels without copying them. Anyone who keeps the pointer still sees this picture
    // after the bitmap is painted on, as QImage copies on write.
    auto image = std::make_shared<const QImage>(ImageOf(FHandle));
    platform::draw::Image(*dc, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, image, 0,
                          0, image->width(), image->height());
}

namespace platform {

QImage BitmapToImage(const TBitmap& bitmap)
{
    return ImageOf(bitmap.Handle());
}

void ImageToBitmap(const QImage& image, TBitmap& bitmap)
{
    if (std::int64_t(image.width()) * image.height() > (std::int64_t(1) << 28))
        throw EOutOfResources(u"Bitmap too large");
    // Converting here keeps the 32-bit format that GetDIB reads directly.
    ImageOf(bitmap.Handle()) = image.convertToFormat(QImage::Format_RGB32);
    // Does what TGraphic::Changed does, which is protected and out of reach for a free function.
    bitmap.SetModified(true);
    if (bitmap.OnChange)
        bitmap.OnChange(&bitmap);
}

} // namespace platform
