// SPDX-License-Identifier: MIT
#include "platform/ui/Picture.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicStreams_p.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/RasterImage.h"
#include "platform/rtl/Messages_p.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Icon.h"

#include <algorithm>

QVPREV_REGISTER_CLASS(TPicture)

void TPicture::DeclarePublished(TClassBuilder<TPicture>&) {}

namespace {

String LowerCase(String text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; });
    return text;
}

String LowerExtension(const String& fileName)
{
    const auto dot = fileName.find_last_of(u'.');
    const auto slash = fileName.find_last_of(u'/');
    if (dot == String::npos || (slash != String::npos && dot < slash))
        return String();
    return LowerCase(fileName.substr(dot));
}

bool IsPictureExtension(const String& ext)
{
    for (const char16_t* known : {u".bmp", u".emf", u".wmf", u".ico", u".jpg", u".jpeg", u".png", u".gif"})
        if (ext == known)
            return true;
    return false;
}

std::unique_ptr<TGraphic> CopyOf(const TGraphic& source)
{
    std::unique_ptr<TGraphic> copy;
    if (dynamic_cast<const TBitmap*>(&source))
        copy = std::make_unique<TBitmap>();
    else if (dynamic_cast<const TMetafile*>(&source))
        copy = std::make_unique<TMetafile>();
    else if (dynamic_cast<const TIcon*>(&source))
        copy = std::make_unique<TIcon>();
    else if (dynamic_cast<const TJPEGImage*>(&source))
        copy = std::make_unique<TJPEGImage>();
    else if (dynamic_cast<const TPngImage*>(&source))
        copy = std::make_unique<TPngImage>();
    else if (dynamic_cast<const TGIFImage*>(&source))
        copy = std::make_unique<TGIFImage>();
    else
        throw EInvalidGraphic(u"Cannot hold a " + source.ClassName() + u" in a picture");
    copy->Assign(&source);
    return copy;
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Replace(std::unique_ptr<TGraphic> graphic)
{
    FGraphic = std::move(graphic);
    if (FGraphic)
        FGraphic->OnChange = [this](TObject*) {
            if (OnChange)
                OnChange(this);
        };
    if (OnChange)
        OnChange(this);
}

void TPicture::SetGraphic(const TGraphic* Value)
{
    Replace(Value ? CopyOf(*Value) : nullptr);
}

template <class T> T* TPicture::As()
{
    if (auto* g = dynamic_cast<T*>(FGraphic.get()))
        return g;
    Replace(std::make_unique<T>());
    return static_cast<T*>(FGraphic.get());
}

TBitmap* TPicture::Bitmap()
{
    return As<TBitmap>();
}
TMetafile* TPicture::Metafile()
{
    return As<TMetafile>();
}
TIcon* TPicture::Icon()
{
    return As<TIcon>();
}

Integer TPicture::Width() const
{
    return FGraphic ? FGraphic->Width() : 0;
}
Integer TPicture::Height() const
{
    return FGraphic ? FGraphic->Height() : 0;
}

void TPicture::LoadFromFile(const String& FileName)
{
    const String ext = LowerExtension(FileName);
    if (!IsPictureExtension(ext))
        throw EInvalidGraphic(
            platform::Message(QT_TRANSLATE_NOOP("qvprev", "Unknown picture file extension (%1)"), {ext}));
    TMemoryStream data;
    data.LoadFromFile(FileName);
    LoadFromStream(ext, data);
}

void TPicture::LoadFromStream(const String& Extension, TStream& Stream)
{
    const String ext = LowerCase(Extension);
    std::unique_ptr<TGraphic> graphic;
    if (ext == u".bmp")
        graphic = std::make_unique<TBitmap>();
    else if (ext == u".emf" || ext == u".wmf")
        graphic = std::make_unique<TMetafile>();
    else if (ext == u".ico")
        graphic = std::make_unique<TIcon>();
    else if (ext == u".jpg" || ext == u".jpeg")
        graphic = std::make_unique<TJPEGImage>();
    else if (ext == u".png")
        graphic = std::make_unique<TPngImage>();
    else if (ext == u".gif")
        graphic = std::make_unique<TGIFImage>();
    else
        throw EInvalidGraphic(
            platform::Message(QT_TRANSLATE_NOOP("qvprev", "Unknown picture file extension (%1)"), {ext}));
    graphic->LoadFromStream(Stream);
    Replace(std::move(graphic));
}

void TPicture::SaveToFile(const String& FileName)
{
    if (FGraphic)
        FGraphic->SaveToFile(FileName);
}

void TPicture::Assign(const TPersistent* Source)
{
    if (!Source) {
        Replace(nullptr);
    } else if (auto* picture = dynamic_cast<const TPicture*>(Source)) {
        Replace(picture->FGraphic ? CopyOf(*picture->FGraphic) : nullptr);
    } else if (auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
        Replace(CopyOf(*graphic));
    } else {
        TPersistent::Assign(Source);
    }
}

void TPicture::AssignTo(TPersistent* Dest) const
{
    if (auto* graphic = dynamic_cast<TGraphic*>(Dest); graphic && FGraphic) {
        graphic->Assign(FGraphic.get());
        return;
    }
    TPersistent::AssignTo(Dest);
}
