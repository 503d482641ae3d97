// SPDX-License-Identifier: MIT
#include "platform/gdi/GraphicsObjects.h"

#include "platform/rtl/TypInfo.h"

QVPREV_REGISTER_CLASS(TGraphicsObject)
void TGraphicsObject::DeclarePublished(TClassBuilder<TGraphicsObject>&) {}

void TGraphicsObject::Changed()
{
    if (OnChange)
        OnChange(this);
}

// ---- TPen ----------------------------------------------------------------------------------

QVPREV_REGISTER_CLASS(TPen)
void TPen::DeclarePublished(TClassBuilder<TPen>& c)
{
    c.ColorProp(u"Color", &TPen::Color, &TPen::SetColor).Default(clBlack);
    c.EnumProp(
         u"Style", &TPen::Style, &TPen::SetStyle,
         {u"TPenStyle",
          {u"psSolid", u"psDash", u"psDot", u"psDashDot", u"psDashDotDot", u"psClear", u"psInsideFrame"}})
        .Default(psSolid);
    c.IntProp(u"Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

TPen::~TPen()
{
    Release();
}

void TPen::Release()
{
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = nullptr;
}

void TPen::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Release();
    Changed();
}

void TPen::SetStyle(TPenStyle value)
{
    if (value == FStyle || value < psSolid || value > psInsideFrame)
        return;
    FStyle = value;
    Release();
    Changed();
}

void TPen::SetWidth(Integer value)
{
    if (value == FWidth || value < 0)
        return;
    FWidth = value;
    Release();
    Changed();
}

HPEN TPen::Handle() const
{
    if (!FHandle)
        FHandle = CreatePen(int(FStyle), FWidth, ColorToRGB(FColor));
    return FHandle;
}

void TPen::Assign(const TPersistent* Source)
{
    if (const auto* pen = dynamic_cast<const TPen*>(Source)) {
        if (pen == this)
            return;
        FColor = pen->FColor;
        FStyle = pen->FStyle;
        FWidth = pen->FWidth;
        Release();
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

// ---- TBrush --------------------------------------------------------------------------------

QVPREV_REGISTER_CLASS(TBrush)
void TBrush::DeclarePublished(TClassBuilder<TBrush>& c)
{
    c.ColorProp(u"Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite);
    c.EnumProp(u"Style", &TBrush::Style, &TBrush::SetStyle,
               {u"TBrushStyle",
                {u"bsSolid", u"bsClear", u"bsHorizontal", u"bsVertical", u"bsFDiagonal", u"bsBDiagonal",
                 u"bsCross", u"bsDiagCross"}})
        .Default(bsSolid);
}

TBrush::~TBrush()
{
    Release();
}

void TBrush::Release()
{
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = nullptr;
}

void TBrush::SetColor(TColor value)
{
    if (value == FColor && FStyle != bsClear)
        return;
    FColor = value;
    if (FStyle == bsClear)
        FStyle = bsSolid;
    Release();
    Changed();
}

void TBrush::SetStyle(TBrushStyle value)
{
    if (value == FStyle || value < bsSolid || value > bsDiagCross)
        return;
    FStyle = value;
    Release();
    Changed();
}

HBRUSH TBrush::Handle() const
{
    if (!FHandle) {
        LOGBRUSH brush;
        brush.lbColor = ColorToRGB(FColor);
        switch (FStyle) {
        case bsSolid:
            brush.lbStyle = BS_SOLID;
            break;
        case bsClear:
            brush.lbStyle = BS_NULL;
            break;
        default:
            brush.lbStyle = BS_HATCHED;
            brush.lbHatch = std::uintptr_t(int(FStyle) - int(bsHorizontal) + HS_HORIZONTAL);
            break;
        }
        FHandle = CreateBrushIndirect(&brush);
    }
    return FHandle;
}

void TBrush::Assign(const TPersistent* Source)
{
    if (const auto* brush = dynamic_cast<const TBrush*>(Source)) {
        if (brush == this)
            return;
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        Release();
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}
