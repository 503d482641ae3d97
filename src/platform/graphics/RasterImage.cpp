// SPDX-License-Identifier: MIT
#include "platform/graphics/RasterImage.h"

#include "platform/gdi/Drawing_p.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicStreams_p.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/rtl/Messages_p.h"
#include "platform/rtl/TypInfo.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

QVPREV_REGISTER_CLASS(TRasterImage)
void TRasterImage::DeclarePublished(TClassBuilder<TRasterImage>&) {}
QVPREV_REGISTER_CLASS(TPngImage)
void TPngImage::DeclarePublished(TClassBuilder<TPngImage>&) {}
QVPREV_REGISTER_CLASS(TGIFImage)
void TGIFImage::DeclarePublished(TClassBuilder<TGIFImage>&) {}

namespace {

const QImage& ImageOf(const std::shared_ptr<const void>& image)
{
    static const QImage empty;
    return image ? *static_cast<const QImage*>(image.get()) : empty;
}

String FormatName(const char* format)
{
    String name;
    for (const char* p = format; *p; ++p)
        name += char16_t(*p);
    return name;
}

} // namespace

TRasterImage::TRasterImage(const char* format) : FFormat(format) {}
TRasterImage::~TRasterImage() = default;

TPngImage::TPngImage() : TRasterImage("PNG") {}
TGIFImage::TGIFImage() : TRasterImage("GIF") {}

bool TRasterImage::Empty() const
{
    return ImageOf(FImage).isNull();
}
Integer TRasterImage::Width() const
{
    return ImageOf(FImage).width();
}
Integer TRasterImage::Height() const
{
    return ImageOf(FImage).height();
}

void TRasterImage::SetWidth(Integer value)
{
    if (value != Width())
        throw EInvalidGraphic(u"Cannot change the size of a " + FormatName(FFormat) + u" image");
}

void TRasterImage::SetHeight(Integer value)
{
    if (value != Height())
        throw EInvalidGraphic(u"Cannot change the size of a " + FormatName(FFormat) + u" image");
}

void TRasterImage::LoadFromStream(TStream& Stream)
{
    QByteArray bytes = platform::ReadRest(Stream);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, FFormat);
    reader.setAutoTransform(true);
    const String invalid =
        platform::Message(QT_TRANSLATE_NOOP("qvprev", "%1 image is not valid"), {FormatName(FFormat)});
    // The size from the header bounds the decoding; the pixels must decode to it.
    const QSize size = reader.size();
    if (!reader.canRead() || size.isEmpty())
        throw EInvalidGraphic(invalid);
    if (Int64(size.width()) * size.height() > kMaxPixels)
        throw EInvalidGraphic(
            platform::Message(QT_TRANSLATE_NOOP("qvprev", "%1 image is too large"), {FormatName(FFormat)}));
    QImage image = reader.read();
    if (image.isNull() || Int64(image.width()) * image.height() > kMaxPixels)
        throw EInvalidGraphic(invalid);
    // Colours as the file gives them, not premultiplied: the pixels of a half-transparent
    // picture go to paper exactly.
    FImage = std::make_shared<const QImage>(
        image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32));
    Changed();
}

void TRasterImage::SaveToStream(TStream& Stream)
{
    if (Empty())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!ImageOf(FImage).save(&buffer, FFormat))
        throw EInvalidGraphic(FormatName(FFormat) + u" image could not be written");
    platform::WriteAll(Stream, bytes);
}

void TRasterImage::Assign(const TPersistent* Source)
{
    if (const auto* image = dynamic_cast<const TRasterImage*>(Source);
        image && image->ClassType() == ClassType()) {
        if (image != this) {
            FImage = image->FImage;
            Changed();
        }
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
        FImage = std::make_shared<const QImage>(
            platform::BitmapToImage(*bitmap).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TRasterImage::AssignTo(TPersistent* Dest) const
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
        const QImage& image = ImageOf(FImage);
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        if (!image.isNull()) {
            QPainter painter(&flat);
            painter.drawImage(0, 0, image);
        }
        platform::ImageToBitmap(flat, *bitmap);
        bitmap->SetPixelFormat(pf24bit);
        return;
    }
    TGraphic::AssignTo(Dest);
}

void TRasterImage::Draw(TCanvas& Canvas, const TRect& Rect)
{
    HDC dc = Canvas.Handle();
    if (!dc || Empty())
        return;
    std::shared_ptr<const QImage> image(FImage, &ImageOf(FImage));
    platform::draw::Image(*dc, Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top, image, 0,
                          0, image->width(), image->height());
}
