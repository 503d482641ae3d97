// SPDX-License-Identifier: MIT
// Running text: StringListOut and TextOutFile, checked on the rows they record (text and
// advances of every ExtTextOutW record), with the kinsoku rules, the list consumed from the
// front and the text files in their encodings.
#include "EnginePrinters.h"

#include "platform/graphics/GraphicsQt_p.h"
#include "platform/rtl/Clusters.h"
#include "platform/rtl/StringList.h"
#include "preview/Kinsoku.h"
#include "preview/qvPrev.h"
#include "support/JapaneseRowRules.h"
#include "support/Scratch.h"
#include "textfit/TextUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace enginetest;

namespace {

struct Row {
    Integer x = 0, y = 0;
    String text;
    TDXArray dx;
    friend bool operator==(const Row&, const Row&) = default;
};

void PrintTo(const Row& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ") \"" << ToUtf8(r.text) << "\" {";
    for (std::size_t i = 0; i < r.dx.size(); ++i)
        *os << (i ? ", " : "") << r.dx[i];
    *os << "}";
}

// The rows recorded on a page: every ExtTextOutW record, its reference point, text and
// advances (recorded without options or clipping rectangle).
std::vector<Row> RowsOn(const TMetafile& page)
{
    std::vector<Row> rows;
    for (const platform::RecordInfo& r : platform::DescribeRecords(page)) {
        if (r.name != "ExtTextOutW")
            continue;
        EXPECT_EQ(r.args.at(2), 0) << "options";
        Row row{Integer(r.args[0]), Integer(r.args[1]), r.text, {}};
        for (std::size_t i = 3; i < r.args.size(); ++i)
            row.dx.push_back(Integer(r.args[i]));
        rows.push_back(row);
    }
    return rows;
}

// The background mode in force at each row of a page.
std::vector<std::int64_t> BkModesAtRows(const TMetafile& page)
{
    std::vector<std::int64_t> modes;
    std::int64_t mode = 0;
    for (const platform::RecordInfo& r : platform::DescribeRecords(page)) {
        if (r.name == "SetBkMode")
            mode = r.args.at(0);
        if (r.name == "ExtTextOutW")
            modes.push_back(mode);
    }
    return modes;
}

// Page 1 of a static document, drawn in IPAGothic (behind "ＭＳ ゴシック") 40 units high:
// full-width characters are 40 units wide, half-width ones 20.
class Flow {
public:
    // Runs draw on the page; the rows it recorded.
    std::vector<Row> Draw(const std::function<void(TqvPrev&)>& draw)
    {
        prev.SetProcName([&] {
            prev.Canvas()->Font().SetName(u"ＭＳ ゴシック");
            prev.Canvas()->Font().SetHeight(-40);
            draw(prev);
        });
        prev.SetPageCount(1);
        page = prev.GetMetaImage(1);
        return page ? RowsOn(*page) : std::vector<Row>{};
    }

