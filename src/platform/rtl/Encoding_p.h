// SPDX-License-Identifier: MIT
// Byte encodings met in outside text: strict UTF-8 validation, CP932 (the ANSI code page of
// Japanese systems) and the other Windows code pages, through the C library's iconv.
#pragma once

#include "platform/rtl/System.h"

#include <string_view>
#include <vector>

namespace platform {

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// CP932 (Windows-31J) bytes as UTF-16; a byte sequence CP932 does not define becomes U+FFFD.
String DecodeCp932(std::string_view text);

// Bytes in a code page iconv names ("CP1251", "CP950", ...) as UTF-16; a byte sequence the code
// page does not define becomes U+FFFD, and so does every non-ASCII byte when iconv lacks the
// code page.
String DecodeCodePage(std::string_view text, const char* codePage);
// The same for each of several pieces (the characters of a text, say) with one converter.
std::vector<String> DecodeCodePagePieces(const std::vector<std::string_view>& pieces, const char* codePage);

} // namespace platform
