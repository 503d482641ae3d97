// SPDX-License-Identifier: MIT
#include "platform/text/Font.h"

#include "platform/rtl/TypInfo.h"
#include "platform/text/GdiText.h"

#include <cmath>

namespace {

// Round half away from zero of a * b / c, in 64 bits.
Integer MulDivRound(Integer a, Integer b, Integer c)
{
    if (c == 0)
        return 0;
    const double v = double(a) * double(b) / double(c);
    return Integer(v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5));
}

const TIdentMap& CharsetIdents()
{
    static const TIdentMap map{
        {ANSI_CHARSET, u"ANSI_CHARSET"},
        {DEFAULT_CHARSET, u"DEFAULT_CHARSET"},
        {SYMBOL_CHARSET, u"SYMBOL_CHARSET"},
        {SHIFTJIS_CHARSET, u"SHIFTJIS_CHARSET"},
        {HANGEUL_CHARSET, u"HANGEUL_CHARSET"},
        {GB2312_CHARSET, u"GB2312_CHARSET"},
        {CHINESEBIG5_CHARSET, u"CHINESEBIG5_CHARSET"},
        {OEM_CHARSET, u"OEM_CHARSET"},
    };
    return map;
}

} // namespace

QVPREV_REGISTER_CLASS(TFont)
void TFont::DeclarePublished(TClassBuilder<TFont>& c)
{
    c.IntProp(u"Charset", &TFont::Charset, &TFont::SetCharset).Idents(CharsetIdents());
    c.ColorProp(u"Color", &TFont::Color, &TFont::SetColor).Default(clWindowText);
    c.IntProp(u"Height", &TFont::Height, &TFont::SetHeight);
    c.StrProp(u"Name", &TFont::Name, &TFont::SetName);
    c.IntProp(u"Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0);
    c.EnumProp(u"Pitch", &TFont::Pitch, &TFont::SetPitch,
               {u"TFontPitch", {u"fpDefault", u"fpVariable", u"fpFixed"}})
        .Default(fpDefault);
    c.SetProp(u"Style", &TFont::Style, &TFont::SetStyle,
              {u"TFontStyle", {u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"}})
        .Default(TFontStyles{});
}

TFont::TFont() : name_(u"ＭＳ Ｐゴシック")
{
    HDC screen = GetDC(nullptr);
    pixelsPerInch_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (pixelsPerInch_ <= 0)
        pixelsPerInch_ = 96;
}

TFont::~TFont()
{
    Release();
}

void TFont::Release()
{
    if (handle_)
        DeleteObject(handle_);
    handle_ = nullptr;
}

void TFont::Modified(bool keepAdopted)
{
    if (!keepAdopted)
        adopted_.reset();
    Release();
    Changed();
}

void TFont::SetName(const TFontName& value)
{
    if (value.empty() || value == name_)
        return;
    name_ = value;
    Modified();
}

void TFont::SetHeight(Integer value)
{
    if (value == height_)
        return;
    height_ = value;
    Modified();
}

Integer TFont::Size() const
{
    return -MulDivRound(height_, 72, pixelsPerInch_);
}

void TFont::SetSize(Integer value)
{
    SetHeight(-MulDivRound(value, pixelsPerInch_, 72));
}

void TFont::SetPixelsPerInch(Integer value)
{
    if (value > 0)
        pixelsPerInch_ = value;
}

void TFont::SetColor(TColor value)
{
    if (value == color_)
        return;
    color_ = value;
    Changed(); // the colour is not part of the GDI font: the handle stays
}

void TFont::SetStyle(TFontStyles value)
{
    if (value == style_)
        return;
    style_ = value;
    Modified();
}

void TFont::SetCharset(TFontCharset value)
{
    if (value == charset_)
        return;
    charset_ = value;
    Modified();
}

void TFont::SetPitch(TFontPitch value)
{
    if (value == pitch_ || value < fpDefault || value > fpFixed)
        return;
    pitch_ = value;
    Modified();
}

void TFont::SetOrientation(Integer value)
{
    if (value == orientation_)
        return;
    orientation_ = value;
    Modified();
}

LOGFONTW TFont::LogFont() const
{
    if (adopted_)
        return *adopted_;
    LOGFONTW lf;
    lf.lfHeight = height_;
    lf.lfEscapement = orientation_;
    lf.lfOrientation = orientation_;
    lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style_.Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = style_.Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = style_.Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = charset_;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = pitch_ == fpFixed      ? FIXED_PITCH
                          : pitch_ == fpVariable ? VARIABLE_PITCH
                                                 : DEFAULT_PITCH;
    SetFaceName(lf, name_);
    return lf;
}

HFONT TFont::Handle()
{
    if (!handle_) {
        const LOGFONTW lf = LogFont();
        handle_ = CreateFontIndirectW(&lf);
    }
    return handle_;
}

void TFont::SetHandle(HFONT value)
{
    LOGFONTW lf;
    if (!value || value == handle_ || GetObjectType(value) != OBJ_FONT ||
        GetObjectW(value, sizeof lf, &lf) != int(sizeof lf))
        return;
    Release();
    handle_ = value;
    adopted_ = lf;
    height_ = lf.lfHeight;
    orientation_ = lf.lfEscapement;
    TFontStyles style;
    if (lf.lfWeight >= FW_SEMIBOLD)
        style.Include(fsBold);
    if (lf.lfItalic)
        style.Include(fsItalic);
    if (lf.lfUnderline)
        style.Include(fsUnderline);
    if (lf.lfStrikeOut)
        style.Include(fsStrikeOut);
    style_ = style;
    charset_ = lf.lfCharSet;
    const BYTE pitch = lf.lfPitchAndFamily & 0x03;
    pitch_ = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
    if (const String face = FaceNameOf(lf); !face.empty())
        name_ = face;
    Changed();
}

void TFont::Assign(const TPersistent* Source)
{
    const auto* font = dynamic_cast<const TFont*>(Source);
    if (!font) {
        TGraphicsObject::Assign(Source);
        return;
    }
    if (font == this)
        return;
    name_ = font->name_;
    style_ = font->style_;
    charset_ = font->charset_;
    pitch_ = font->pitch_;
    orientation_ = font->orientation_;
    color_ = font->color_;
    adopted_ = font->adopted_;
    if (font->pixelsPerInch_ == pixelsPerInch_) {
        height_ = font->height_;
    } else {
        // Keep the point size: the height in this font's resolution.
        height_ = -MulDivRound(font->Size(), pixelsPerInch_, 72);
        if (adopted_)
            adopted_->lfHeight = height_;
    }
    Modified(true);
}
