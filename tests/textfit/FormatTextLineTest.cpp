// SPDX-License-Identifier: MIT
// FormatTextLine on the machine's real faces.
#include "textfit/TextUtils.h"

#include "platform/text/GdiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

// A font created from a face name and a height, deleted with the object.
class Font {
public:
    explicit Font(std::u16string_view face, LONG height = -40)
    {
        LOGFONTW description;
        description.lfHeight = height;
        SetFaceName(description, face);
        handle_ = CreateFontIndirectW(&description);
    }
    ~Font() { DeleteObject(handle_); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT Handle() const { return handle_; }

private:
    HFONT handle_ = nullptr;
};

// The screen's device context with a font at the measuring height selected.
class MeasuringDc {
public:
    explicit MeasuringDc(std::u16string_view face) : font_(face, -4096), dc_(GetDC(nullptr))
    {
        previous_ = SelectObject(dc_, font_.Handle());
    }
    ~MeasuringDc()
    {
        SelectObject(dc_, previous_);
        ReleaseDC(nullptr, dc_);
    }
    HDC Dc() const { return dc_; }
    Integer Width(WCHAR c) const
    {
        int width = 0;
        GetCharWidthW(dc_, c, c, &width);
        return width;
    }

private:
    Font font_;
    HDC dc_;
    HGDIOBJ previous_;
};

struct Line {
    Integer offset = -1;
    Integer count = -1;
    TDXArray dx;
    String rest;
};

// A line in a column `width` units wide, set in a font `height` units high, in paper units
// (254 per inch) as the string-list flow asks for it.
Line Fit(const Font& font, std::u16string_view text, double width, TFormatOptions options = {},
         double height = 40, Integer resolution = 254)
{
    Line line;
    FormatTextLine(String(text), font.Handle(), resolution, height * 1440 / resolution,
                   width * 1440 / resolution, options, line.offset, line.count, line.dx, line.rest);
    return line;
}

// IPAGothic, the face behind "ＭＳ ゴシック": half-width characters are half the character
// height wide and full-width ones the whole of it, so that in a 40-unit font they are 20
// and 40 units.
const char16_t* const kJapaneseFace = u"ＭＳ ゴシック";

struct BreakCase {
    const char* what;
    std::u16string_view text;
    Integer width;
    TFormatOptions options;
    Integer count;
    TDXArray dx;
    std::u16string_view rest;
};

TEST(FormatTextLine, BreaksAndJustifiesAsTheRulesSay)
{
    const BreakCase cases[] = {
        {"the space at the break is consumed", u"abc def", 100, {}, 3, {20, 20, 20}, u"def"},
        {"no break opportunity before the break", u"abc def", 100, {foJustify}, 3, {20, 20, 20}, u"def"},
        {"Japanese breaks after any character", u"あいうえお", 100, {}, 2, {40, 40}, u"うえお"},
        {"Japanese justified in front of its break", u"あいうえお", 100, {foJustify}, 2, {60, 40}, u"うえお"},
        {"a Latin word after Japanese goes whole", u"あいabcdef", 100, {}, 2, {40, 40}, u"abcdef"},
        {"a Latin word without a break is cut", u"abcdefgh", 100, {}, 5, {20, 20, 20, 20, 20}, u"fgh"},
        {"leading spaces are no break", u"  abcdefgh", 100, {}, 5, {20, 20, 20, 20, 20}, u"defgh"},
        {"trailing spaces hang when all fits", u"abc   ", 80, {}, 6, {20, 20, 20, 20, 20, 20}, u""},
        {"hanging spaces are consumed at the break", u"abc   def", 80, {}, 3, {20, 20, 20}, u"def"},
        {"the ideographic space is a space", u"あい\u3000\u3000うえ", 100, {}, 2, {40, 40}, u"うえ"},
        {"spaces after Japanese are dropped", u"あい  x", 90, {}, 2, {40, 40}, u"x"},
        {"a character wider than the line", u"あい", 30, {}, 1, {0}, u"い"},
        {"justify on text that fits", u"ab cd", 200, {foJustify}, 5, {20, 20, 20, 20, 20}, u""},
        {"even on text that fits", u"ab cd", 200, {foEven}, 5, {45, 45, 45, 45, 20}, u""},
        {"even on one character", u"a", 200, {foEven}, 1, {20}, u""},
        {"even on a broken line", u"abc def", 100, {foEven}, 3, {40, 40, 20}, u"def"},
        {"justify widens in front of every break",
         u"a b c dddd",
         140,
         {foJustify},
         5,
         {40, 20, 40, 20, 20},
         u"dddd"},
        {"an exact fit does not overflow", u"abcde", 100, {}, 5, {20, 20, 20, 20, 20}, u""},
        // A space with a combining mark shows the mark: it overflows as a character does.
        {"a marked space does not hang",
         u"あいう\u3000\u0308え",
         120,
         {},
         3,
         {40, 40, 40},
         u"\u3000\u0308え"},
        {"a marked Latin space does not hang", u"abcd \u0308e", 80, {}, 4, {20, 20, 20, 20}, u" \u0308e"},
        {"a marked space at the start is ink: the line may break after the space that follows",
         u"\u3000\u0308\u3000あい",
         100,
         {},
         2,
         {40, 0},
         u"あい"},
    };
    const Font font(kJapaneseFace);
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Line line = Fit(font, c.text, c.width, c.options);
        EXPECT_EQ(line.count, c.count);
        EXPECT_EQ(line.dx, c.dx);
        EXPECT_EQ(line.rest, c.rest);
        EXPECT_EQ(line.offset, 0);
    }
}

