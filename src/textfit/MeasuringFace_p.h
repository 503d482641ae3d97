// SPDX-License-Identifier: MIT
// What the line fitter measures with: one face at character height 4096.
#pragma once

#include "platform/rtl/System.h"

#include <array>
#include <string_view>

namespace textfit {

// Widths are measured on a font of this character height, so that they are exact to
// 1/4096 of the character height whatever the target resolution.
constexpr Integer MeasuringHeight = 4096;

// Kerning amounts for pairs of characters below U+0080, in measuring units.
class KerningTable {
public:
    // Records a pair of the font. Only pairs whose characters both lie in 33..127 count;
    // a later pair overwrites an earlier one for the same characters.
    void Add(WCHAR first, WCHAR second, Integer amount)
    {
        if (InRange(first) && InRange(second))
            amounts_[Index(first, second)] = amount;
    }
    // The amount between two characters, both below U+0080.
    Integer At(WCHAR first, WCHAR second) const { return amounts_[Index(first, second)]; }

private:
    static constexpr bool InRange(WCHAR c) { return c >= 33 && c <= 127; }
    static constexpr std::size_t Index(WCHAR first, WCHAR second)
    {
        return std::size_t(first) * 128 + second;
    }

    std::array<Integer, 128 * 128> amounts_{};
};

// One face at the measuring height.
class MeasuringFace {
public:
    virtual ~MeasuringFace() = default;
    // The advance of one character, in measuring units: a UTF-16 unit, or a code point
    // beyond U+FFFF (a surrogate pair).
    virtual Integer CharWidth(char32_t c) = 0;
    // The advance of a cluster of several code points (a character with its combining marks
    // and variation selectors), shaped whole, in measuring units.
    virtual Integer ClusterWidth(std::u16string_view cluster) = 0;
    // The overhang of the face's text metrics, in measuring units.
    virtual Integer Overhang() = 0;
    // The face's kerning pairs, read on first use.
    virtual const KerningTable& Kerning() = 0;
};

} // namespace textfit
