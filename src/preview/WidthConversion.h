// SPDX-License-Identifier: MIT
// Conversion between the full-width (zenkaku) and half-width (hankaku) forms of characters.
// The functions work on UTF-16 units and touch nothing but their argument.
#pragma once

#include "platform/rtl/System.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

namespace qvprev {

// Every character that has a full-width form replaced by it: the space by the ideographic
// space, printable ASCII by the full-width forms, half-width katakana by katakana (a
// half-width kana followed by a half-width voiced or semi-voiced mark becomes one voiced kana),
// half-width symbols and hangul by their ordinary forms.
String ToZenkaku(const String& text);

// The inverse: every character that has a half-width form replaced by it. A voiced or
// semi-voiced katakana becomes two units (the kana and its mark).
String ToHankaku(const String& text);

// Only U+FF10..U+FF5A (full-width digits, Latin letters and the symbols between them) become
// U+0030..U+007A; everything else is copied.
String AlpToHank(const String& text);

} // namespace qvprev

#pragma GCC visibility pop