// A column exactly n characters wide holds n characters, whatever rounding the conversion of
// its width and of the font's height to twips brings.
TEST(FormatTextLine, ExactFitHoldsEveryCharacter)
{
    const Font font(kJapaneseFace);
    for (int height = 1; height <= 60; ++height) {
        for (int n = 1; n <= 40; ++n) {
            const Line line = Fit(font, String(n, u'あ') + u"い", n * height, {}, height);
            ASSERT_EQ(line.count, n) << "height " << height;
        }
    }
}

// 𠮷 (U+20BB7), two UTF-16 units, is measured by its code point and never split, at any
// width.
TEST(FormatTextLine, SurrogatePairsStayWhole)
{
    const Font font(kJapaneseFace);
    const MeasuringDc dc(kJapaneseFace);
    int pairWidth = 0;
    ASSERT_TRUE(GetCharWidthW(dc.Dc(), 0x20BB7, 0x20BB7, &pairWidth));
    const String text = u"あ\U00020BB7\U00020BB7い";
    for (Integer width = 1; width <= 200; ++width) {
        const Line line = Fit(font, text, width, {foJustify});
        ASSERT_TRUE(line.count == 1 || line.count == 3 || line.count == 5 || line.count == 6)
            << "width " << width << ": " << line.count;
        ASSERT_FALSE(!line.rest.empty() && line.rest[0] >= 0xDC00 && line.rest[0] <= 0xDFFF)
            << "width " << width;
    }
    const Line whole = Fit(font, text, 1000);
    ASSERT_EQ(whole.count, 6);
    EXPECT_EQ(whole.dx[1], std::lround(pairWidth * 40 / 4096.0));
    EXPECT_EQ(whole.dx[2], 0);
}

TEST(FormatTextLine, EmptyTextGivesAnEmptyLine)
{
    const Font font(kJapaneseFace);
    const Line line = Fit(font, u"", 100, {foEven, foRight, foKerning});
    EXPECT_EQ(line.count, 0);
    EXPECT_TRUE(line.dx.empty());
    EXPECT_EQ(line.offset, 0);
    EXPECT_EQ(line.rest, u"");
}

TEST(FormatTextLine, AlignmentOffsets)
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
        {u"abc", 101, {foRight}, 41},
        {u"abc", 101, {foCenter}, 20},       // 41 halved, truncated
        {u"abc", 100, {foRight, foEven}, 0}, // spread to the full width first
        {u"あいう", 100, {foRight, foJustify}, 0},
        {u"あい", 30, {foRight}, 30},    // the over-wide character has no advance
        {u"abc   ", 80, {foRight}, -40}, // hanging spaces count in the line's width
    };
    const Font font(kJapaneseFace);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << ToUtf8(c.text) << " in " << c.width << ", options " << int(c.options.ToByte()));
        EXPECT_EQ(Fit(font, c.text, c.width, c.options).offset, c.offset);
    }
}

TEST(FormatTextLine, RestMayBeTheTextItself)
{
    const Font font(kJapaneseFace);
    String text = u"あいうえお";
    Integer offset = 0, count = 0;
    TDXArray dx;
    FormatTextLine(text, font.Handle(), 254, 40 * 1440.0 / 254, 100 * 1440.0 / 254, {}, offset, count, dx,
                   text);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(text, u"うえお");
}

// Kerning at a scale of one device unit per measuring unit, where advances are the platform's
// widths and pair amounts as they stand.
class Kerning : public testing::TestWithParam<const char16_t*> {};

