// SPDX-License-Identifier: MIT
// How a character sits in a vertical line: upright, or turned with the baseline.
#pragma once

namespace platform::text {

enum class VerticalOrientation {
    Rotated,      // lies turned as the baseline runs (Latin, half-width forms)
    Upright,      // stands upright (ideographs, kana, full-width forms)
    UprightForm,  // stands upright in its vertical form when the face has one (、。)
    FormOrRotated // its vertical form stands upright; without one it lies turned (「」ー)
};

// The orientation of a code point in vertical text, after the Unicode vertical-orientation
// property, reduced to what drawing needs.
VerticalOrientation VerticalOrientationOf(char32_t cp);

} // namespace platform::text
