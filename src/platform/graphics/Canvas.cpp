// SPDX-License-Identifier: MIT
#include "platform/graphics/Canvas.h"

#include "platform/graphics/Graphic.h"
#include "platform/rtl/TypInfo.h"
#include "platform/text/GdiText.h"
#include "platform/text/TextOutput_p.h"

#include <algorithm>
#include <climits>
#include <vector>

QVPREV_REGISTER_CLASS(TCanvas)
void TCanvas::DeclarePublished(TClassBuilder<TCanvas>&) {}

TCanvas::TCanvas()
    : pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()), font_(std::make_unique<TFont>())
{
    pen_->OnChange = [this](TObject*) { penValid_ = false; };
    brush_->OnChange = [this](TObject*) { brushValid_ = false; };
    font_->OnChange = [this](TObject*) { fontValid_ = false; };
}

TCanvas::~TCanvas() = default;

HDC TCanvas::Dc()
{
    if (!handle_)
        CreateHandle();
    return handle_;
}

HDC TCanvas::Handle()
{
    return Dc() ? RequiredHandle(true, true, true) : nullptr;
}

void TCanvas::SetHandle(HDC dc)
{
    if (dc == handle_)
        return;
    handle_ = dc;
    InvalidateObjects();
}

void TCanvas::InvalidateObjects()
{
    penValid_ = false;
    brushValid_ = false;
    fontValid_ = false;
}

HDC TCanvas::RequiredHandle(bool pen, bool brush, bool font)
{
    HDC dc = Dc();
    if (!dc)
        throw EInvalidOperation(u"Canvas does not allow drawing");
    if (pen && !penValid_) {
        SelectObject(dc, pen_->Handle());
        penValid_ = true;
    }
    if (brush && !brushValid_) {
        SelectObject(dc, brush_->Handle());
        if (brush_->Style() == bsSolid) {
            SetBkColor(dc, ColorToRGB(brush_->Color()));
            SetBkMode(dc, OPAQUE);
        } else {
            SetBkColor(dc, ~ColorToRGB(brush_->Color()) & 0xFFFFFF);
            SetBkMode(dc, TRANSPARENT);
        }
        brushValid_ = true;
    }
    if (font && !fontValid_) {
        SelectObject(dc, font_->Handle());
        SetTextColor(dc, ColorToRGB(font_->Color()));
        fontValid_ = true;
    }
    return dc;
}

TPoint TCanvas::PenPos() const
{
    // A canvas whose DC is not made yet is at the DC's starting position.
    POINT p{};
    if (handle_)
        GetCurrentPositionEx(handle_, &p);
    return p;
}

TRect TCanvas::ClipRect()
{
    RECT r{};
    if (HDC dc = Dc())
        GetClipBox(dc, &r);
    return r;
}

void TCanvas::MoveTo(Integer X, Integer Y)
{
    MoveToEx(RequiredHandle(false, false), X, Y, nullptr);
}

void TCanvas::LineTo(Integer X, Integer Y)
{
    ::LineTo(RequiredHandle(true, true), X, Y);
}

void TCanvas::Polyline(std::span<const TPoint> Points)
{
    ::Polyline(RequiredHandle(true, true), Points.data(), int(Points.size()));
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    ::Rectangle(RequiredHandle(true, true), X1, Y1, X2, Y2);
}

void TCanvas::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    ::Ellipse(RequiredHandle(true, true), X1, Y1, X2, Y2);
}

void TCanvas::FillRect(const TRect& Rect)
{
    HDC dc = RequiredHandle(false, true);
    ::FillRect(dc, &Rect, brush_->Handle());
}

void TCanvas::FrameRect(const TRect& Rect)
{
    HDC dc = RequiredHandle(false, true);
    ::FrameRect(dc, &Rect, brush_->Handle());
}

void TCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    StretchDraw(TRect{X, Y, X + Graphic->Width(), Y + Graphic->Height()}, Graphic);
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    RequiredHandle(false, false);
    Graphic->Draw(*this, Rect);
}

TColor TCanvas::Pixel(Integer X, Integer Y)
{
    const COLORREF c = GetPixel(RequiredHandle(false, false), X, Y);
    return c == CLR_INVALID ? clNone : TColor(c);
}

void TCanvas::SetPixel(Integer X, Integer Y, TColor Color)
{
    ::SetPixel(RequiredHandle(false, false), X, Y, ColorToRGB(Color));
}

void TCanvas::TextOut(Integer X, Integer Y, const String& Text)
{
    HDC dc = RequiredHandle(false, true, true);
    // The run measures itself once; its width is the text's extent.
    const Int64 width = platform::text::WriteTextRun(*dc, X, Y, UINT(textFlags_), nullptr, Text, {});
    // Text that ends past the coordinate range leaves the position at its end.
    MoveTo(SaturatedInteger(Int64(X) + std::clamp<Int64>(width, INT_MIN, INT_MAX)), Y);
}

void TCanvas::TextRect(const TRect& Rect, Integer X, Integer Y, const String& Text)
{
    HDC dc = RequiredHandle(false, true, true);
    UINT options = ETO_CLIPPED | UINT(textFlags_);
    if (brush_->Style() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOutW(dc, X, Y, options, &Rect, Text.data(), UINT(Text.size()), nullptr);
}

TSize TCanvas::TextExtent(const String& Text)
{
    SIZE size{};
    GetTextExtentPoint32W(RequiredHandle(false, false, true), Text.data(), int(Text.size()), &size);
    return size;
}

void TCanvas::Assign(const TPersistent* Source)
{
    if (const auto* canvas = dynamic_cast<const TCanvas*>(Source)) {
        font_->Assign(canvas->font_.get());
        pen_->Assign(canvas->pen_.get());
        brush_->Assign(canvas->brush_.get());
        copyMode_ = canvas->copyMode_;
        textFlags_ = canvas->textFlags_;
        return;
    }
    TPersistent::Assign(Source);
}