    TqvPrev prev{nullptr};
    TMetafile* page = nullptr;
};

// Flows the paragraphs in a column `width` units wide from (100, 200).
Integer Out(TqvPrev& prev, TStringList& list, Integer width, Integer kinsoku,
            TFormatOptions options = {foJustify}, Integer rowH = 50, Integer height = 1000)
{
    return prev.StringListOut(list, options, 100, 100 + width, 200, 200 + height, rowH, kinsoku);
}

TStringList& Fill(TStringList& list, std::initializer_list<std::u16string_view> paragraphs)
{
    list.Clear();
    for (std::u16string_view p : paragraphs)
        list.Add(String(p));
    return list;
}

std::vector<String> Strings(const TStringList& list)
{
    std::vector<String> out;
    for (Integer i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

std::vector<String> Texts(const std::vector<Row>& rows)
{
    std::vector<String> out;
    for (const Row& r : rows)
        out.push_back(r.text);
    return out;
}

TEST(StringListOut, RowsWhileTheirTopLiesInTheArea)
{
    TStringList list;
    Integer y = 0;
    {
        // Rows at 200, 250 and 300 (the last on the bottom bound); the fourth row's text
        // stays at the front of the list, the next paragraph untouched.
        Fill(list, {u"あいうえおかきくけこさしす", u"次の段落"});
        const std::vector<Row> rows = Flow().Draw([&](TqvPrev& p) { y = Out(p, list, 120, 2, {}, 50, 100); });
        EXPECT_EQ(y, 350);
        EXPECT_EQ(Strings(list), (std::vector<String>{u"こさしす", u"次の段落"}));
        EXPECT_EQ(rows, (std::vector<Row>{{100, 200, u"あいう", {40, 40, 40}},
                                          {100, 250, u"えおか", {40, 40, 40}},
                                          {100, 300, u"きくけ", {40, 40, 40}}}));
    }
    {
        // A paragraph that ends in the area goes even when the area is full after it.
        Fill(list, {u"あいうえおか", u"", u"次の段落"});
        const std::vector<Row> rows = Flow().Draw([&](TqvPrev& p) { y = Out(p, list, 120, 2, {}, 50, 50); });
        EXPECT_EQ(y, 300);
        EXPECT_EQ(Strings(list), (std::vector<String>{u"", u"次の段落"}));
        EXPECT_EQ(rows.size(), 2u);
    }
    {
        // An empty paragraph takes a row and goes; an empty list draws nothing.
        Fill(list, {u""});
        Integer again = 0;
        const std::vector<Row> rows = Flow().Draw([&](TqvPrev& p) {
            y = Out(p, list, 120, 2);
            again = Out(p, list, 120, 2);
        });
        EXPECT_EQ(y, 250);
        EXPECT_EQ(again, 200);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_TRUE(rows.empty());
    }
    {
        // Yb above Yt: the area is as high, the rows still go down from Yt.
        Fill(list, {u"あいうえおかきくけ"});
        const std::vector<Row> rows =
            Flow().Draw([&](TqvPrev& p) { y = p.StringListOut(list, {}, 220, 100, 200, 150, 50, 2); });
        EXPECT_EQ(y, 300);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1], (Row{220, 250, u"えおか", {40, 40, 40}}));
    }
}

TEST(StringListOut, DrawsOnATransparentBackground)
{
    TStringList list;
    Fill(list, {u"あいうえお"});
    Flow flow;
    flow.Draw([&](TqvPrev& p) {
        p.Canvas()->Brush().SetStyle(bsSolid);
        p.Canvas()->Brush().SetColor(clYellow);
        Out(p, list, 120, 2);
    });
    ASSERT_NE(flow.page, nullptr);
    EXPECT_EQ(BkModesAtRows(*flow.page), (std::vector<std::int64_t>{TRANSPARENT, TRANSPARENT}));
}

struct KinsokuCase {
    const char* what;
    std::u16string_view text;
    Integer width;
    Integer kinsoku;
    std::vector<Row> rows; // x is 100, y from 200 in steps of 50
};

TEST(StringListOut, KinsokuRulesOnRecordedRows)
{
    const KinsokuCase cases[] = {
        {"an opening bracket at the end begins the next row; the row spreads over its width",
         u"あいう（えお",
         160,
         1,
         {{0, 0, u"あいう", {60, 60, 40}}, {0, 0, u"（えお", {40, 40, 40}}}},
        {"a paragraph ending in an opening bracket gets a row for it",
         u"あいう（",
         160,
         1,
         {{0, 0, u"あいう", {60, 60, 40}}, {0, 0, u"（", {40}}}},
        {"two opening marks move together, in their order",
         u"あい「（うえ",
         160,
         2,
         {{0, 0, u"あい", {120, 40}}, {0, 0, u"「（うえ", {40, 40, 40, 40}}}},
        {"the count limits the line-end rule",
         u"あい「（うえ",
         160,
         1,
         {{0, 0, u"あい「", {60, 60, 40}}, {0, 0, u"（うえ", {40, 40, 40}}}},
        {"both closing marks pulled in, the row pressed together by their width",
         u"あいうえ。」お",
         160,
         2,
         {{0, 0, u"あいうえ。」", {13, 13, 14, 40, 40, 0}}, {0, 0, u"お", {40}}}},
        {"the count limits the line-start rule",
         u"あいうえ。」お",
         160,
         1,
         {{0, 0, u"あいうえ。", {26, 27, 27, 40, 0}}, {0, 0, u"」お", {40, 40}}}},
        {"pulled-in marks each at their width: the last one ends where the row did",
         u"あいうえ)」お",
         160,
         2,
         {{0, 0, u"あいうえ)」", {20, 20, 20, 40, 20, 0}}, {0, 0, u"お", {40}}}},
        {"a negative count sets no limit",
         u"あいうえ。、」お",
         160,
         -1,
         {{0, 0, u"あいうえ。、」", {0, 0, 0, 40, 40, 40, 0}}, {0, 0, u"お", {40}}}},
        {"no rule with a count of 0",
         u"あいう（。」",
         160,
         0,
         {{0, 0, u"あいう（", {40, 40, 40, 40}}, {0, 0, u"。」", {40, 40}}}},
        {"one character of its own keeps its advance, the marks come after it",
         u"あ。」い",
         40,
         2,
         {{0, 0, u"あ。」", {40, 40, 0}}, {0, 0, u"い", {40}}}},
        {"a row of opening marks keeps its first one, so the text advances",
         u"（（（",
         120,
         2,
         {{0, 0, u"（", {40}}, {0, 0, u"（", {40}}, {0, 0, u"（", {40}}}},
        {"a space before a pushed-out bracket was the break's: it leaves the row",
         u"あいう　（えお",
         200,
         2,
         {{0, 0, u"あいう", {80, 80, 40}}, {0, 0, u"（えお", {40, 40, 40}}}},
        {"the space after pulled-in marks is the break's: the next row does not begin with it",
         u"あいう。　えお",
         120,
         2,
         {{0, 0, u"あいう。", {20, 20, 40, 0}}, {0, 0, u"えお", {40, 40}}}},
        {"a combining mark stays with its base, which takes the composed glyph's width",
         u"あいか\u3099う",
         80,
         2,
         {{0, 0, u"あい", {40, 40}}, {0, 0, u"か\u3099う", {40, 0, 40}}}},
        {"closing marks are pulled over the spaces of a break",
         u"ab cd )ef",
         100,
         2,
         {{0, 0, u"ab cd)", {15, 15, 15, 15, 20, 0}}, {0, 0, u"ef", {20, 20}}}},
    };
    for (const KinsokuCase& c : cases) {
        SCOPED_TRACE(c.what);
        TStringList list;
        Fill(list, {c.text});
        const std::vector<Row> rows = Flow().Draw([&](TqvPrev& p) { Out(p, list, c.width, c.kinsoku); });
        std::vector<Row> expected = c.rows;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            expected[i].x = 100;
            expected[i].y = 200 + 50 * Integer(i);
        }
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(list.Count(), 0);
    }
}

