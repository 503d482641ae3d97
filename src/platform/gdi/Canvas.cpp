#include "platform/gdi/Canvas.h"

#include "platform/gdi/Graphic.h"
#include "platform/rtl/TypInfo.h"

#include <vector>

QVPREV_REGISTER_CLASS(TCanvas)
void TCanvas::DeclarePublished(TClassBuilder<TCanvas>&) {}

TCanvas::TCanvas() : pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>())
{
    pen_->OnChange = [this](TObject*) { penValid_ = false; };
    brush_->OnChange = [this](TObject*) { brushValid_ = false; };
}

TCanvas::~TCanvas() = default;

HDC TCanvas::Handle()
{
    if (!handle_)
        CreateHandle();
    return handle_;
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
}

HDC TCanvas::RequiredHandle(bool pen, bool brush)
{
    HDC dc = Handle();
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
    return dc;
}

TPoint TCanvas::PenPos()
{
    POINT p{};
    if (HDC dc = Handle())
        GetCurrentPositionEx(dc, &p);
    return p;
}

TRect TCanvas::ClipRect()
{
    RECT r{};
    if (HDC dc = Handle())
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

void TCanvas::Assign(const TPersistent* Source)
{
    if (const auto* canvas = dynamic_cast<const TCanvas*>(Source)) {
        pen_->Assign(canvas->pen_.get());
        brush_->Assign(canvas->brush_.get());
        copyMode_ = canvas->copyMode_;
        textFlags_ = canvas->textFlags_;
        return;
    }
    TPersistent::Assign(Source);
}
