// SPDX-License-Identifier: MIT
#include "preview/WidthConversion.h"

#include <gtest/gtest.h>

using qvprev::AlpToHank;
using qvprev::ToHankaku;
using qvprev::ToZenkaku;

namespace {

struct WidthCase {
    const char16_t* full;
    const char16_t* half;
};

// Pairs that convert both ways: ToHankaku(full) == half and ToZenkaku(half) == full.
const WidthCase kRoundTrips[] = {
    {u"\uFF11\uFF12\uFF13", u"123"},
    {u"\u3000", u" "},
    {u"\uFF21\uFF5A\uFF01\uFF5E\uFF3C", u"Az!~\\"},
    {u"\u30AC", u"\uFF76\uFF9E"},                               // GA: voiced kana split and joined
    {u"\u30D1\u30D3", u"\uFF8A\uFF9F\uFF8B\uFF9E"},             // PA BI
    {u"\u30F4", u"\uFF73\uFF9E"},                               // VU
    {u"\u30C8\u30E9\u30AF\u30BF", u"\uFF84\uFF97\uFF78\uFF80"}, // the tractor word
    {u"\u30AA\u30FC\u30C8\u30B7\u30FC\u30C8\u30D5\u30A3\u30FC\u30C0",
     u"\uFF75\uFF70\uFF84\uFF7C\uFF70\uFF84\uFF8C\uFF68\uFF70\uFF80\uFF9E"},
    {u"\u3002\u300C\u300D\u3001\u30FB\u309B\u309C", u"\uFF61\uFF62\uFF63\uFF64\uFF65\uFF9E\uFF9F"},
    {u"\uFFE5\uFFE0", u"\u00A5\u00A2"},
    {u"\u3131\u314F", u"\uFFA1\uFFC2"},
    {u"", u""},
};

TEST(WidthConversion, ConvertsBothWays)
{
    for (const WidthCase& c : kRoundTrips) {
        EXPECT_EQ(ToHankaku(c.full), String(c.half)) << ToUtf8(c.full);
        EXPECT_EQ(ToZenkaku(c.half), String(c.full)) << ToUtf8(c.half);
    }
}

TEST(WidthConversion, LeavesWhatHasNoOtherForm)
{
    // Hiragana, kanji, and katakana without a half-width form stay as they are.
    const String mixed = u"\u3042\u6F22\u30EE\u30F5\u30F6";
    EXPECT_EQ(ToHankaku(mixed), mixed);
    EXPECT_EQ(ToZenkaku(mixed), mixed);
    // A mark after a kana that takes no mark stays a separate (full-width) mark.
    EXPECT_EQ(ToZenkaku(u"\uFF71\uFF9E\uFF76\uFF9F"), String(u"\u30A2\u309B\u30AB\u309C"));
    // A lone trailing half-width kana and a lone mark at the start.
    EXPECT_EQ(ToZenkaku(u"\uFF9E\uFF76"), String(u"\u309B\u30AB"));
}

TEST(WidthConversion, AlpToHankConvertsOnlyTheAlphanumericRange)
{
    EXPECT_EQ(AlpToHank(u"\uFF21\uFF19\uFF10\uFF5A\uFF20"), String(u"A90z@"));
    const String untouched = u"\uFF0B\uFF5B\u3000\u30AC\uFF76\uFF0F";
    EXPECT_EQ(AlpToHank(untouched), untouched);
    EXPECT_EQ(AlpToHank(u""), String());
}

} // namespace
