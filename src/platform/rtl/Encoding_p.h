// SPDX-License-Identifier: MIT
// Byte encodings met in outside text: strict UTF-8 validation and CP932, the ANSI code page
// of Japanese systems.
#pragma once

#include "platform/rtl/System.h"

#include <string_view>

namespace platform {

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// CP932 (Windows-31J) bytes as UTF-16; a byte sequence CP932 does not define becomes U+FFFD.
String DecodeCp932(std::string_view text);

} // namespace platform
