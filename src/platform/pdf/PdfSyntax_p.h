// SPDX-License-Identifier: MIT
// Writing PDF syntax into a byte string: numbers as short as they can be, names, strings
// and the hexadecimal glyph codes of text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::pdf {

// A number with at most three decimals, without trailing zeros ("12", "-0.5", "7.125").
// Values beyond what readers take are held at +-1e9.
void AppendNumber(std::string& out, double value);
void AppendInteger(std::string& out, std::int64_t value);
// A literal string, with (, ) and \ escaped and bytes outside printable ASCII as octal.
void AppendLiteralString(std::string& out, std::string_view text);
// A text string as UTF-16BE in hexadecimal, with its byte-order mark.
void AppendTextString(std::string& out, std::u16string_view text);
// Two bytes of a code, big-endian, in hexadecimal ("0A1F").
void AppendHex16(std::string& out, std::uint32_t code);
// A resource name: prefix and number ("F3").
std::string ResourceName(std::string_view prefix, int number);
// Two bytes of a code, big-endian, inside a literal string: (, ) and \ escaped, and a
// carriage return, which a reader would take for a line end.
void AppendCode16(std::string& out, std::uint32_t code);
// "N 0 R".
void AppendReference(std::string& out, int object);

// Appends numbers separated by spaces, then the operator: Op(out, "re", x, y, w, h).
template <class... Numbers> void Op(std::string& out, std::string_view op, Numbers... numbers)
{
    ((AppendNumber(out, double(numbers)), out.push_back(' ')), ...);
    out.append(op);
    out.push_back('\n');
}

} // namespace platform::pdf
