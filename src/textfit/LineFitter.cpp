// SPDX-License-Identifier: MIT
#include "textfit/LineFitter_p.h"

#include "platform/rtl/Clusters.h"
#include "textfit/JapaneseClasses.h"

#include <cmath>
#include <limits>
#include <vector>

namespace textfit {

namespace {

// The characters of a line as the loop took them, one entry per UTF-16 unit: the advance of
// each in measuring units, whether a gap may be widened in front of it (a break
// opportunity), and whether it continues a cluster (the second unit of a surrogate pair, a
// combining mark or variation selector: it has no advance and no gap of its own, the cluster
// is one character).
struct TakenCharacters {
    std::vector<double> advance;
    std::vector<unsigned char> mark;
    std::vector<unsigned char> trail;
};

// Spreads the room left on the line over its gaps, so that its advances add up to Limit.
void Justify(TakenCharacters& line, std::size_t count, long double limit, bool even)
{
    std::size_t gaps = 0;
    if (even) {
        for (std::size_t p = 1; p < count; ++p) {
            line.mark[p] = !line.trail[p];
            gaps += line.mark[p] ? 1 : 0;
        }
    } else {
        for (std::size_t p = 0; p < count; ++p)
            gaps += line.mark[p] ? 1 : 0;
    }
    if (gaps == 0)
        return;
    long double total = 0;
    for (std::size_t p = 0; p < count; ++p)
        total += line.advance[p];
    const double extra = static_cast<double>((limit - total) / static_cast<long double>(gaps));
    // The gap in front of a character goes on the advance of the character before it: on
    // the first unit of its cluster, so that a cluster's advance stays on that unit.
    for (std::size_t p = 1; p < count; ++p) {
        if (!line.mark[p])
            continue;
        std::size_t before = p - 1;
        while (before > 0 && line.trail[before])
            --before;
        line.advance[before] += extra;
    }
}

} // namespace

void FitLine(std::u16string_view Text, MeasuringFace& Face, Integer Resolution, double CharHeight,
             double LineWidth, TFormatOptions Options, Integer& Offset, Integer& Count, TDXArray& DXArray,
             std::size_t& Consumed, TLineBreakRules Rules)
{
    const std::size_t length = Text.size();
    if (length == 0) {
        Offset = 0;
        Count = 0;
        DXArray.clear();
        Consumed = 0;
        return;
    }

    const long double height = std::fabs(static_cast<long double>(CharHeight));
    // The line width in measuring units.
    const long double limit = static_cast<long double>(LineWidth) * MeasuringHeight / height;
    // Twips computed from other units carry rounding noise: a column exactly as wide as its
    // characters must not lose the last of them to it. The margin is far below one
    // measuring unit, so a real overflow still ends the line.
    const long double fitLimit = limit + std::fabs(limit) * 1e-12L;
    // The widths are whole measuring units, and a whole number lies above fitLimit exactly
    // when it lies above fitLimit's whole part: the loop compares integers.
    const long double fitFloor = std::floor(fitLimit);
    const Int64 fitWhole = std::isnan(fitFloor)   ? std::numeric_limits<Int64>::max()
                           : fitFloor >= 0x1p62L  ? Int64(1) << 62
                           : fitFloor <= -0x1p62L ? -(Int64(1) << 62)
                                                  : static_cast<Int64>(fitFloor);
    const KerningTable* kerning = Options.Contains(foKerning) ? &Face.Kerning() : nullptr;
    const Integer overhang = Face.Overhang();

    // Positions below are 1-based as in the text; entry p - 1 belongs to position p. The
    // buffers are kept from line to line, so that a line allocates nothing once they are big
    // enough.
    // A small object, so it takes the cheap model of thread-local storage (it fits the reserve
    // the C library keeps for libraries loaded at run time, too).
    [[gnu::tls_model("initial-exec")]] thread_local TakenCharacters line;
    line.advance.clear();
    line.mark.clear();
    line.trail.clear();
    Int64 sum = 0;
    std::size_t lastBreak = 0;
    std::size_t breakPos = 0;
    bool seenInk = false;
    char32_t previousCode = 0;
    std::size_t i = 1;
    while (i <= length) {
        const WCHAR c = Text[i - 1];
        // A cluster is one character: a surrogate pair measured by its code point, a character
        // with its marks or variation selector shaped whole; taken or left whole.
        std::size_t codeUnits = 0;
        const char32_t code = CodePointAt(Text, i - 1, codeUnits);
        const std::size_t units = ClusterUnitsAt(Text, i - 1);
        const Int64 w =
            Int64(units == codeUnits ? Face.CharWidth(code) : Face.ClusterWidth(Text.substr(i - 1, units))) -
            overhang;
        Int64 k = 0;
        if (kerning && i > 1 && Text[i - 2] < 0x80 && c < 0x80)
            k = kerning->At(Text[i - 2], c);
        // A space that carries a combining mark shows the mark: it is a character like any other.
        const bool blank = units == 1 && IsSpaceChar(c);

        // A space never overflows: spaces that do not fit hang past the limit.
        if (w + sum + k > fitWhole && !blank) {
            if (lastBreak == 0) {
                breakPos = i - 1;
            } else {
                // End after the last break opportunity, without the spaces that end it.
                breakPos = lastBreak;
                i = lastBreak;
                while (line.mark[i - 1] && IsSpaceChar(Text[i - 1]))
                    --i;
                ++i;
            }
            break;
        }

        sum += k + w;
        line.advance.push_back(static_cast<double>(w));
        if (i > 1)
            line.advance[i - 2] += static_cast<double>(k);
        bool breakHere = IsBreakChar(c) && i > 1 && seenInk;
        if (Rules == lbJLReq && JLReqMayDiffer(breakHere, code)) {
            const std::size_t next = i - 1 + units;
            std::size_t nextUnits = 0;
            const char32_t after = next < length ? CodePointAt(Text, next, nextUnits) : 0;
            const std::size_t afterNext = next < length ? next + ClusterUnitsAt(Text, next) : length;
            const char32_t afterAfter = afterNext < length ? CodePointAt(Text, afterNext, nextUnits) : 0;
            breakHere = JLReqMayBreak(breakHere, i > 1 && seenInk, previousCode, code, after, afterAfter);
        }
        previousCode = code;
        line.mark.push_back(breakHere);
        line.trail.push_back(false);
        for (std::size_t u = 1; u < units; ++u) {
            line.advance.push_back(0.0);
            line.mark.push_back(false);
            line.trail.push_back(true);
        }
        // The line may end after the whole character.
        if (breakHere)
            lastBreak = i + units - 1;
        if (!blank)
            seenInk = true;
        i += units;
    }
    if (i > length)
        breakPos = length;

    std::size_t count = i - 1;
    const std::size_t firstUnits = ClusterUnitsAt(Text, 0);
    if (count == 0) {
        // Even the first character is too wide: it makes the line on its own, with no
        // advance, so that every call consumes at least one character.
        count = firstUnits;
        line.advance.assign(count, 0.0);
        line.mark.assign(count, false);
        line.trail.assign(count, true);
        line.trail.front() = false;
    }
    if (breakPos == 0)
        breakPos = firstUnits;

    const bool even = Options.Contains(foEven);
    if (even || (Options.Contains(foJustify) && length > count))
        Justify(line, count, limit, even);

    // Measuring units to device units. The measuring height is a power of two, so dividing
    // by it is the exact multiplication by its inverse.
    static_assert((MeasuringHeight & (MeasuringHeight - 1)) == 0);
    constexpr long double perMeasuringUnit = 1.0L / MeasuringHeight;
    const auto toDevice = [&](long double m) { return height * m * perMeasuringUnit * Resolution / 1440; };
    Integer offset = 0;
    if (Options.Contains(foRight) || Options.Contains(foCenter)) {
        long double total = 0;
        for (std::size_t p = 0; p < count; ++p)
            total += line.advance[p];
        offset = RoundToInteger(toDevice(limit - total));
        if (Options.Contains(foCenter))
            offset /= 2;
    }

    // Each advance is the rounded step to the exact cumulative position, so that rounding
    // errors do not add up along the line.
    DXArray.resize(count);
    long double cumulative = 0;
    Int64 previous = 0;
    for (std::size_t p = 0; p < count; ++p) {
        cumulative += line.advance[p];
        DXArray[p] = RoundToInteger(toDevice(cumulative) - static_cast<long double>(previous));
        previous += DXArray[p];
    }

    Offset = offset;
    Count = static_cast<Integer>(count);
    Consumed = breakPos;
}

void FitLine(std::u16string_view Text, MeasuringFace& Face, Integer Resolution, double CharHeight,
             double LineWidth, TFormatOptions Options, Integer& Offset, Integer& Count, TDXArray& DXArray,
             String& Rest)
{
    std::size_t consumed = 0;
    FitLine(Text, Face, Resolution, CharHeight, LineWidth, Options, Offset, Count, DXArray, consumed,
            lbStandard);
    // Rest may be the very string that Text looks at.
    Rest = String(Text.substr(consumed));
}

} // namespace textfit
