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
    : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>())
{
    FPen->OnChange = [this](TObject*) { FPenValid = false; };
    FBrush->OnChange = [this](TObject*) { FBrushValid = false; };
    FFont->OnChange = [this](TObject*) { FFontValid = false; };
}

TCanvas::~TCanvas() = default;

HDC TCanvas::Dc()
{
    if (!FHandle)
        CreateHandle();
    return FHandle;
}

HDC TCanvas::Handle()
{
    return Dc() ? RequiredHandle(true, true, true) : nullptr;
}

void TCanvas::SetHandle(HDC dc)
{
    if (dc == FHandle)
        return;
    FHandle = dc;
    InvalidateObjects();
}

void TCanvas::InvalidateObjects()
{
    FPenValid = false;
    FBrushValid = false;
    FFontValid = false;
}

HDC TCanvas::RequiredHandle(bool pen, bool brush, bool font)
{
    HDC dc = Dc();
    if (!dc)
        throw EInvalidOperation(u"Canvas does not allow drawing");
    if (pen && !FPenValid) {
        SelectObject(dc, FPen->Handle());
        FPenValid = true;
    }
    if (brush && !FBrushValid) {
        SelectObject(dc, FBrush->Handle());
        if (FBrush->Style() == bsSolid) {
            SetBkColor(dc, ColorToRGB(FBrush->Color()));
            SetBkMode(dc, OPAQUE);
        } else {
            SetBkColor(dc, ~ColorToRGB(FBrush->Color()) & 0xFFFFFF);
            SetBkMode(dc, TRANSPARENT);
        }
        FBrushValid = true;
    }
    if (font && !FFontValid) {
        SelectObject(dc, FFont->Handle());
        SetTextColor(dc, ColorToRGB(FFont->Color()));
        FFontValid = true;
    }
    return dc;
}

TPoint TCanvas::PenPos() const
{
    // A canvas whose DC is not made yet is at the DC's starting position.
    POINT p{};
    if (FHandle)
        GetCurrentPositionEx(FHandle, &p);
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
    ::FillRect(dc, &Rect, FBrush->Handle());
}

void TCanvas::FrameRect(const TRect& Rect)
{
    HDC dc = RequiredHandle(false, true);
    ::FrameRect(dc, &Rect, FBrush->Handle());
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
    const Int64 width = platform::text::WriteTextRun(*dc, X, Y, UINT(FTextFlags), nullptr, Text, {});
    // Text that ends past the coordinate range leaves the position at its end.
    MoveTo(SaturatedInteger(Int64(X) + std::clamp<Int64>(width, INT_MIN, INT_MAX)), Y);
}

void TCanvas::TextRect(const TRect& Rect, Integer X, Integer Y, const String& Text)
{
    HDC dc = RequiredHandle(false, true, true);
    UINT options = ETO_CLIPPED | UINT(FTextFlags);
    if (FBrush->Style() != bsClear)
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
        FFont->Assign(canvas->FFont.get());
        FPen->Assign(canvas->FPen.get());
        FBrush->Assign(canvas->FBrush.get());
        FCopyMode = canvas->FCopyMode;
        FTextFlags = canvas->FTextFlags;
        return;
    }
    TPersistent::Assign(Source);
}
