// SPDX-License-Identifier: MIT
// Basic types of the platform: integers of the platform's widths, UTF-16 strings,
// points and rectangles, colours, and the exceptions that platform calls raise.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

// The toolkit's string: counted UTF-16.
using String = std::u16string;

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using Int64 = std::int64_t;
using SmallInt = std::int16_t;
using ShortInt = std::int8_t;
using Byte = std::uint8_t;
using Word = std::uint16_t;
using LongWord = std::uint32_t;

// Names of the platform's C interface.
using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using SHORT = std::int16_t;
using WCHAR = char16_t;
constexpr BOOL TRUE_ = 1;
constexpr BOOL FALSE_ = 0;

struct TPoint {
    Integer X = 0;
    Integer Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    Integer cx = 0;
    Integer cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;
    Integer Width() const { return Right - Left; }
    Integer Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(Integer left, Integer top, Integer right, Integer bottom)
{
    return TRect{left, top, right, bottom};
}
inline TPoint Point(Integer x, Integer y)
{
    return TPoint{x, y};
}

using POINT = TPoint;
using SIZE = TSize;
using RECT = TRect;

// A colour: an RGB value 0x00BBGGRR, or a system colour 0xFF0000nn.
using TColor = std::int32_t;
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(Byte r, Byte g, Byte b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr Byte GetRValue(COLORREF c)
{
    return Byte(c & 0xFF);
}
constexpr Byte GetGValue(COLORREF c)
{
    return Byte((c >> 8) & 0xFF);
}
constexpr Byte GetBValue(COLORREF c)
{
    return Byte((c >> 16) & 0xFF);
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours: 0xFF000000 | index of the platform's colour table.
constexpr TColor clScrollBar = TColor(0xFF000000);
constexpr TColor clBackground = TColor(0xFF000001);
constexpr TColor clActiveCaption = TColor(0xFF000002);
constexpr TColor clWindow = TColor(0xFF000005);
constexpr TColor clWindowFrame = TColor(0xFF000006);
constexpr TColor clWindowText = TColor(0xFF000008);
constexpr TColor clAppWorkSpace = TColor(0xFF00000C);
constexpr TColor clHighlight = TColor(0xFF00000D);
constexpr TColor clHighlightText = TColor(0xFF00000E);
constexpr TColor clBtnFace = TColor(0xFF00000F);
constexpr TColor clBtnShadow = TColor(0xFF000010);
constexpr TColor clGrayText = TColor(0xFF000011);
constexpr TColor clBtnText = TColor(0xFF000012);
constexpr TColor clBtnHighlight = TColor(0xFF000014);
constexpr TColor clInfoText = TColor(0xFF000017);
constexpr TColor clInfoBk = TColor(0xFF000018);

// The RGB value of a colour; system colours resolve through the platform's colour table.
COLORREF ColorToRGB(TColor color);

// A value computed in 64 bits (so that coordinates at the ends of the range cannot wrap) held
// to the range of Integer.
inline Integer SaturatedInteger(Int64 v)
{
    return Integer(
        std::clamp<Int64>(v, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

// UTF-16 surrogates, and the number of units (2 for a surrogate pair, else 1) of the
// character that starts at index i of a text.
constexpr bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
constexpr bool IsSurrogate(char32_t cp)
{
    return cp >= 0xD800 && cp <= 0xDFFF;
}
constexpr std::size_t CharacterUnitsAt(std::u16string_view text, std::size_t i)
{
    return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

// The code point at index i of a text (a lone surrogate as it stands) and its units.
constexpr char32_t CodePointAt(std::u16string_view text, std::size_t i, std::size_t& units)
{
    units = CharacterUnitsAt(text, i);
    if (units == 2)
        return 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
    return char32_t(text[i]);
}

// A code point as a character: a surrogate, which stands for none, is U+FFFD.
constexpr char32_t CharacterOf(char32_t cp)
{
    return IsSurrogate(cp) ? char32_t(0xFFFD) : cp;
}

// Whether a text holds a surrogate that is not half of a pair.
constexpr bool HasUnpairedSurrogate(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); i += CharacterUnitsAt(text, i))
        if (IsSurrogate(text[i]) && CharacterUnitsAt(text, i) == 1)
            return true;
    return false;
}

// Appends a code point (at most U+10FFFF) to a text: a surrogate pair past U+FFFF.
inline void AppendCodePoint(String& text, char32_t cp)
{
    if (cp >= 0x10000) {
        text += char16_t(0xD800 + ((cp - 0x10000) >> 10));
        text += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        text += char16_t(cp);
    }
}

// UTF-16 <-> UTF-8 at the platform's edges. Invalid sequences become U+FFFD.
std::string ToUtf8(std::u16string_view text);
String FromUtf8(std::string_view text);
// A string from a 7-bit literal: u"..." is usually better; this serves computed ASCII.
String FromAscii(std::string_view text);

// Hands the memory the heap holds free back to the system: a freed document of many pages
// would otherwise stay in the process as free heap.
void ReleaseFreedMemory();

// Errors raised by platform calls (file open, file create, stream read and write, unknown
// picture format...). The toolkit's own code raises none; these pass through to the caller.
class Exception : public std::runtime_error {
public:
    explicit Exception(const String& message);
    const String& Message() const { return message_; }

private:
    String message_;
};

#define QVPREV_DECLARE_EXCEPTION(Name, Base)                                                                 \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        explicit Name(const String& message) : Base(message) {}                                              \
    }

QVPREV_DECLARE_EXCEPTION(EStreamError, Exception);
QVPREV_DECLARE_EXCEPTION(EFOpenError, EStreamError);
QVPREV_DECLARE_EXCEPTION(EFCreateError, EStreamError);
QVPREV_DECLARE_EXCEPTION(EReadError, EStreamError);
QVPREV_DECLARE_EXCEPTION(EWriteError, EStreamError);
QVPREV_DECLARE_EXCEPTION(EFilerError, EStreamError);
QVPREV_DECLARE_EXCEPTION(EParserError, Exception);
QVPREV_DECLARE_EXCEPTION(EComponentError, Exception);
QVPREV_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
QVPREV_DECLARE_EXCEPTION(EListError, Exception);
QVPREV_DECLARE_EXCEPTION(EConvertError, Exception);
QVPREV_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
QVPREV_DECLARE_EXCEPTION(EInvalidOperation, Exception);
QVPREV_DECLARE_EXCEPTION(EOutOfResources, Exception);
QVPREV_DECLARE_EXCEPTION(EPrinter, Exception);

#pragma GCC visibility pop
