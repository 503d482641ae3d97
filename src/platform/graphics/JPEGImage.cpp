// SPDX-License-Identifier: MIT
#include "platform/graphics/JPEGImage.h"

#include "platform/gdi/DeviceContext_p.h"
#include "platform/gdi/Drawing_p.h"
#include "platform/gdi/EncodedPictures_p.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicStreams_p.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/rtl/Messages_p.h"
#include "platform/rtl/TypInfo.h"

#include <QBuffer>
#include <QImageReader>

#include <mutex>

// The compressed bytes, their size, and the decoded image once someone needed it.
struct TJPEGImage::Data {
    QByteArray bytes;
    QSize size;
    mutable std::once_flag decodeOnce;
    mutable std::shared_ptr<const QImage> image;

    const QImage& Image() const
    {
        std::call_once(decodeOnce, [this] {
            QImage decoded;
            decoded.loadFromData(bytes, "JPEG");
            image = std::make_shared<const QImage>(decoded.convertToFormat(QImage::Format_RGB32));
            platform::NoteJpegSource(image, bytes);
        });
        return *image;
    }
};

QVPREV_REGISTER_CLASS(TJPEGImage)
void TJPEGImage::DeclarePublished(TClassBuilder<TJPEGImage>&) {}

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

bool TJPEGImage::Empty() const
{
    return !FData;
}

Integer TJPEGImage::Width() const
{
    return FData ? FData->size.width() : 0;
}

Integer TJPEGImage::Height() const
{
    return FData ? FData->size.height() : 0;
}

void TJPEGImage::SetWidth(Integer)
{
    throw EInvalidGraphic(u"Cannot change the size of a JPEG image");
}

void TJPEGImage::SetHeight(Integer)
{
    throw EInvalidGraphic(u"Cannot change the size of a JPEG image");
}

void TJPEGImage::DIBNeeded()
{
    if (FData)
        FData->Image();
}

void TJPEGImage::LoadFromStream(TStream& Stream)
{
    auto data = std::make_shared<Data>();
    data->bytes = platform::ReadRest(Stream);
    QBuffer buffer(&data->bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPEG");
    data->size = reader.size();
    // The size from the header alone; the pixels must decode too.
    constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;
    if (!reader.canRead() || data->size.isEmpty() ||
        std::int64_t(data->size.width()) * data->size.height() > kMaxPixels)
        throw EInvalidGraphic(platform::Message(QT_TRANSLATE_NOOP("qvprev", "JPEG image is not valid")));
    if (data->Image().isNull() || data->Image().size() != data->size)
        throw EInvalidGraphic(platform::Message(QT_TRANSLATE_NOOP("qvprev", "JPEG image is not valid")));
    FData = std::move(data);
    Changed();
}

void TJPEGImage::SaveToStream(TStream& Stream)
{
    if (FData)
        platform::WriteAll(Stream, FData->bytes);
}

void TJPEGImage::Assign(const TPersistent* Source)
{
    if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(Source)) {
        if (jpeg != this) {
            FData = jpeg->FData;
            FQuality = jpeg->FQuality;
            Changed();
        }
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
        auto data = std::make_shared<Data>();
        const QImage image = platform::BitmapToImage(*bitmap);
        QBuffer buffer(&data->bytes);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "JPEG", FQuality))
            throw EInvalidGraphic(u"JPEG image could not be made");
        data->size = image.size();
        FData = std::move(data);
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) const
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
        platform::ImageToBitmap(FData ? FData->Image() : QImage(), *bitmap);
        bitmap->SetPixelFormat(pf24bit);
        return;
    }
    TGraphic::AssignTo(Dest);
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect)
{
    HDC dc = canvas.Handle();
    if (!dc || !FData)
        return;
    std::shared_ptr<const QImage> image(FData, &FData->Image());
    platform::draw::Image(*dc, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, image, 0,
                          0, image->width(), image->height());
}
