// SPDX-License-Identifier: MIT
#include "platform/ui/Clipboard.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/graphics/Metafile.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Icon.h"
#include "platform/ui/IconQt_p.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRuntime_p.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

QVPREV_REGISTER_CLASS(TClipboard)

void TClipboard::DeclarePublished(TClassBuilder<TClipboard>&) {}

namespace {

const char* const PdfType = "application/pdf";
const char* const EmfType = "image/emf";

QClipboard& Board()
{
    platform::EnsureUi();
    return *QGuiApplication::clipboard();
}

// The raster form of a page image: its physical size at the screen's resolution.
QImage RasterOf(const TMetafile& metafile)
{
    const Integer dpi = Screen->PixelsPerInch();
    QSize size(int(Int64(metafile.MMWidth()) * dpi / 2540), int(Int64(metafile.MMHeight()) * dpi / 2540));
    if (size.isEmpty())
        size = QSize(metafile.Width(), metafile.Height());
    return platform::RenderMetafile(metafile, size, Qt::white);
}

void PutGraphic(const TGraphic& graphic)
{
    auto data = std::make_unique<QMimeData>();
    if (auto* metafile = dynamic_cast<const TMetafile*>(&graphic)) {
        if (!metafile->Empty()) {
            data->setImageData(RasterOf(*metafile));
            data->setData(PdfType, platform::RenderMetafileToPdf(*metafile));
            // The metafile data too, when the page can be written in the file format.
            try {
                TMemoryStream emf;
                const_cast<TMetafile*>(metafile)->SaveToStream(emf);
                data->setData(EmfType,
                              QByteArray(reinterpret_cast<const char*>(emf.Memory()), int(emf.Size())));
            } catch (const Exception&) {
            }
        }
    } else if (auto* bitmap = dynamic_cast<const TBitmap*>(&graphic)) {
        if (!bitmap->Empty())
            data->setImageData(platform::BitmapToImage(*bitmap));
    } else if (auto* icon = dynamic_cast<const TIcon*>(&graphic)) {
        if (!icon->Empty())
            data->setImageData(platform::IconData::Image(*icon));
    } else {
        throw EConvertError(u"Cannot assign a " + graphic.ClassName() + u" to a TClipboard");
    }
    Board().setMimeData(data.release());
}

} // namespace

void TClipboard::Clear()
{
    Board().clear();
}

bool TClipboard::HasFormat(Word Format) const
{
    const QMimeData* data = Board().mimeData();
    if (!data)
        return false;
    switch (Format) {
    case CF_BITMAP:
    case CF_DIB:
        return data->hasImage();
    case CF_ENHMETAFILE:
        return data->hasFormat(EmfType);
    case CF_TEXT:
    case CF_UNICODETEXT:
        return data->hasText();
    default:
        return false;
    }
}

String TClipboard::AsText() const
{
    return Board().text().toStdU16String();
}

void TClipboard::SetAsText(const String& Value)
{
    Board().setText(QString::fromStdU16String(Value));
}

void TClipboard::Assign(const TPersistent* Source)
{
    if (auto* picture = dynamic_cast<const TPicture*>(Source)) {
        if (picture->Graphic())
            PutGraphic(*picture->Graphic());
        else
            Clear();
    } else if (auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
        PutGraphic(*graphic);
    } else {
        TPersistent::Assign(Source);
    }
}

void TClipboard::AssignTo(TPersistent* Dest) const
{
    const QMimeData* data = Board().mimeData();
    if (auto* metafile = dynamic_cast<TMetafile*>(Dest)) {
        if (!data || !data->hasFormat(EmfType))
            throw EInvalidGraphic(u"The clipboard holds no page image");
        const QByteArray bytes = data->data(EmfType);
        TMemoryStream stream;
        stream.WriteBuffer(bytes.constData(), bytes.size());
        stream.SetPosition(0);
        metafile->LoadFromStream(stream);
        return;
    }
    TBitmap* bitmap = dynamic_cast<TBitmap*>(Dest);
    if (auto* picture = dynamic_cast<TPicture*>(Dest))
        bitmap = picture->Bitmap();
    if (!bitmap) {
        TPersistent::AssignTo(Dest);
        return;
    }
    const QImage image = data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull())
        throw EInvalidGraphic(u"The clipboard holds no picture");
    platform::ImageToBitmap(image, *bitmap);
}

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}