// The right edge of a row: the start of its last character plus that character's width.
Integer RightEdge(const Row& row, const std::map<char16_t, Integer>& widths)
{
    return row.x + std::accumulate(row.dx.begin(), row.dx.end() - 1, 0) + widths.at(row.text.back());
}

String WithoutSpaces(const String& text)
{
    String out;
    for (char16_t c : text)
        if (c != u' ')
            out += c;
    return out;
}

// A long paragraph full of marks, justified in a column of 17 full-width characters: a row
// begins with a closing mark, or ends with an opening one, only when the previous or next
// row took as many marks as the rules may move; every justified row still reaches the
// column's end; and no character is lost or doubled.
TEST(StringListOut, JustifiedRowsKeepTheRulesAndTheColumnWidth)
{
    const std::u16string_view pieces[] = {u"「見積書」", u"（税込）", u"。",     u"、",       u"請求書",
                                          u"合計金額",   u"東京都",   u"「",     u"」",       u"ABC ",
                                          u"(2024)",     u"印刷、",   u"用紙。", u"ちょっと", u"データー"};
    std::mt19937 random(16);
    String text;
    while (text.size() < 3000)
        text += pieces[random() % std::size(pieces)];
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "standard");
        Flow flow;
        flow.prev.SetStrictLineBreak(strict);
        std::map<char16_t, Integer> widths;
        TStringList list;
        Fill(list, {text});
        const std::vector<Row> rows = flow.Draw([&](TqvPrev& p) {
            for (char16_t c : text)
                widths[c] = p.Canvas()->TextWidth(String(1, c));
            Out(p, list, 17 * 40, 2, {foJustify}, 50, 1000000);
        });
        ASSERT_GT(rows.size(), 100u);
        String joined;
        const auto open = [&](char16_t c) { return qvprev::IsKinsokuOpenMark(c, strict); };
        const auto close = [&](char16_t c) { return qvprev::IsKinsokuCloseMark(c, strict); };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const String& t = rows[i].text;
            joined += t;
            if (i + 1 < rows.size() && open(t.back())) {
                const String& next = rows[i + 1].text;
                EXPECT_TRUE(next.size() >= 2 && open(next[0]) && open(next[1])) << i;
            }
            if (i > 0 && close(t[0])) {
                const String& last = rows[i - 1].text;
                EXPECT_TRUE(last.size() >= 3 && close(last[last.size() - 1]) && close(last[last.size() - 2]))
                    << i;
            }
            // The JLReq set gives the last character the advance it is set in (a closing mark
            // pressed to half its width ends there).
            const Integer edge = strict ? rows[i].x + std::accumulate(rows[i].dx.begin(), rows[i].dx.end(), 0)
                                        : RightEdge(rows[i], widths);
            if (i + 1 < rows.size()) {
                EXPECT_NEAR(edge, 100 + 17 * 40, strict ? 0 : 2) << i << ::testing::PrintToString(rows[i]);
            }
        }
        EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(text));
    }
}

