// SPDX-License-Identifier: MIT
// What the machine's faces cannot show: an overhang (theirs is always 0), the rules of the
// kerning table for pairs that real faces do not repeat, and the rounding.
#include "textfit/LineFitter_p.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using textfit::FitLine;
using textfit::KerningTable;

// Half-width characters below U+0100 and full-width ones above, with an overhang.
class FixedPitchFace : public textfit::MeasuringFace {
public:
    Integer overhang = 0;
    KerningTable kerning;

    Integer CharWidth(char32_t c) override { return c < 0x100 ? 2048 : 4096; }
    // A cluster is as wide as its first character.
    Integer ClusterWidth(std::u16string_view cluster) override { return CharWidth(cluster.at(0)); }
    Integer Overhang() override { return overhang; }
    const KerningTable& Kerning() override { return kerning; }
};

struct Line {
    Integer offset = -1;
    Integer count = -1;
    TDXArray dx;
    String rest;
};

// A line of a 40-unit font in a column `width` units wide, in paper units (254 per inch),
// as the string-list flow asks for it: half-width characters are 20 units, full-width 40.
Line Fit(textfit::MeasuringFace& face, std::u16string_view text, Integer width, TFormatOptions options = {})
{
    Line line;
    FitLine(text, face, 254, 40 * 1440.0 / 254, width * 1440.0 / 254, options, line.offset, line.count,
            line.dx, line.rest);
    return line;
}

TEST(KerningTable, KeepsPairsOfCharacters33To127AndTheLastAmount)
{
    KerningTable table;
    table.Add(u'A', u'V', -100);
    table.Add(u'A', u'V', -80);
    table.Add(u' ', u'A', -50);
    table.Add(u'A', 0x80, -50);
    table.Add(0xC4, u'V', -50);
    table.Add(u'!', 127, 7);
    EXPECT_EQ(table.At(u'A', u'V'), -80);
    EXPECT_EQ(table.At(u' ', u'A'), 0);
    EXPECT_EQ(table.At(u'!', 127), 7);
    EXPECT_EQ(table.At(u'V', u'A'), 0);
}

TEST(FitLine, OverhangIsTakenOffEveryWidth)
{
    FixedPitchFace face;
    EXPECT_EQ(Fit(face, u"abcdefg", 120).count, 6);
    face.overhang = 348; // 1700 measuring units a character: seven fit
    const Line line = Fit(face, u"abcdefg", 120);
    EXPECT_EQ(line.count, 7);
    EXPECT_EQ(line.dx, (TDXArray{17, 16, 17, 16, 17, 17, 16}));
}

// 𠮷 (U+20BB7) is one full-width character of two UTF-16 units: measured once, never split
// between lines, its advance on its first unit.
TEST(FitLine, SurrogatePairIsOneCharacter)
{
    FixedPitchFace face;
    const String pair = u"\U00020BB7";
    struct Case {
        String text;
        Integer width;
        TFormatOptions options;
        Integer count;
        TDXArray dx;
        String rest;
    };
    const Case cases[] = {
        // The second pair does not fit: the line ends before it, not inside it.
        {pair + pair, 60, {}, 2, {40, 0}, pair},
        {u"あ" + pair + u"い", 80, {}, 3, {40, 40, 0}, u"い"},
        {u"あ" + pair + u"い", 60, {}, 1, {40}, pair + u"い"},
        // Too wide even alone: the whole pair makes the line.
        {pair + u"い", 20, {}, 2, {0, 0}, u"い"},
        // Spread: two gaps (in front of the pair and of い), none inside the pair.
        {u"あ" + pair + u"い", 200, {foEven}, 4, {80, 80, 0, 40}, u""},
        // Justified: the pair's gap is in front of it.
        {u"あ" + pair + u"いう", 140, {foJustify}, 4, {50, 50, 0, 40}, u"う"},
    };
    for (const Case& c : cases) {
        const Line line = Fit(face, c.text, c.width, c.options);
        EXPECT_EQ(line.count, c.count) << c.width;
        EXPECT_EQ(line.dx, c.dx) << c.width;
        EXPECT_EQ(line.rest, c.rest) << c.width;
    }
}

TEST(RoundToInteger, RoundsHalfToEvenAndSaturates)
{
    using textfit::RoundToInteger;
    const std::pair<long double, Integer> cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {-0.5L, 0},
        {-1.5L, -2},
        {2.4999L, 2},
        {-2.6L, -3},
        {-2.5L, -2},
        {-3.5L, -4},
        {3.5L, 4},
        {-0.7L, -1},
        {-1e-30L, 0},
        {2147483646.5L, 2147483646},
        {-2147483647.5L, -2147483647 - 1},
        {1e20L, 2147483647},
        {-1e20L, -2147483647 - 1},
        {std::numeric_limits<long double>::quiet_NaN(), 0},
    };
    for (const auto& [x, rounded] : cases)
        EXPECT_EQ(RoundToInteger(x), rounded) << double(x);
}

} // namespace
