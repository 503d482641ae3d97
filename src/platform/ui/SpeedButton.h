// SPDX-License-Identifier: MIT
// TSpeedButton: a tool-bar button without a window of its own: a caption (with an
// accelerator letter after "&"), a glyph with up to four states side by side (normal,
// disabled, down, exclusive), laid out around the caption, and OnClick.
//
// The glyph's pixels of its bottom-left pixel's colour are transparent. Without a disabled
// state a disabled button draws its glyph greyed. A transparent button lets its parent show
// through; otherwise it fills itself with its colour. With the visual themes on it draws
// with the desktop's style.
#pragma once

#include "platform/ui/Controls.h"

#include <memory>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TBitmap;

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TSpeedButton : public TGraphicControl {
    QVPREV_CLASS(TSpeedButton, TGraphicControl);

public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    // The glyph bitmap; changing it repaints the button.
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(const TBitmap* Value);
    // How many states the glyph holds side by side (1 to 4).
    Integer NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(Integer Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    // Pixels between glyph and caption.
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value);
    // Pixels between the edge and the glyph; -1 centres glyph and caption together.
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    // Buttons of one group (GroupIndex > 0) of a parent stay down one at a time; with
    // AllowAllUp a click on the down one lifts it.
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value) { FGroupIndex = Value; }
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    bool Down() const { return FDown; }
    void SetDown(bool Value);

    // Where the glyph and the caption go, in the button's coordinates (the caption's
    // rectangle as measured with its font), before the one-pixel shift of a pressed button.
    struct TLayoutResult {
        TRect Glyph;
        TRect Text;
    };
    TLayoutResult CalcLayout() const;
    // The caption's accelerator letter, upper case; 0 without one.
    char16_t Accelerator() const;

    // Whether the mouse holds the button pressed now.
    bool Pressed() const { return FPressed; }

protected:
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    bool DialogChar(char16_t Key) override;

private:
    String FCaption;
    std::unique_ptr<TBitmap> FGlyph;
    Integer FNumGlyphs = 1;
    TButtonLayout FLayout = blGlyphLeft;
    Integer FSpacing = 4;
    Integer FMargin = -1;
    bool FTransparent = true;
    bool FFlat = false;
    Integer FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FDown = false;
    bool FPressed = false;
    bool FTracking = false;
    bool FSecondPress = false; // the press is the second of a double click
};

#pragma GCC visibility pop