TEST_P(Kerning, NegativeAVPairNarrowsTheA)
{
    const MeasuringDc measuring(GetParam());
    const std::vector<KERNINGPAIR> pairs = GetKerningPairsW(measuring.Dc());
    const auto av = std::find_if(pairs.rbegin(), pairs.rend(),
                                 [](const KERNINGPAIR& p) { return p.wFirst == u'A' && p.wSecond == u'V'; });
    ASSERT_NE(av, pairs.rend());
    ASSERT_LT(av->iKernAmount, 0);
    const Integer a = measuring.Width(u'A');
    const Integer v = measuring.Width(u'V');

    const Font font(GetParam());
    const auto fit = [&](std::u16string_view text, TFormatOptions options) {
        return Fit(font, text, 100000, options, 4096, 1440).dx;
    };
    EXPECT_EQ(fit(u"AV", {}), (TDXArray{a, v}));
    EXPECT_EQ(fit(u"AV", {foKerning}), (TDXArray{a + av->iKernAmount, v}));
    // The pair's kerning counts when the overflow test decides whether V fits.
    const double kerned = a + v + av->iKernAmount + 0.5;
    EXPECT_EQ(Fit(font, u"AV", kerned, {}, 4096, 254).count, 1);
    EXPECT_EQ(Fit(font, u"AV", kerned, {foKerning}, 4096, 254).count, 2);
}

INSTANTIATE_TEST_SUITE_P(LatinFaces, Kerning, testing::Values(u"DejaVu Sans", u"Liberation Sans", u"Arial"));

TEST(FormatTextLine, KerningIgnoresPairsWithCharactersOutside33To127)
{
    const MeasuringDc measuring(u"DejaVu Sans");
    const std::vector<KERNINGPAIR> pairs = GetKerningPairsW(measuring.Dc());
    const auto outside = std::find_if(pairs.begin(), pairs.end(), [](const KERNINGPAIR& p) {
        return p.iKernAmount != 0 && (p.wFirst >= 128 || p.wSecond >= 128) && p.wFirst > 32 && p.wSecond > 32;
    });
    ASSERT_NE(outside, pairs.end()) << "the face kerns no character beyond ASCII";
    const Font font(u"DejaVu Sans");
    const String text{WCHAR(outside->wFirst), WCHAR(outside->wSecond)};
    EXPECT_EQ(Fit(font, text, 100000, {foKerning}, 4096, 1440).dx,
              (TDXArray{measuring.Width(text[0]), measuring.Width(text[1])}));
}

// Over many texts and widths, the sum of the first p advances stays within half a unit of
// the exact position of character p + 1, computed from the platform's widths and pairs.
TEST(FormatTextLine, AdvancesNeverDriftFromTheExactPositions)
{
    const std::u16string_view alphabet = u"abcdefghijklmnopqrstuvwxyzAAVVTTWWYYoo0123456789.,;:!?()   "
                                         u"あいうえおかきくけこ漢字請求書合計、。「」\u3000";
    const char16_t* const faces[] = {u"ＭＳ Ｐゴシック", u"DejaVu Sans", u"Liberation Serif"};
    const Integer resolutions[] = {254, 600, 96, 1440};
    std::mt19937 random(7);
    for (const char16_t* face : faces) {
        const MeasuringDc measuring(face);
        const Font font(face);
        std::map<std::pair<WCHAR, WCHAR>, int> kerning; // the last pair of two characters wins
        for (const KERNINGPAIR& pair : GetKerningPairsW(measuring.Dc()))
            if (pair.wFirst >= 33 && pair.wFirst <= 127 && pair.wSecond >= 33 && pair.wSecond <= 127)
                kerning[{WCHAR(pair.wFirst), WCHAR(pair.wSecond)}] = pair.iKernAmount;
        for (int round = 0; round < 200; ++round) {
            String text(1 + random() % 60, u' ');
            for (WCHAR& c : text)
                c = alphabet[random() % alphabet.size()];
            const Integer resolution = resolutions[random() % std::size(resolutions)];
            const double height = 1 + (random() % 4000) / 7.0; // twips
            const double width = (random() % 200000) / 13.0;   // twips
            TFormatOptions options;
            if (random() % 2)
                options.Include(foEven);
            if (random() % 2)
                options.Include(foKerning);
            Integer offset = 0, count = 0;
            TDXArray dx;
            String rest;
            FormatTextLine(text, font.Handle(), resolution, height, width, options, offset, count, dx, rest);
            ASSERT_GE(count, 1);
            ASSERT_EQ(dx.size(), std::size_t(count));

            // The advance of each character of the line, in measuring units: its width, kerned
            // towards the next character of the line.
            const long double limit = width * 4096.0L / height;
            const bool overWide =
                count == 1 && measuring.Width(text[0]) > limit && text[0] != u' ' && text[0] != u'\u3000';
            std::vector<long double> advance(count);
            long double all = 0;
            for (Integer p = 0; p < count && !overWide; ++p) {
                advance[p] = measuring.Width(text[p]);
                if (options.Contains(foKerning) && p + 1 < count) {
                    const auto pair = kerning.find({text[p], text[p + 1]});
                    if (pair != kerning.end())
                        advance[p] += pair->second;
                }
                all += advance[p];
            }
            const long double extra = options.Contains(foEven) && count > 1 ? (limit - all) / (count - 1) : 0;
            long double exact = 0;
            long double sum = 0;
            for (Integer p = 0; p < count; ++p) {
                exact += advance[p] + (p + 1 < count ? extra : 0);
                sum += dx[p];
                ASSERT_LE(std::fabs(double(sum - exact * height / 4096 * resolution / 1440)), 0.5 + 1e-9)
                    << ToUtf8(face) << " text " << ToUtf8(text) << " p " << p;
            }
        }
    }
}

