// SPDX-License-Identifier: MIT
// The preview window's pictures, drawn here, plain and clear: the tool-bar glyphs (24 x 24,
// each in two states side by side, normal then disabled, 32 bits per pixel) and the copy
// picture of the pop-up menu's items (16 x 16, 16 colours). The bottom-left pixel carries the
// background colour, which buttons and menus draw as transparent.
#pragma once

#include "platform/graphics/Bitmap.h"

#include <memory>

enum class ToolGlyph {
    Print,
    PrinterSetup,
    FirstPage,
    PriorPage,
    NextPage,
    LastPage,
    ZoomDown,
    ZoomUp,
    PageWhole,
    PageWidth,
    Help,
    Info,
    Close
};

constexpr Integer kToolGlyphSize = 24;
// The background that the buttons leave transparent.
constexpr TColor kToolGlyphBackground = TColor(0x00FF00FF);

// A 48 x 24 bitmap: the glyph, then its disabled form.
std::unique_ptr<TBitmap> MakeToolGlyph(ToolGlyph glyph);

constexpr Integer kMenuPictureSize = 16;
// The 16 x 16 picture of the copy items: two sheets of paper.
std::unique_ptr<TBitmap> MakeCopyPicture();