TEST(StringListOut, WithoutRulesRowsAreAsTheLineFitterBreaksThem)
{
    const String text = u"あいう（えお。」かきく「けこ」。さし、すせ（そ";
    TStringList list;
    Fill(list, {text});
    std::vector<Row> expected;
    const std::vector<Row> rows = Flow().Draw([&](TqvPrev& p) {
        Out(p, list, 160, 0);
        String s = text, rest;
        Integer offset = 0, count = 0;
        TDXArray dx;
        while (!s.empty()) {
            FormatTextLine(s, p.Canvas()->Font().Handle(), 254, -40 * 1440 / 254.0, 160 * 1440 / 254.0,
                           {foJustify}, offset, count, dx, rest);
            expected.push_back({100, 200 + 50 * Integer(expected.size()), s.substr(0, count), dx});
            s = rest;
        }
    });
    EXPECT_EQ(rows, expected);
}

TEST(StringListOut, SurrogatePairsAreOneCharacterAndNeverSplit)
{
    const String pair = u"\U00020BB7"; // 𠮷
    Integer pairWidth = 0;
    TStringList list;
    Fill(list, {pair});
    pairWidth = Flow().Draw([&](TqvPrev& p) { Out(p, list, 400, 2); }).at(0).dx.at(0);
    ASSERT_GT(pairWidth, 0);
    // The column holds あ, the pair and the bracket (with a unit to spare): the bracket moves
    // on and its width goes into the one gap, after あ; the pair's second unit keeps no
    // advance.
    Fill(list, {u"あ" + pair + u"（い" + pair + pair + pair + u"う"});
    const std::vector<Row> rows = Flow().Draw([&](TqvPrev& p) {
        p.StringListOut(list, {foJustify}, 100, 100 + 80 + pairWidth + 1, 200, 1000, 50, 2);
    });
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, u"あ" + pair);
    ASSERT_EQ(rows[0].dx.size(), 3u);
    EXPECT_NEAR(rows[0].dx[0], 80, 1);
    EXPECT_NEAR(rows[0].dx[1], pairWidth, 1);
    EXPECT_EQ(rows[0].dx[2], 0);
    EXPECT_EQ(rows[1].text.substr(0, 2), u"（い");
    for (const Row& row : rows) {
        EXPECT_FALSE(row.text[0] >= 0xDC00 && row.text[0] <= 0xDFFF) << ToUtf8(row.text);
        EXPECT_FALSE(row.text.back() >= 0xD800 && row.text.back() <= 0xDBFF) << ToUtf8(row.text);
        for (std::size_t i = 0; i < row.text.size(); ++i)
            if (row.text[i] >= 0xDC00 && row.text[i] <= 0xDFFF) {
                EXPECT_EQ(row.dx[i], 0);
            }
    }
}

