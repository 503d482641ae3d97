// SPDX-License-Identifier: MIT
// Justified, vertical, fitted and turned text, checked on the recorded page and on the
// rendered page with the IPA faces.
#include "DrawnPage.h"

#include "platform/text/GdiText.h"
#include "preview/TemporaryFont_p.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

using platform::RecordInfo;
using namespace enginetest;

namespace {

// The records of a page 1000 units wide drawn by draw in a full-width face of `em` units
// (every kana and ideograph `em` wide, the average character width em / 2).
std::vector<RecordInfo> Drawn(const std::function<void(TqvPrev&)>& draw, Integer em = 100,
                              const TFontName& face = u"IPAGothic")
{
    return DrawnPage(
               [&](TqvPrev& p) {
                   p.FontName(face);
                   p.FontHeight(-em);
                   draw(p);
               },
               1000, 1000)
        .records;
}

// What the page holds after the page font of the test is selected: the fonts selected and
// the texts written, in order.
struct Written {
    std::vector<RecordInfo> fonts; // SelectFont: height, width, escapement, ...; face
    std::vector<RecordInfo> texts; // ExtTextOutW: x, y, ...; text
    std::vector<RecordInfo> boxed; // the same, written with a clip rectangle (DrawTextW)
};

Written WrittenOn(const std::vector<RecordInfo>& records)
{
    Written w;
    auto first = std::find_if(records.begin(), records.end(), [](const RecordInfo& r) {
        return r.name == "SelectFont" && r.text != u"ＭＳ Ｐゴシック";
    });
    for (auto it = first; it != records.end(); ++it) {
        if (it->name == "SelectFont")
            w.fonts.push_back(*it);
        else if (it->name == "ExtTextOutW")
            (it->args.size() > 2 && (it->args[2] & ETO_CLIPPED) ? w.boxed : w.texts).push_back(*it);
    }
    return w;
}

std::vector<std::int64_t> Starts(const std::vector<RecordInfo>& texts, std::size_t coordinate)
{
    std::vector<std::int64_t> starts;
    for (const RecordInfo& t : texts)
        starts.push_back(t.args[coordinate]);
    return starts;
}

using Starts_ = std::vector<std::int64_t>;

TEST(JustifiedText, SpreadsFiveCharactersOverTheBox)
{
    const Written w = WrittenOn(Drawn([](TqvPrev& p) { p.TextRectJust(0, 1000, 0, 200, u"あいうえお"); }));
    EXPECT_EQ(Starts(w.texts, 0), (Starts_{0, 225, 450, 675, 900}));
    // Vertically centred: the cell (108 high) from |0 + 200| / 2 - 54.
    EXPECT_EQ(Starts(w.texts, 1), (Starts_{46, 46, 46, 46, 46}));
    ASSERT_EQ(w.texts.size(), 5u);
    EXPECT_EQ(w.texts[4].text, u"お");
    // The temporary font at 100 % (the average width 50), then the page font again.
    ASSERT_EQ(w.fonts.size(), 3u);
    EXPECT_EQ(w.fonts[1], (RecordInfo{"SelectFont", {-100, 50, 0, 400, 0, 128}, u"IPAGothic"}));
    EXPECT_EQ(w.fonts[2], w.fonts[0]);
}

TEST(JustifiedText, ReversedBoundsGiveTheSamePicture)
{
    const auto forward = Drawn([](TqvPrev& p) { p.TextRectJust(100, 900, 0, 200, u"あいうえお"); });
    const auto reversed = Drawn([](TqvPrev& p) { p.TextRectJust(900, 100, 0, 200, u"あいうえお"); });
    EXPECT_EQ(forward, reversed);
    EXPECT_EQ(Starts(WrittenOn(forward).texts, 0), (Starts_{100, 275, 450, 625, 800}));
}

TEST(JustifiedText, ATextWiderThanTheBoxMovesCloserAndNarrowsBelow85Percent)
{
    // Ten characters 100 wide (1000); the average width 50 of the page font is the 100 %.
    struct Case {
        Integer room;
        LONG width; // of the temporary font
    } cases[] = {
        {900, 50},            // 900 is not below 850: same width, negative gaps
        {850, 50}, {849, 43}, // 84.9 -> 85 %, 42.5 -> 43
        {800, 40},            // 80 %
        {400, 20},
    };
    for (const Case& c : cases) {
        const Written w =
            WrittenOn(Drawn([&](TqvPrev& p) { p.TextRectJust(0, c.room, 0, 200, u"一二三四五六七八九十"); }));
        ASSERT_EQ(w.fonts.size(), 3u) << c.room;
        EXPECT_EQ(w.fonts[1].args[1], c.width) << c.room;
        ASSERT_EQ(w.texts.size(), 10u) << c.room;
        // The last character ends on the right edge whatever the narrowing left over.
        EXPECT_EQ(w.texts[0].args[0], 0) << c.room;
        EXPECT_EQ(w.texts[9].args[0] + w.texts[9].args[3], c.room) << c.room;
    }
    // 900: gap (900 - 1000) div 9 = -11, remainder -1 taken off the first gap.
    const Written w =
        WrittenOn(Drawn([](TqvPrev& p) { p.TextRectJust(0, 900, 0, 200, u"一二三四五六七八九十"); }));
    EXPECT_EQ(Starts(w.texts, 0), (Starts_{0, 88, 177, 266, 355, 444, 533, 622, 711, 800}));
}

TEST(JustifiedText, ThresholdRoundsHalfToEvenAndShareRoundsByCall)
{
    // Five characters 10 wide: 85 % of 50 is 42.5, which rounds to 42, so a box of 42 keeps
    // the width and one of 41 narrows to 82 %.
    auto widthIn = [](Integer room, bool column) {
        const Written w = WrittenOn(Drawn(
            [&](TqvPrev& p) {
                if (column)
                    p.TextRectJustTate(0, 100, 0, room, u"あいうえお");
                else
                    p.TextRectJust(0, room, 0, 100, u"あいうえお");
            },
            10));
        return w.fonts.size() == 3 ? w.fonts[1].args[1] : -1;
    };
    EXPECT_EQ(widthIn(42, false), 5);
    EXPECT_EQ(widthIn(41, false), 4); // 82 % of 5 = 4.1
    // Ten characters 200 wide (2000, average width 100) in 1584: 79.2 %, which the row
    // rounds to 79 and the column up to 80.
    auto share = [](bool column) {
        const Written w = WrittenOn(Drawn(
            [&](TqvPrev& p) {
                if (column)
                    p.TextRectJustTate(0, 400, 0, 1584, u"一二三四五六七八九十");
                else
                    p.TextRectJust(0, 1584, 0, 400, u"一二三四五六七八九十");
            },
            200));
        return w.fonts.size() == 3 ? w.fonts[1].args[1] : -1;
    };
    EXPECT_EQ(share(false), 79);
    EXPECT_EQ(share(true), 80);
}

TEST(JustifiedText, OneCharacterIsABoxedCentredText)
{
    for (const String& text : {String(u"あ"), String(u"𠮷"), String()}) {
        const auto just = Drawn([&](TqvPrev& p) { p.TextRectJust(0, 1000, 0, 200, text); });
        const auto tate = Drawn([&](TqvPrev& p) { p.TextRectJustTate(0, 200, 0, 1000, text); });
        const auto centred = Drawn([&](TqvPrev& p) { p.TextRectCC(0, 1000, 0, 200, text); });
        const auto centredColumn = Drawn([&](TqvPrev& p) { p.TextRectCC(0, 200, 0, 1000, text); });
        EXPECT_EQ(just, centred);
        EXPECT_EQ(tate, centredColumn);
    }
}

TEST(JustifiedText, ACharacterBeyondTheBasicPlaneIsSetWhole)
{
    const Written w = WrittenOn(Drawn([](TqvPrev& p) { p.TextRectJust(0, 1000, 0, 200, u"𠮷野家"); }));
    ASSERT_EQ(w.texts.size(), 3u);
    EXPECT_EQ(w.texts[0].text, u"𠮷");
    EXPECT_EQ(Starts(w.texts, 0), (Starts_{0, 450, 900}));
}

TEST(JustifiedText, ExCallsJustifyFromTheBoxWidthOn)
{
    // Five characters: 500 wide.
    struct Case {
        Integer right;
        bool justified;
    } cases[] = {{500, true}, {499, true}, {501, false}};
    for (const Case& c : cases) {
        for (bool centred : {false, true}) {
            const Written w = WrittenOn(Drawn([&](TqvPrev& p) {
                if (centred)
                    p.TextRectCCEx(0, c.right, 0, 200, u"あいうえお");
                else
                    p.TextRectLCEx(0, c.right, 0, 200, u"あいうえお");
            }));
            EXPECT_EQ(w.texts.size(), c.justified ? 5u : 0u) << c.right << centred;
            EXPECT_EQ(w.boxed.size(), c.justified ? 0u : 1u) << c.right << centred;
        }
    }
}

TEST(VerticalText, RunsDownTheColumnInTheVerticalFace)
{
    const Written w =
        WrittenOn(Drawn([](TqvPrev& p) { p.TextRectJustTate(0, 200, 0, 1000, u"あいうえお"); }));
    ASSERT_EQ(w.fonts.size(), 3u);
    EXPECT_EQ(w.fonts[1], (RecordInfo{"SelectFont", {-100, 50, 2700, 400, 0, 128}, u"@IPAGothic"}));
    EXPECT_EQ(w.fonts[2], w.fonts[0]);
    // The reference point on the column's centre plus half the cell height (108).
    EXPECT_EQ(Starts(w.texts, 0), (Starts_{154, 154, 154, 154, 154}));
    EXPECT_EQ(Starts(w.texts, 1), (Starts_{0, 225, 450, 675, 900}));
    // Y2 < Y1: still downward from Y1.
    const Written up =
        WrittenOn(Drawn([](TqvPrev& p) { p.TextRectJustTate(0, 200, 1000, 0, u"あいうえお"); }));
    EXPECT_EQ(Starts(up.texts, 1), (Starts_{1000, 1225, 1450, 1675, 1900}));
}

TEST(VerticalText, AFaceNameWithoutRoomForTheAtSignKeepsItsFace)
{
    const String thirty(30, u'x');
    const String thirtyOne(31, u'x');
    struct Case {
        String face;
        String vertical;
    } cases[] = {
        {thirty, u"@" + thirty},
        {thirtyOne, thirtyOne},
        {u"@IPAMincho", u"@IPAMincho"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerticalFaceName(c.face), c.vertical);
        const Written w =
            WrittenOn(Drawn([](TqvPrev& p) { p.TextRectJustTate(0, 200, 0, 1000, u"あいう"); }, 100, c.face));
        ASSERT_EQ(w.fonts.size(), 3u);
        EXPECT_EQ(w.fonts[1].text, c.vertical);
        EXPECT_EQ(w.fonts[1].args[2], 2700);
    }
}

TEST(FittedText, OneCharacterPerCellFromTheRight)
{
    // Seven cells of 100 from 0: centres 50, 150, ... 650; each character 100 wide and
    // written 50 left of its centre.
    auto xs = [](Integer x1, Integer x2, Integer count, const String& text) {
        return Starts(WrittenOn(Drawn([&](TqvPrev& p) { p.TextRectFit(x1, x2, 0, 200, count, text); })).texts,
                      0);
    };
    EXPECT_EQ(xs(0, 700, 7, u"一二三"), (Starts_{400, 500, 600}));
    EXPECT_EQ(xs(0, 700, 7, u"一二三四五六七八九"), (Starts_{0, 100, 200, 300, 400, 500, 600, 700, 800}));
    // Cells start at X1 whatever the order; Round(2.5) is 2.
    EXPECT_EQ(xs(700, 0, 7, u"一"), (Starts_{1300}));
    EXPECT_EQ(xs(0, 5, 2, u"一二"), (Starts_{-49, -47}));
    EXPECT_TRUE(xs(0, 700, 0, u"一二三").empty());
    // Each character centred on the box's middle height (the cell of "Hg" is 108 high).
    const Written w = WrittenOn(Drawn([](TqvPrev& p) { p.TextRectFit(0, 700, 100, 301, 7, u"一"); }));
    EXPECT_EQ(Starts(w.texts, 1), (Starts_{201 - 54}));
}

TEST(SpecialText, TurnsAndScalesInATemporaryFont)
{
    TBrushStyle brush = bsSolid;
    const auto records = Drawn([&](TqvPrev& p) {
        p.BrushStyle(bsSolid);
        p.TextSpecial(300, 400, 270, 100, u"日本");
        brush = p.Canvas()->Brush().Style();
        p.TextSpecial(300, 600, 0, 50, u"日本");
        p.TextSpecial(300, 800, 45, 149, u"日本");
    });
    const Written w = WrittenOn(records);
    ASSERT_EQ(w.fonts.size(), 7u);
    EXPECT_EQ(w.fonts[1].args, (std::vector<std::int64_t>{-100, 50, 2700, 400, 0, 128}));
    EXPECT_EQ(w.fonts[3].args, (std::vector<std::int64_t>{-100, 25, 0, 400, 0, 128}));
    EXPECT_EQ(w.fonts[5].args, (std::vector<std::int64_t>{-100, 75, 450, 400, 0, 128})); // 74.5 -> 75
    for (std::size_t i : {2u, 4u, 6u})
        EXPECT_EQ(w.fonts[i], w.fonts[0]);
    EXPECT_EQ(Starts(w.texts, 0), (Starts_{300, 300, 300}));
    EXPECT_EQ(Starts(w.texts, 1), (Starts_{400, 600, 800}));
    EXPECT_EQ(brush, bsClear);
}

TEST(TemporaryFont, IsMadeFromThePageFontAndGivenBackWhenWritingFails)
{
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetName(u"IPAMincho");
    canvas.Font().SetHeight(-40);
    const HDC dc = canvas.Handle();
    const HGDIOBJ kept = GetCurrentObject(dc, OBJ_FONT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    HGDIOBJ temporary = nullptr;
    LOGFONTW made{};
    try {
        TTemporaryFont font(canvas, 30, 900, true);
        temporary = GetCurrentObject(dc, OBJ_FONT);
        GetObjectW(temporary, sizeof made, &made);
        throw std::runtime_error("writing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(made.lfHeight, -40);
    EXPECT_EQ(made.lfWidth, TCustomqvPrev::Roundoff(metrics.tmAveCharWidth * 30 / 100.0));
    EXPECT_EQ(made.lfQuality, ANTIALIASED_QUALITY);
    EXPECT_EQ(made.lfEscapement, 900);
    EXPECT_EQ(FaceNameOf(made), u"@IPAMincho");
    EXPECT_NE(temporary, kept);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), kept);
    EXPECT_EQ(GetObjectType(temporary), 0u); // deleted
}

TEST(JustifiedText, TextEndingPastTheCoordinateRangeHoldsThePositionAtItsEnd)
{
    const Integer most = std::numeric_limits<Integer>::max();
    std::vector<TPoint> ends;
    const DrawnPage page([&](TqvPrev& p) {
        p.FontName(u"IPAGothic");
        p.FontHeight(-100);
        p.TextOut(most - 1, 10, u"あいう");
        ends.push_back(p.Canvas()->PenPos());
        p.TextRectJust(most - 50, most, 0, 200, u"あいう");
        ends.push_back(p.Canvas()->PenPos());
        p.TextRectJustTate(most - 200, most, most - 50, most, u"あいう");
        p.TextSpecial(most - 1, 0, 0, most, u"あいう");
        ends.push_back(p.Canvas()->PenPos());
    });
    EXPECT_EQ(ends[0], Point(most, 10));
    EXPECT_EQ(ends[1].X, most);
    EXPECT_EQ(ends[2], Point(most, 0));
    EXPECT_GE(page.Count("ExtTextOutW"), 7u);
}

TEST(JustifiedText, WithoutAPageCanvasNothingHappens)
{
    TqvPrev prev(nullptr);
    prev.TextRectJust(0, 1000, 0, 200, u"あいう");
    prev.TextRectJustTate(0, 200, 0, 1000, u"あいう");
    prev.TextRectFit(0, 700, 0, 200, 7, u"あいう");
    prev.TextSpecial(0, 0, 270, 100, u"あいう");
    prev.TextRectLCEx(0, 100, 0, 200, u"あいう");
    prev.TextRectCCEx(0, 100, 0, 200, u"あいう");
    prev.ZipOut(u"1234567", 0, 0, true, 0);
    prev.ZipOutEx(u"1234567", 0, 0, true, 0);
    EXPECT_EQ(prev.Canvas(), nullptr);
}

} // namespace
