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
    if (handle_)
        DeleteObject(handle_);
    handle_ = nullptr;
}

void TPen::SetColor(TColor value)
{
    if (value == color_)
        return;
    color_ = value;
    Release();
    Changed();
}

void TPen::SetStyle(TPenStyle value)
{
    if (value == style_ || value < psSolid || value > psInsideFrame)
        return;
    style_ = value;
    Release();
    Changed();
}

void TPen::SetWidth(Integer value)
{
    if (value == width_ || value < 0)
        return;
    width_ = value;
    Release();
    Changed();
}

HPEN TPen::Handle()
{
    if (!handle_)
        handle_ = CreatePen(int(style_), width_, ColorToRGB(color_));
    return handle_;
}

void TPen::Assign(const TPersistent* Source)
{
    if (const auto* pen = dynamic_cast<const TPen*>(Source)) {
        if (pen == this)
            return;
        color_ = pen->color_;
        style_ = pen->style_;
        width_ = pen->width_;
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
    if (handle_)
        DeleteObject(handle_);
    handle_ = nullptr;
}

void TBrush::SetColor(TColor value)
{
    if (value == color_ && style_ != bsClear)
        return;
    color_ = value;
    if (style_ == bsClear)
        style_ = bsSolid;
    Release();
    Changed();
}

void TBrush::SetStyle(TBrushStyle value)
{
    if (value == style_ || value < bsSolid || value > bsDiagCross)
        return;
    style_ = value;
    Release();
    Changed();
}

HBRUSH TBrush::Handle()
{
    if (!handle_) {
        LOGBRUSH brush;
        brush.lbColor = ColorToRGB(color_);
        switch (style_) {
        case bsSolid:
            brush.lbStyle = BS_SOLID;
            break;
        case bsClear:
            brush.lbStyle = BS_NULL;
            break;
        default:
            brush.lbStyle = BS_HATCHED;
            brush.lbHatch = std::uintptr_t(int(style_) - int(bsHorizontal) + HS_HORIZONTAL);
            break;
        }
        handle_ = CreateBrushIndirect(&brush);
    }
    return handle_;
}

void TBrush::Assign(const TPersistent* Source)
{
    if (const auto* brush = dynamic_cast<const TBrush*>(Source)) {
        if (brush == this)
            return;
        color_ = brush->color_;
        style_ = brush->style_;
        Release();
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}
