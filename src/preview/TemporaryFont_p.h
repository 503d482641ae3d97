// SPDX-License-Identifier: MIT
// A font made from the page canvas's current font for a few characters, and given back.
#pragma once

#include "platform/graphics/Canvas.h"

// Selects, for its lifetime, a font derived from the canvas's current font into the
// canvas's DC: the same description with the same height, the width Percentage percent of
// the current average character width (rounded half away from zero), antialiased quality,
// the given escapement (tenths of a degree, counter-clockwise) and, when Vertical is set, the
// face's vertical-writing variant (see VerticalFaceName). The canvas's own font object is not
// touched, so its text calls write and measure in the derived font meanwhile. The destructor
// selects the font that was selected before and deletes the derived one, also when drawing
// threw.
class TTemporaryFont {
public:
    TTemporaryFont(TCanvas& Canvas, Integer Percentage, Integer Escapement, bool Vertical = false);
    ~TTemporaryFont();
    TTemporaryFont(const TTemporaryFont&) = delete;
    TTemporaryFont& operator=(const TTemporaryFont&) = delete;

private:
    HDC FDC = nullptr;
    HFONT FFont = nullptr;
    HGDIOBJ FKept = nullptr;
};

// "@" + Face, the face's vertical-writing variant, when that fits the 31 units of a
// face-name field; Face itself when it already names a vertical variant ("@..."), and also
// when the "@" does not fit: a face name of 31 units keeps its face and writes its
// characters turned with the baseline, rather than drawing in another face that a name cut
// to 30 units would select.
String VerticalFaceName(const String& Face);