TEST(StringListOut, StrictRulesAreOffByDefault)
{
    struct Case {
        std::u16string_view text;
        std::vector<String> standard, strict;
    };
    const Case cases[] = {
        {u"あいうえっお", {u"あいうえ", u"っお"}, {u"あいうえっ", u"お"}},
        {u"カタカナーです", {u"カタカナ", u"ーです"}, {u"カタカナー", u"です"}},
        {u"はいそう！？だ", {u"はいそう", u"！？だ"}, {u"はいそう！？", u"だ"}},
        {u"いうえ『かき』", {u"いうえ『", u"かき』"}, {u"いうえ", u"『かき』"}},
        {u"ひとびとゝ々", {u"ひとびと", u"ゝ々"}, {u"ひとびとゝ々"}},
    };
    for (const Case& c : cases) {
        for (const bool strict : {false, true}) {
            Flow flow;
            EXPECT_FALSE(flow.prev.StrictLineBreak());
            flow.prev.SetStrictLineBreak(strict);
            TStringList list;
            Fill(list, {c.text});
            const std::vector<Row> rows = flow.Draw([&](TqvPrev& p) { Out(p, list, 160, 2); });
            EXPECT_EQ(Texts(rows), strict ? c.strict : c.standard) << ToUtf8(c.text);
        }
    }
}

