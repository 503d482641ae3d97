// SPDX-License-Identifier: MIT
#include "platform/pdf/PdfSyntax_p.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::pdf {

// The text goes straight after whatever the string already holds, so callers place separators
// themselves.
void AppendInteger(std::string& out, std::int64_t value)
{
    // The longest 64-bit value is a sign and 19 digits, so the conversion always fits and its
    // error code needs no check.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

void AppendNumber(std::string& out, double value)
{
    // NaN and the infinities have no form as a PDF number and are written as 0. This comes before
    // the rounding, whose result for them would be unspecified.
    if (!std::isfinite(value))
        value = 0;
    value = std::clamp(value, -1.0e9, 1.0e9);
    const std::int64_t thousandths = std::llround(value * 1000.0);
    // Wholeness is tested after rounding, so -0.0004 becomes 0 thousandths and is written "0",
    // without a sign.
    if (thousandths % 1000 == 0) {
        AppendInteger(out, thousandths / 1000);
        return;
    }
    std::uint64_t magnitude = std::uint64_t(thousandths < 0 ? -thousandths : thousandths);
    if (thousandths < 0)
        out.push_back('-');
    // Below 1 no integer digit is written: -0.5 gives 500 thousandths and comes out as "-.5".
    if (magnitude >= 1000)
        AppendInteger(out, std::int64_t(magnitude / 1000));
    out.push_back('.');
    int fraction = int(magnitude % 1000);
    int digits = 3;
    // The fraction is not zero here, since whole numbers have returned above; with zero this loop
    // would not end.
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    char buffer[3];
    // Filled from the right, so zeros after the point survive: 7.025 leaves 25 with three digits
    // and gives "025".
    for (int i = digits - 1; i >= 0; --i) {
        buffer[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    out.append(buffer, std::size_t(digits));
}

void AppendLiteralString(std::string& out, std::string_view text)
{
    out.push_back('(');
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (u < 0x20 || u > 0x7E) {
            // Always three octal digits, so a digit that follows in the text is not read as part
            // of the escape: byte 0xE9 becomes \351.
            out.push_back('\\');
            out.push_back(char('0' + (u >> 6)));
            out.push_back(char('0' + ((u >> 3) & 7)));
            out.push_back(char('0' + (u & 7)));
        } else {
            out.push_back(c);
        }
    }
    out.push_back(')');
}

void AppendHex16(std::string& out, std::uint32_t code)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[(code >> 12) & 15]);
    out.push_back(kDigits[(code >> 8) & 15]);
    out.push_back(kDigits[(code >> 4) & 15]);
    out.push_back(kDigits[code & 15]);
}

void AppendTextString(std::string& out, std::u16string_view text)
{
    out.append("<FEFF");
    // A surrogate pair passes through as its two units, four digits each.
    for (const char16_t unit : text)
        AppendHex16(out, unit);
    out.push_back('>');
}

void AppendCode16(std::string& out, std::uint32_t code)
{
    // The caller writes the enclosing parentheses. Code 0x0028 gives a zero byte, then an escaped
    // parenthesis.
    for (const char c : {char((code >> 8) & 0xFF), char(code & 0xFF)}) {
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\r') {
            out.append("\\r");
        } else {
            out.push_back(c);
        }
    }
}

std::string ResourceName(std::string_view prefix, int number)
{
    std::string name(prefix);
    AppendInteger(name, number);
    return name;
}

void AppendReference(std::string& out, int object)
{
    AppendInteger(out, object);
    out.append(" 0 R");
}

} // namespace platform::pdf
