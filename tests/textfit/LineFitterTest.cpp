// The fitting logic on a face with known widths.
#include "textfit/LineFitter_p.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using textfit::FitLine;
using textfit::KerningTable;

// Half-width characters below U+0100 and full-width ones above, as a Japanese fixed-pitch
// face has them.
class FixedPitchFace : public textfit::MeasuringFace {
public:
    Integer overhang = 0;
    KerningTable kerning;

    Integer CharWidth(WCHAR c) override { return c < 0x100 ? 2048 : 4096; }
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
Line Fit(textfit::MeasuringFace& face, std::u16string_view text, Integer width,
         TFormatOptions options = {})
{
    Line line;
    FitLine(text, face, 254, 40 * 1440.0 / 254, width * 1440.0 / 254, options, line.offset,
            line.count, line.dx, line.rest);
    return line;
}

struct BreakCase {
    const char* what;
    std::u16string_view text;
    Integer width;
    TFormatOptions options;
    Integer count;
    TDXArray dx;
    std::u16string_view rest;
};

TEST(FitLine, BreaksAndJustifiesAsTheRulesSay)
{
    const BreakCase cases[] = {
        {"space at the break is consumed", u"abc def", 100, {}, 3, {20, 20, 20}, u"def"},
        {"no break opportunity before the break", u"abc def", 100, {foJustify}, 3,
         {20, 20, 20}, u"def"},
        {"Japanese breaks after any character", u"あいうえお", 100, {}, 2, {40, 40}, u"うえお"},
        {"Japanese justified in front of its break", u"あいうえお", 100, {foJustify}, 2,
         {60, 40}, u"うえお"},
        {"Latin word after Japanese goes whole", u"あいabcdef", 100, {}, 2, {40, 40},
         u"abcdef"},
        {"Latin word without break is cut", u"abcdefgh", 100, {}, 5, {20, 20, 20, 20, 20},
         u"fgh"},
        {"leading spaces are no break", u"  abcdefgh", 100, {}, 5, {20, 20, 20, 20, 20},
         u"defgh"},
        {"trailing spaces hang when all fits", u"abc   ", 80, {}, 6,
         {20, 20, 20, 20, 20, 20}, u""},
        {"hanging spaces are consumed at the break", u"abc   def", 80, {}, 3, {20, 20, 20},
         u"def"},
        {"ideographic space is a space", u"あい\u3000\u3000うえ", 100, {}, 2, {40, 40},
         u"うえ"},
        {"spaces after Japanese are dropped", u"あい  x", 90, {}, 2, {40, 40}, u"x"},
        {"a character wider than the line", u"あい", 30, {}, 1, {0}, u"い"},
        {"justify on text that fits", u"ab cd", 200, {foJustify}, 5, {20, 20, 20, 20, 20},
         u""},
        {"even on text that fits", u"ab cd", 200, {foEven}, 5, {45, 45, 45, 45, 20}, u""},
        {"even on one character", u"a", 200, {foEven}, 1, {20}, u""},
        {"even on a broken line", u"abc def", 100, {foEven}, 3, {40, 40, 20}, u"def"},
        {"justify widens every break of the line", u"a b c dddd", 140, {foJustify}, 5,
         {40, 20, 40, 20, 20}, u"dddd"},
        {"an exact fit does not overflow", u"abcde", 100, {}, 5, {20, 20, 20, 20, 20}, u""},
    };
    FixedPitchFace face;
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Line line = Fit(face, c.text, c.width, c.options);
        EXPECT_EQ(line.count, c.count);
        EXPECT_EQ(line.dx, c.dx);
        EXPECT_EQ(line.rest, c.rest);
        EXPECT_EQ(line.offset, 0);
    }
}

TEST(FitLine, EmptyTextGivesAnEmptyLine)
{
    FixedPitchFace face;
    const Line line = Fit(face, u"", 100, {foEven, foRight, foKerning});
    EXPECT_EQ(line.count, 0);
    EXPECT_TRUE(line.dx.empty());
    EXPECT_EQ(line.offset, 0);
    EXPECT_EQ(line.rest, u"");
}

TEST(FitLine, AlignmentOffsets)
{
    struct Case {
        std::u16string_view text;
        Integer width;
        TFormatOptions options;
        Integer offset;
    } const cases[] = {
        {u"abc", 100, {foRight}, 40},
        {u"abc", 100, {foCenter}, 20},
        {u"abc", 100, {foRight, foCenter}, 20},
        {u"abc", 101, {foCenter}, 20}, // 41 halved, truncated
        {u"abc", 101, {foRight}, 41},
        {u"abc", 100, {foRight, foEven}, 0}, // spread to the full width first
        {u"あい", 30, {foRight}, 30},         // the over-wide character has no advance
        {u"abcdef", 50, {foRight}, 10},
        {u"abc   ", 80, {foRight}, -40}, // hanging spaces count in the line's width
    };
    FixedPitchFace face;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << int(c.options.ToByte()));
        EXPECT_EQ(Fit(face, c.text, c.width, c.options).offset, c.offset);
    }
}

TEST(FitLine, KerningNarrowsThePreviousCharacter)
{
    FixedPitchFace face;
    face.kerning.Add(u'A', u'V', -262);
    face.kerning.Add(u'V', u'A', -300);
    // 40-unit font: A alone is 20 units; kerned it ends 262/4096 em earlier.
    EXPECT_EQ(Fit(face, u"AV", 100).dx, (TDXArray{20, 20}));
    EXPECT_EQ(Fit(face, u"AV", 100, {foKerning}).dx, (TDXArray{17, 20}));
    // Three kerned pairs make room for a fifth character.
    EXPECT_EQ(Fit(face, u"AVAVA", 92, {}).count, 4);
    EXPECT_EQ(Fit(face, u"AVAVA", 92, {foKerning}).count, 5);
    // No kerning across a character outside the table.
    EXPECT_EQ(Fit(face, u"A\u00C4V", 100, {foKerning}).dx, (TDXArray{20, 20, 20}));
}

TEST(FitLine, KerningTableKeepsPairsOfCharacters33To127AndTheLastAmount)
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

TEST(FitLine, RoundsHalfToEvenAndSaturates)
{
    using textfit::RoundToInteger;
    const std::pair<long double, Integer> cases[] = {
        {0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-0.5L, 0}, {-1.5L, -2}, {2.4999L, 2},
        {-2.6L, -3}, {1e20L, 2147483647}, {-1e20L, -2147483647 - 1},
        {std::numeric_limits<long double>::quiet_NaN(), 0},
    };
    for (const auto& [x, rounded] : cases)
        EXPECT_EQ(RoundToInteger(x), rounded) << double(x);
}

TEST(FitLine, UnboundedWidthsGiveBoundedResults)
{
    FixedPitchFace face;
    Integer offset = 0, count = 0;
    TDXArray dx;
    String rest;
    const double infinity = std::numeric_limits<double>::infinity();
    FitLine(u"ab", face, 254, 100, infinity, {foEven, foRight}, offset, count, dx, rest);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(dx.size(), 2u);
    FitLine(u"ab", face, 254, 100, std::nan(""), {foEven, foRight}, offset, count, dx, rest);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(rest, u"");
}

} // namespace
