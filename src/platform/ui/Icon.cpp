// SPDX-License-Identifier: MIT
#include "platform/ui/Icon.h"

#include "platform/gdi/Drawing_p.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicStreams_p.h"
#include "platform/rtl/Messages_p.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/IconQt_p.h"

#include <QBuffer>
#include <QImageReader>

QVPREV_REGISTER_CLASS(TIcon)

void TIcon::DeclarePublished(TClassBuilder<TIcon>&) {}

namespace platform {

QImage IconData::Image(const TIcon& icon)
{
    return icon.FImage ? *static_cast<const QImage*>(icon.FImage.get()) : QImage();
}

void IconData::SetImage(TIcon& icon, const QImage& image)
{
    if (image.isNull())
        icon.FImage.reset();
    else
        icon.FImage =
            std::make_shared<const QImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

} // namespace platform

TIcon::TIcon() = default;
TIcon::~TIcon() = default;

bool TIcon::Empty() const
{
    return !FImage;
}

Integer TIcon::Width() const
{
    return platform::IconData::Image(*this).width();
}

Integer TIcon::Height() const
{
    return platform::IconData::Image(*this).height();
}

void TIcon::SetWidth(Integer value)
{
    if (value != Width())
        throw EInvalidGraphic(u"Cannot change the size of an icon");
}

void TIcon::SetHeight(Integer value)
{
    if (value != Height())
        throw EInvalidGraphic(u"Cannot change the size of an icon");
}

void TIcon::LoadFromStream(TStream& Stream)
{
    QByteArray bytes = platform::ReadRest(Stream);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ICO");
    QImage best;
    // An icon file holds several pictures; keep the largest.
    do {
        const QImage image = reader.read();
        if (!image.isNull() && image.width() * image.height() > best.width() * best.height())
            best = image;
    } while (reader.jumpToNextImage());
    if (best.isNull())
        throw EInvalidGraphic(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Icon image is not valid")));
    platform::IconData::SetImage(*this, best);
    Changed();
}

void TIcon::SaveToStream(TStream& Stream)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Empty() && !platform::IconData::Image(*this).save(&buffer, "ICO"))
        throw EInvalidGraphic(u"Icon image could not be written");
    platform::WriteAll(Stream, bytes);
}

void TIcon::Assign(const TPersistent* Source)
{
    if (!Source) {
        FImage.reset();
        Changed();
        return;
    }
    if (auto* icon = dynamic_cast<const TIcon*>(Source)) {
        FImage = icon->FImage;
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TIcon::Draw(TCanvas& Canvas, const TRect& Rect)
{
    HDC dc = Canvas.Handle();
    if (!dc || Empty())
        return;
    auto image = std::make_shared<const QImage>(platform::IconData::Image(*this));
    platform::draw::Image(*dc, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), image, 0, 0, image->width(),
                          image->height());
}
