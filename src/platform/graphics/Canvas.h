// SPDX-License-Identifier: MIT
// TCanvas: drawing with a pen and a brush on a device context.
//
// A canvas owns its pen, brush and font and selects them into its DC before each call that
// needs them. A canvas without a DC (a plain TCanvas) holds
// drawing attributes only; drawing on it raises EInvalidOperation.
//
// Selecting the brush also sets the DC's background: a solid brush makes it opaque in the
// brush's colour, any other brush transparent. A later SetBkMode on the handle lasts until
// the brush changes.
#pragma once

#include "platform/gdi/GraphicsObjects.h"
#include "platform/text/Font.h"

#include <memory>
#include <span>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TGraphic;

using TCopyMode = Integer;
constexpr TCopyMode cmSrcCopy = TCopyMode(SRCCOPY);

class TCanvas : public TPersistent {
    QVPREV_CLASS(TCanvas, TPersistent);

public:
    TCanvas();
    ~TCanvas() override;

    // The DC with the canvas's pen, brush and font selected (and the font colour as the text
    // colour), so calls made on it directly draw and measure as the canvas does; a canvas
    // that makes its own DC creates it on first use. Null for a plain canvas.
    HDC Handle();
    // Uses dc (owned by the caller) from now on; null detaches.
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TPen& Pen() const { return *FPen; }
    TBrush& Brush() const { return *FBrush; }
    TFont& Font() const { return *FFont; }
    void SetPen(const TPen& pen) { FPen->Assign(&pen); }
    void SetBrush(const TBrush& brush) { FBrush->Assign(&brush); }
    void SetFont(const TFont& font) { FFont->Assign(&font); }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode value) { FCopyMode = value; }
    // ExtTextOut options that text output adds (ETO_ flags).
    Integer TextFlags() const { return FTextFlags; }
    void SetTextFlags(Integer value) { FTextFlags = value; }

    TPoint PenPos() const;
    void SetPenPos(TPoint value) { MoveTo(value.X, value.Y); }
    // The clip box in logical units.
    TRect ClipRect();

    void MoveTo(Integer X, Integer Y);
    void LineTo(Integer X, Integer Y);
    void Polyline(std::span<const TPoint> Points);
    void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
    void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2);
    void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void FillRect(const TRect& Rect);
    void FrameRect(const TRect& Rect);
    // A graphic at its own size with its top-left corner at (X, Y), or stretched into Rect
    // (a reversed rectangle mirrors a metafile). A null graphic draws nothing.
    void Draw(Integer X, Integer Y, TGraphic* Graphic);
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    TColor Pixel(Integer X, Integer Y);
    void SetPixel(Integer X, Integer Y, TColor Color);

    // Text in the canvas's font and font colour. TextOut puts the top-left corner of the
    // text's cell at (X, Y) (under the DC's text alignment, TA_LEFT | TA_TOP unless changed)
    // and moves the pen position to (X + TextWidth(Text), Y); its background is the brush's
    // (filled when the brush is solid). TextRect writes at (X, Y) clipped to Rect, filling
    // Rect with the brush colour first when the brush is not clear.
    void TextOut(Integer X, Integer Y, const String& Text);
    void TextRect(const TRect& Rect, Integer X, Integer Y, const String& Text);
    // The extent of a text in the canvas's font, logical units: advances by cell height.
    TSize TextExtent(const String& Text);
    Integer TextWidth(const String& Text) { return TextExtent(Text).cx; }
    Integer TextHeight(const String& Text) { return TextExtent(Text).cy; }

    void Assign(const TPersistent* Source) override;

protected:
    // Makes the DC of a canvas that owns one (bitmap, metafile canvases).
    virtual void CreateHandle() {}
    // The DC with the pen, the brush and the font (with its colour as the text colour)
    // selected as asked; raises EInvalidOperation when the canvas has no DC.
    HDC RequiredHandle(bool pen, bool brush, bool font = false);
    // Forgets what is selected (after the DC changed under the canvas).
    void InvalidateObjects();
    // The DC, created when the canvas makes its own, without selecting anything.
    HDC Dc();

private:
    HDC FHandle = nullptr;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TFont> FFont;
    bool FPenValid = false;
    bool FBrushValid = false;
    bool FFontValid = false;
    TCopyMode FCopyMode = cmSrcCopy;
    Integer FTextFlags = 0;
};

#pragma GCC visibility pop
