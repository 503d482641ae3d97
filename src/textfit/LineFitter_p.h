// SPDX-License-Identifier: MIT
// The line fitter proper, given a face to measure with.
#pragma once

#include "textfit/FormatOptions.h"
#include "textfit/MeasuringFace_p.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace textfit {

// Fits Text into LineWidth twips, set in Face at a character height of CharHeight twips
// (its sign ignored; it must not be 0), and gives the line's offset, character count and
// advances in device units at Resolution units per inch, and the text left over.
void FitLine(std::u16string_view Text, MeasuringFace& Face, Integer Resolution, double CharHeight,
             double LineWidth, TFormatOptions Options, Integer& Offset, Integer& Count, TDXArray& DXArray,
             String& Rest);
// The same, giving the number of units of Text the line consumed instead of the text left,
// with the line-breaking rules Rules.
void FitLine(std::u16string_view Text, MeasuringFace& Face, Integer Resolution, double CharHeight,
             double LineWidth, TFormatOptions Options, Integer& Offset, Integer& Count, TDXArray& DXArray,
             std::size_t& Consumed, TLineBreakRules Rules = lbStandard);

// Round to the nearest integer, ties to the even neighbour; values beyond the range of
// Integer saturate and NaN gives 0.
inline Integer RoundToInteger(long double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<long double>(std::numeric_limits<Integer>::max()))
        return std::numeric_limits<Integer>::max();
    if (x <= static_cast<long double>(std::numeric_limits<Integer>::min()))
        return std::numeric_limits<Integer>::min();
    // The default rounding mode rounds to the nearest value and halves to the even one.
    return static_cast<Integer>(std::rint(x));
}

} // namespace textfit