TEST(StringListOut, TheJLReqSetOnRecordedRows)
{
    struct Case {
        const char* what;
        std::u16string_view text;
        Integer width;
        std::vector<Row> rows; // x is 100, y from 200 in steps of 50
        bool hanging = false;
    };
    const Case cases[] = {
        {"two inseparable marks stay together; the room goes between the row's characters",
         u"あいう——えお",
         160,
         {{0, 0, u"あいう", {60, 60, 40}}, {0, 0, u"——えお", {40, 40, 40, 40}}}},
        {"a middle dot never begins a row; pressing takes a blank quarter on each side of it, then the gaps",
         u"あいう・えお",
         120,
         {{0, 0, u"あいう・", {33, 33, 24, 30}}, {0, 0, u"えお", {40, 40}}}},
        {"nor a wave dash",
         u"あいう〜えお",
         120,
         {{0, 0, u"あいう〜", {26, 27, 27, 40}}, {0, 0, u"えお", {40, 40}}}},
        {"nor a half-width full stop, which has no blank half",
         u"あいう｡えお",
         120,
         {{0, 0, u"あいう｡", {33, 33, 34, 20}}, {0, 0, u"えお", {40, 40}}}},
        {"a number is never broken",
         u"あいう１２３４",
         200,
         {{0, 0, u"あいう", {80, 80, 40}}, {0, 0, u"１２３４", {40, 40, 40, 40}}}},
        {"a \".\" that begins a word stays with it",
         u"ファイル.pdbです",
         200,
         {{0, 0, u"ファイル", {54, 53, 53, 40}}, {0, 0, u".pdbです", {20, 20, 20, 20, 40, 40}}}},
        {"no space is added next to punctuation",
         u"あい、うえ（お",
         240,
         {{0, 0, u"あい、うえ", {60, 40, 40, 60, 40}}, {0, 0, u"（お", {40, 40}}}},
        {"a pulled-in mark takes the blank halves of the punctuation first",
         u"あい、うえお。か",
         240,
         {{0, 0, u"あい、うえお。", {40, 40, 20, 40, 40, 40, 20}}, {0, 0, u"か", {40}}}},
        {"or, hanging, goes past the column's end",
         u"あい、うえお。か",
         240,
         {{0, 0, u"あい、うえお。", {40, 40, 40, 40, 40, 40, 40}}, {0, 0, u"か", {40}}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flow flow;
        flow.prev.SetStrictLineBreak(true);
        flow.prev.SetHangingPunctuation(c.hanging);
        TStringList list;
        Fill(list, {c.text});
        const std::vector<Row> rows = flow.Draw([&](TqvPrev& p) { Out(p, list, c.width, 2); });
        std::vector<Row> expected = c.rows;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            expected[i].x = 100;
            expected[i].y = 200 + 50 * Integer(i);
        }
        EXPECT_EQ(rows, expected);
    }
}

// A character with combining marks is one character of its row, set as the bare character
// would be: its marks are extra units without an advance. So a row holding one marked
// character and the closing marks pulled onto it is set as the bare row is, in both rule sets.
TEST(StringListOut, MarkedCharactersAreSetAsTheBareOnes)
{
    struct Case {
        std::u16string_view marked, bare;
        Integer width, kinsoku;
    };
    const Case cases[] = {
        {u"｝\u0D3C，", u"｝，", 40, 3},
        {u"あ\u0324。」）］い", u"あ。」）］い", 50, -1},
        {u"あいか\u3099。」う", u"あいか。」う", 120, 2},
        {u"あい\u3099（うえ\u0324お", u"あい（うえお", 120, 2},
    };
    const auto stripped = [](const std::vector<Row>& rows) {
        std::vector<Row> out;
        for (const Row& r : rows) {
            Row bare{r.x, r.y, {}, {}};
            for (std::size_t i = 0; i < r.text.size(); ++i) {
                if (i > 0 && ExtendsCluster(r.text[i])) {
                    EXPECT_EQ(r.dx[i], 0) << ToUtf8(r.text);
                    continue;
                }
                bare.text += r.text[i];
                bare.dx.push_back(r.dx[i]);
            }
            out.push_back(bare);
        }
        return out;
    };
    for (const bool strict : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(ToUtf8(String(c.marked)) + (strict ? " JLReq" : " standard"));
            const auto flow = [&](std::u16string_view text) {
                Flow f;
                f.prev.SetStrictLineBreak(strict);
                TStringList list;
                Fill(list, {text});
                return f.Draw([&](TqvPrev& p) { Out(p, list, c.width, c.kinsoku); });
            };
            const std::vector<Row> marked = flow(c.marked);
            ASSERT_FALSE(marked.empty());
            EXPECT_EQ(stripped(marked), flow(c.bare));
        }
    }
}

// The spaces after closing marks pulled onto a row are the break's; a space that carries a
// mark is a character and starts the next row with its mark.
TEST(StringListOut, ASpaceWithAMarkAfterPulledMarksIsKept)
{
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "JLReq" : "standard");
        Flow f;
        f.prev.SetStrictLineBreak(strict);
        TStringList list;
        Fill(list, {u"あいう。\u3000\u0308えお"});
        const std::vector<Row> rows = f.Draw([&](TqvPrev& p) { Out(p, list, 120, 2); });
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].text, u"あいう。");
        EXPECT_EQ(rows[1].text, u"\u3000\u0308えお");
    }
}

TEST(StringListOut, AlwaysEndsAndNeverGoesPastTheList)
{
    // A RowH of 0 sets every row on the same line; the flow still ends.
    TStringList list;
    Fill(list, {u"（（（（（（", u"「", u"", u"あ。。。。"});
    Integer y = 0;
    const std::vector<Row> rows =
        Flow().Draw([&](TqvPrev& p) { y = Out(p, list, 40, -1, {foJustify}, 0, 0); });
    EXPECT_EQ(y, 200);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Texts(rows),
              (std::vector<String>{u"（", u"（", u"（", u"（", u"（", u"（", u"「", u"あ。。。。"}));
}

