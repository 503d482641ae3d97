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

TFont::TFont() : FName(u"ＭＳ Ｐゴシック")
{
    HDC screen = GetDC(nullptr);
    FPixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (FPixelsPerInch <= 0)
        FPixelsPerInch = 96;
}

TFont::~TFont()
{
    Release();
}

void TFont::Release()
{
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = nullptr;
}

void TFont::Modified(bool keepAdopted)
{
    if (!keepAdopted)
        FAdopted.reset();
    Release();
    Changed();
}

void TFont::SetName(const TFontName& value)
{
    if (value.empty() || value == FName)
        return;
    FName = value;
    Modified();
}

void TFont::SetHeight(Integer value)
{
    if (value == FHeight)
        return;
    FHeight = value;
    Modified();
}

Integer TFont::Size() const
{
    return -MulDivRound(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(Integer value)
{
    SetHeight(-MulDivRound(value, FPixelsPerInch, 72));
}

void TFont::SetPixelsPerInch(Integer value)
{
    if (value > 0)
        FPixelsPerInch = value;
}

void TFont::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed(); // the colour is not part of the GDI font: the handle stays
}

void TFont::SetStyle(TFontStyles value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Modified();
}

void TFont::SetCharset(TFontCharset value)
{
    if (value == FCharset)
        return;
    FCharset = value;
    Modified();
}

void TFont::SetPitch(TFontPitch value)
{
    if (value == FPitch || value < fpDefault || value > fpFixed)
        return;
    FPitch = value;
    Modified();
}

void TFont::SetOrientation(Integer value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    Modified();
}

LOGFONTW TFont::LogFont() const
{
    if (FAdopted)
        return *FAdopted;
    LOGFONTW lf;
    lf.lfHeight = FHeight;
    lf.lfEscapement = FOrientation;
    lf.lfOrientation = FOrientation;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = FStyle.Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = FCharset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = FPitch == fpFixed      ? FIXED_PITCH
                          : FPitch == fpVariable ? VARIABLE_PITCH
                                                 : DEFAULT_PITCH;
    SetFaceName(lf, FName);
    return lf;
}

HFONT TFont::Handle() const
{
    if (!FHandle) {
        const LOGFONTW lf = LogFont();
        FHandle = CreateFontIndirectW(&lf);
    }
    return FHandle;
}

void TFont::SetHandle(HFONT value)
{
    LOGFONTW lf;
    if (!value || value == FHandle || GetObjectType(value) != OBJ_FONT ||
        GetObjectW(value, sizeof lf, &lf) != int(sizeof lf))
        return;
    Release();
    FHandle = value;
    FAdopted = lf;
    FHeight = lf.lfHeight;
    FOrientation = lf.lfEscapement;
    TFontStyles style;
    if (lf.lfWeight >= FW_SEMIBOLD)
        style.Include(fsBold);
    if (lf.lfItalic)
        style.Include(fsItalic);
    if (lf.lfUnderline)
        style.Include(fsUnderline);
    if (lf.lfStrikeOut)
        style.Include(fsStrikeOut);
    FStyle = style;
    FCharset = lf.lfCharSet;
    const BYTE pitch = lf.lfPitchAndFamily & 0x03;
    FPitch = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
    if (const String face = FaceNameOf(lf); !face.empty())
        FName = face;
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
    FName = font->FName;
    FStyle = font->FStyle;
    FCharset = font->FCharset;
    FPitch = font->FPitch;
    FOrientation = font->FOrientation;
    FColor = font->FColor;
    FAdopted = font->FAdopted;
    if (font->FPixelsPerInch == FPixelsPerInch) {
        FHeight = font->FHeight;
    } else {
        // Keep the point size: the height in this font's resolution.
        FHeight = -MulDivRound(font->Size(), FPixelsPerInch, 72);
        if (FAdopted)
            FAdopted->lfHeight = FHeight;
    }
    Modified(true);
}
