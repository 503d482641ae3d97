// SPDX-License-Identifier: MIT
// Grapheme clusters as the toolkit sets them: a character (a surrogate pair taken whole)
// followed by the combining marks and variation selectors that belong to it (か + U+3099,
// 葛 + U+E0100). Text is fitted, broken, justified, turned and drawn a cluster at a time, so
// a mark never leaves its base.
#pragma once

#include "platform/rtl/System.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

// Whether a code point attaches to the character before it: a combining mark (general
// categories Mn, Mc and Me) or a variation selector (U+FE00..U+FE0F, U+E0100..U+E01EF).
bool ExtendsClusterSlow(char32_t cp);
inline bool ExtendsCluster(char32_t cp)
{
    if (cp < 0x0300)
        return false;
    // CJK punctuation and kana: only the ideographic tone marks and the combining voiced and
    // semi-voiced marks.
    if (cp >= 0x3000 && cp <= 0x30FF)
        return (cp >= 0x302A && cp <= 0x302F) || cp == 0x3099 || cp == 0x309A;
    if ((cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF))
        return false;
    return ExtendsClusterSlow(cp);
}

// The number of UTF-16 units of the cluster that starts at index i (at least 1).
inline std::size_t ClusterUnitsAt(std::u16string_view text, std::size_t i)
{
    std::size_t n = CharacterUnitsAt(text, i);
    while (i + n < text.size() && text[i + n] >= 0x0300) {
        std::size_t units = 0;
        if (!ExtendsCluster(CodePointAt(text, i + n, units)))
            break;
        n += units;
    }
    return n;
}

// The first unit of the cluster that ends at unit End (End > 0) of a text.
inline std::size_t ClusterStartBefore(std::u16string_view text, std::size_t end)
{
    const auto codePointStart = [&](std::size_t j) {
        return j > 0 && IsLowSurrogate(text[j]) && IsHighSurrogate(text[j - 1]) ? j - 1 : j;
    };
    std::size_t j = codePointStart(end - 1);
    while (j > 0) {
        std::size_t units = 0;
        if (!ExtendsCluster(CodePointAt(text, j, units)))
            break;
        j = codePointStart(j - 1);
    }
    return j;
}

// Calls fn(first, count) for each cluster of a text, in order.
template <typename Fn> void ForEachCluster(std::u16string_view text, Fn&& fn)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = ClusterUnitsAt(text, i);
        fn(i, n);
        i += n;
    }
}

#pragma GCC visibility pop