TEST(StringListOut, WithoutAPageCanvasNothingHappens)
{
    TqvPrev prev(nullptr);
    TStringList list;
    Fill(list, {u"あいう"});
    EXPECT_EQ(prev.StringListOut(list, {}, 0, 100, 10, 100, 20, 2), 10);
    EXPECT_EQ(list.Count(), 1);
}

// --- Rows a typesetter accepts ---------------------------------------------------------------

// Short rows of prose in the public domain and of technical text with Latin words, numbers,
// paths and code, and clusters.
constexpr std::u16string_view kProse[] = {
    u"私はその人を常に先生と呼んでいた。だからここでもただ先生と書くだけで本名は打ち明けない。"
    u"これは世間を憚かる遠慮というよりも、その方が私にとって自然だからである。",
    u"「しかし君、恋は罪悪ですよ。解っていますか」……私は何とも答えなかった。君は？　と聴き返すと、"
    u"先生は黙った。——それから二人は、ちょっとの間、外を眺めていた。",
    u"パッケージの文書は/usr/share/doc/debian-policy-ja/にあります。設定ファイルの根っこ（ルート）には"
    u".pdbが置かれ、バージョン2.4.2以降は１２，３４５バイト・UTF-8です：dpkg --configure -aを実行し、"
    u"エラー〜警告を確かめてください。ｺﾝﾋﾟｭｰﾀｰ｡ｼｽﾃﾑ､ｾｯﾄｱｯﾌﾟ。",
    u"か\u3099き\u3099く\u3099と葛\U000E0100飾区のは\u309Aン屋は、々ゝヽの後にィェッャーと続く。",
};

TEST(StringListOut, RowsOfRealTextKeepTheirRuleSet)
{
    for (const bool jlreq : {false, true}) {
        for (const char16_t* face : {u"IPAMincho", u"IPAPGothic"}) {
            for (Integer chars = 11; chars <= 23; chars += 3) {
                for (const std::u16string_view paragraph : kProse) {
                    SCOPED_TRACE(ToUtf8(String(face)) + (jlreq ? " JLReq " : " standard ") +
                                 std::to_string(chars));
                    Flow flow;
                    flow.prev.SetStrictLineBreak(jlreq);
                    TStringList list;
                    Fill(list, {paragraph});
                    std::map<String, Integer> widths; // of every cluster of the paragraph
                    const std::vector<Row> rows = flow.Draw([&](TqvPrev& p) {
                        p.Canvas()->Font().SetName(face);
                        ForEachCluster(paragraph, [&](std::size_t first, std::size_t units) {
                            const String cluster(paragraph.substr(first, units));
                            widths[cluster] = p.Canvas()->TextWidth(cluster);
                        });
                        Out(p, list, chars * 40, -1, {foJustify}, 50, 100000);
                    });
                    const auto width = [&](std::u16string_view s) { return widths.at(String(s)); };
                    std::vector<rowrules::SetRow> set;
                    for (const Row& r : rows)
                        set.push_back({r.x, r.text, r.dx});
                    const rowrules::Faults f =
                        rowrules::Check(set, paragraph, jlreq, 100 + chars * 40, width);
                    EXPECT_EQ(f.prohibitedStart, 0);
                    EXPECT_EQ(f.prohibitedEnd, 0);
                    EXPECT_EQ(f.splitInseparable, 0);
                    EXPECT_EQ(f.brokenWord, 0);
                    EXPECT_EQ(f.splitCluster, 0);
                    EXPECT_EQ(f.spaceStart, 0);
                    EXPECT_EQ(f.offColumn, 0);
                    EXPECT_EQ(f.spaceAtPunctuation, 0);
                    if (f.Total() > 0)
                        ADD_FAILURE() << ::testing::PrintToString(rows);
                }
            }
        }
    }
}

