// SPDX-License-Identifier: MIT
// The options of the line fitter and the advance array it returns.
#pragma once

#include "platform/rtl/System.h"

#include <initializer_list>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

// Line-layout options, in this order: option n is bit n of a TFormatOptions byte.
enum TFormatOption : Byte {
    foJustify, // widen the gaps at break opportunities so that the line fills its width,
               // except on a line that takes the whole remaining text
    foEven,    // spread every line to its full width, a gap in front of every character
    foRight,   // align the line on the right bound
    foCenter,  // centre the line (also when foRight is set)
    foKerning, // apply the font's kerning pairs between characters 33..127
};

// The rules by which a line may end.
enum TLineBreakRules : Byte {
    lbStandard, // after spaces and after any character at or above U+0100
    lbJLReq,    // the JLReq rule set (the W3C's "Requirements for Japanese Text Layout"): as
                // lbStandard, and also after a Latin word or mark that Japanese text follows,
                // but never inside a Latin word or a number (full-width ones too, "3.14" and
                // "1,000" included) nor between two inseparable marks (——, ……)
};

// A set of TFormatOption, stored in one byte: foJustify 0x01, foEven 0x02, foRight 0x04,
// foCenter 0x08, foKerning 0x10.
class TFormatOptions {
public:
    constexpr TFormatOptions() = default;
    constexpr TFormatOptions(std::initializer_list<TFormatOption> options)
    {
        for (TFormatOption option : options)
            Include(option);
    }

    // The set held by a byte; bits that name no option are dropped.
    static constexpr TFormatOptions FromByte(Byte bits)
    {
        TFormatOptions options;
        options.FBits = Byte(bits & AllBits);
        return options;
    }
    constexpr Byte ToByte() const { return FBits; }

    constexpr bool Contains(TFormatOption option) const { return (FBits & Bit(option)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TFormatOptions& Include(TFormatOption option)
    {
        FBits = Byte(FBits | Bit(option));
        return *this;
    }
    constexpr TFormatOptions& Exclude(TFormatOption option)
    {
        FBits = Byte(FBits & ~Bit(option));
        return *this;
    }

    // Union, difference and intersection, as for the platform's sets.
    friend constexpr TFormatOptions operator+(TFormatOptions a, TFormatOptions b)
    {
        return FromByte(Byte(a.FBits | b.FBits));
    }
    friend constexpr TFormatOptions operator-(TFormatOptions a, TFormatOptions b)
    {
        return FromByte(Byte(a.FBits & ~b.FBits));
    }
    friend constexpr TFormatOptions operator*(TFormatOptions a, TFormatOptions b)
    {
        return FromByte(Byte(a.FBits & b.FBits));
    }
    friend constexpr bool operator==(TFormatOptions, TFormatOptions) = default;

private:
    static constexpr Byte AllBits = 0x1F;
    static constexpr Byte Bit(TFormatOption option) { return Byte(1u << unsigned(option)); }

    Byte FBits = 0;
};
static_assert(sizeof(TFormatOptions) == 1);

// Per-character advances of one line: entry j is the distance from the start of character
// j + 1 to the start of character j + 2, in device units.
using TDXArray = std::vector<Integer>;

// U+0020 and the ideographic space U+3000.
constexpr bool IsSpaceChar(WCHAR c)
{
    return c == u' ' || c == u'\u3000';
}
// A space, or any character at or above U+0100 (a line may end after it).
constexpr bool IsBreakChar(WCHAR c)
{
    return IsSpaceChar(c) || c >= 0x0100;
}

#pragma GCC visibility pop