// The platform draws a font of height 0 at a default size: a line fitted with CharHeight 0 is
// the line fitted at that size.
TEST(FormatTextLine, CharHeightZeroTakesTheDefaultHeight)
{
    const Font font(kJapaneseFace, 0);
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font.Handle());
    TEXTMETRICW metrics;
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    const double em = metrics.tmHeight - metrics.tmInternalLeading;
    ASSERT_GT(em, 0);

    const String text = u"あいうえおかきくけこ abc def";
    for (TFormatOptions options : {TFormatOptions{}, TFormatOptions{foEven, foRight}}) {
        const Line zero = Fit(font, text, 5 * em, options, 0);
        const Line byDefault = Fit(font, text, 5 * em, options, em);
        EXPECT_EQ(zero.count, 5);
        EXPECT_EQ(zero.count, byDefault.count);
        EXPECT_EQ(zero.dx, byDefault.dx);
        EXPECT_EQ(zero.rest, byDefault.rest);
        EXPECT_EQ(zero.offset, byDefault.offset);
    }
}

TEST(FormatTextLine, UnknownFontOrUnboundedWidthsStillEndWithBoundedResults)
{
    Integer offset = 0, count = 0;
    TDXArray dx;
    String rest;
    // An unknown handle measures as the platform's default font.
    const String text = u"Unknown handle: 既定のフォント";
    LOGFONTW defaults;
    defaults.lfHeight = -40;
    const HFONT font = CreateFontIndirectW(&defaults);
    FormatTextLine(text, font, 254, 200, 1500, {foJustify}, offset, count, dx, rest);
    DeleteObject(font);
    const TDXArray defaultDx = dx;
    const String defaultRest = rest;
    FormatTextLine(text, nullptr, 254, 200, 1500, {foJustify}, offset, count, dx, rest);
    EXPECT_EQ(dx, defaultDx);
    EXPECT_EQ(rest, defaultRest);
    EXPECT_FALSE(rest.empty());

    const Font japanese(kJapaneseFace);
    for (double width : {std::numeric_limits<double>::infinity(), std::nan(""), -100.0}) {
        FormatTextLine(u"ab", japanese.Handle(), 254, 200, width, {foEven, foRight}, offset, count, dx, rest);
        EXPECT_EQ(dx.size(), std::size_t(count));
        EXPECT_GE(count, 1);
    }
}

// Measured faces are kept between calls, a few at a time. Going through more faces than are
// kept, forwards, backwards and forwards again, meets every face both kept and measured
// afresh: the lines are the same.
TEST(FormatTextLine, KeptFacesMeasureAsFreshOnes)
{
    const char16_t* const faces[] = {
        u"ＭＳ ゴシック",    u"ＭＳ 明朝",       u"DejaVu Sans", u"DejaVu Serif", u"Liberation Sans",
        u"Liberation Serif", u"Liberation Mono", u"IPAPGothic",  u"IPAPMincho",   u"DejaVu Sans Mono"};
    const int faceCount = int(std::size(faces));
    const String text = u"Quick AV brown 請求書の合計金額 fox";
    std::vector<Line> first(faceCount);
    for (int pass = 0; pass < 3; ++pass) {
        for (int step = 0; step < faceCount; ++step) {
            const int f = pass == 1 ? faceCount - 1 - step : step;
            const Font font(faces[f]);
            const Line line = Fit(font, text, 450, {foKerning, foJustify});
            if (pass == 0) {
                first[f] = line;
                continue;
            }
            SCOPED_TRACE(ToUtf8(faces[f]));
            EXPECT_EQ(line.count, first[f].count);
            EXPECT_EQ(line.dx, first[f].dx);
            EXPECT_EQ(line.rest, first[f].rest);
        }
    }
}

} // namespace