// --- TextOutFile ---------------------------------------------------------------------------

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = (qvtest::ScratchFolder() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Utf16(std::u16string_view text, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        const char hi = char(c >> 8), lo = char(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

TEST(TextOutFile, ReadsEveryEncodingAndSetsJustifiedRows)
{
    PrinterFile printers(ProofPrinters());
    const std::u16string_view text = u"日本語の文章。「」\r\n二行目\r\n";
    const std::string utf8 = ToUtf8(String(text));
    // CP932 bytes of the same lines.
    const std::string cp932 = "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8F\xCD\x81\x42\x81\x75\x81\x76\r\n"
                              "\x93\xF1\x8D\x73\x96\xDA\r\n";
    const std::pair<const char*, std::string> files[] = {
        {"utf8-bom.txt", "\xEF\xBB\xBF" + utf8}, {"utf8.txt", utf8},   {"utf16le.txt", Utf16(text, false)},
        {"utf16be.txt", Utf16(text, true)},      {"cp932.txt", cp932},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::string path = WriteFile(name, bytes);
        Integer y = 0;
        const std::vector<Row> rows =
            Flow().Draw([&](TqvPrev& p) { y = p.TextOutFile(200, 100, 100 + 40 * 6, 50, FromUtf8(path)); });
        EXPECT_EQ(y, 350);
        // Six characters a row; "。" is pulled onto the first row (pressing it by 40
        // units over its five gaps), "「」" goes on together with the row it ends.
        EXPECT_EQ(rows, (std::vector<Row>{
                            {100, 200, u"日本語の文章。", {32, 32, 32, 32, 32, 40, 0}},
                            {100, 250, u"「」", {40, 40}},
                            {100, 300, u"二行目", {40, 40, 40}},
                        }));
    }
}

TEST(TextOutFile, SetsTheFirstPageOfALongFileAndDropsTheRest)
{
    PrinterFile printers(ProofPrinters());
    std::string lines;
    for (int i = 1; i <= 100; ++i)
        lines += "行" + std::to_string(i) + "\n";
    const std::string path = WriteFile("hundred.txt", lines);
    for (const Integer rowH : {70, 40}) {
        SCOPED_TRACE(rowH);
        Flow flow;
        Integer y = 0;
        Integer cell = 0;
        const std::vector<Row> rows = flow.Draw([&](TqvPrev& p) {
            cell = p.Canvas()->TextHeight(u"Hg");
            y = p.TextOutFile(200, 100, 1000, rowH, FromUtf8(path));
        });
        // Rows rowH apart from 200 for as long as a row's cell ends on the paper (no bottom
        // margin): the row after the last would reach past its edge. A page of the 100
        // lines' three.
        ASSERT_EQ(flow.prev.PaperHeight(), 2970);
        ASSERT_GT(cell, 40);
        const Integer fitting = (2970 - cell - 200) / rowH + 1;
        EXPECT_EQ(y, 200 + fitting * rowH);
        ASSERT_EQ(rows.size(), std::size_t(fitting));
        EXPECT_EQ(rows.front().text, u"行1");
        String last = u"行";
        last += FromUtf8(std::to_string(fitting));
        EXPECT_EQ(rows.back().text, last);
        EXPECT_LE(rows.back().y + cell, 2970);
        EXPECT_GT(rows.back().y + rowH + cell, 2970);
    }
    // A first row that would not lie on the paper is not set.
    Flow flow;
    const std::vector<Row> rows =
        flow.Draw([&](TqvPrev& p) { EXPECT_EQ(p.TextOutFile(2950, 100, 1000, 70, FromUtf8(path)), 2950); });
    EXPECT_TRUE(rows.empty());
}

TEST(TextOutFile, EmptyAndMissingFiles)
{
    PrinterFile printers(ProofPrinters());
    const String empty = FromUtf8(WriteFile("empty.txt", ""));
    const String missing = FromUtf8((qvtest::ScratchFolder() / "missing.txt").string());
    const std::vector<Row> rows = Flow().Draw([&](TqvPrev& p) {
        EXPECT_EQ(p.TextOutFile(200, 100, 1000, 70, empty), 200);
        EXPECT_THROW(p.TextOutFile(200, 100, 1000, 70, missing), EFOpenError);
    });
    EXPECT_TRUE(rows.empty());
}

} // namespace
