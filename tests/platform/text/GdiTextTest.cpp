// SPDX-License-Identifier: MIT
// Fonts and text through the device-context calls: sizes under mapping modes, DrawTextW's
// alignments, clipping and prefixes, background and alignment state, and text recorded in
// page images.
#include "platform/gdi/PageImage_p.h"
#include "platform/gdi/Records_p.h"
#include "platform/text/TextDcFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Mapping {
    const char* name;
    int mode;
    SIZE window;
    SIZE viewport;
};

void Apply(HDC dc, const Mapping& m)
{
    SetMapMode(dc, m.mode);
    if (m.mode == MM_ANISOTROPIC || m.mode == MM_ISOTROPIC) {
        SetWindowExtEx(dc, m.window.cx, m.window.cy, nullptr);
        SetViewportExtEx(dc, m.viewport.cx, m.viewport.cy, nullptr);
    }
}

const Mapping kMappings[] = {
    {"text", MM_TEXT, {}, {}},
    {"paper units", MM_ANISOTROPIC, {2100, 2970}, {794, 1123}}, // 0.1 mm at 96 dpi
    {"magnified", MM_ANISOTROPIC, {100, 100}, {300, 250}},
    {"lometric (y up)", MM_LOMETRIC, {}, {}},
};

TEST(GdiText, EmHeightIsLogicalUnderEveryMapping)
{
    for (const Mapping& m : kMappings) {
        ImageDc image(1000, 700);
        HDC dc = image.dc();
        Apply(dc, m);
        SelectedFont font(dc, MakeFont(u"ＭＳ ゴシック", -37));
        TEXTMETRICW tm;
        ASSERT_TRUE(GetTextMetricsW(dc, &tm));
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 37) << m.name;
        int widths[2] = {};
        ASSERT_TRUE(GetCharWidthW(dc, u'A', u'B', widths));
        EXPECT_EQ(widths[0], 19) << m.name; // half of the em, rounded
        SIZE extent;
        ASSERT_TRUE(GetTextExtentPoint32W(dc, u"あいう", 3, &extent));
        EXPECT_EQ(extent.cx, 111) << m.name;
        EXPECT_EQ(extent.cy, tm.tmHeight) << m.name;

        // Drawn at a logical point, the cell covers the mapped extent, upright, below and
        // right of the point on the device whatever the axes' directions.
        POINT at{100, m.mode == MM_LOMETRIC ? -100 : 100};
        ASSERT_TRUE(TextOutW(dc, at.X, at.Y, u"あいう", 3));
        POINT corner[2] = {at, {at.X + extent.cx, at.Y + (m.mode == MM_LOMETRIC ? -extent.cy : extent.cy)}};
        LPtoDP(dc, corner, 2);
        const QRect cell =
            QRect(QPoint(corner[0].X, corner[0].Y), QPoint(corner[1].X, corner[1].Y)).normalized();
        const QRect ink = Ink(image.image());
        EXPECT_TRUE(cell.adjusted(-1, -1, 1, 1).contains(ink)) << m.name;
        EXPECT_GT(ink.width(), cell.width() * 8 / 10) << m.name;
        EXPECT_GT(ink.height(), cell.height() * 6 / 10) << m.name;
    }
}

TEST(GdiText, FontObjectsRoundTrip)
{
    LOGFONTW lf;
    lf.lfHeight = -37;
    lf.lfWidth = 15;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    SetFaceName(lf, u"ＭＳ Ｐ明朝");
    HFONT font = CreateFontIndirectW(&lf);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    LOGFONTW back;
    EXPECT_EQ(GetObjectW(font, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(std::memcmp(&back, &lf, sizeof lf), 0);
    EXPECT_EQ(GetObjectW(font, 0, nullptr), int(sizeof lf));
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    ASSERT_NE(old, nullptr); // the stock font
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    EXPECT_EQ(tm.tmAveCharWidth, 15);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(SelectObject(dc, old), font);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectType(font), 0u);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
}

TEST(GdiText, ExtremeDescriptionsStayUsable)
{
    struct Case {
        LONG height, width, escapement, weight;
        std::u16string_view face;
    };
    const Case cases[] = {
        {INT_MIN, 0, 0, 0, u"Arial"},
        {INT_MAX, INT_MIN, INT_MAX, INT_MAX, u"@"},
        {-1, 1, -3600, -5, u"ＭＳ 明朝"},
        {0, 0, 0, 0, u""},
        {-4096, 100000000, 450, FW_HEAVY, u"1234567890123456789012345678901"},
        {-12, 11520, 0, 0, u"ＭＳ Ｐゴシック"}, // glyphs 2000 times wider than high
    };
    for (const Case& c : cases) {
        ImageDc image(200, 100);
        HDC dc = image.dc();
        // A mapping that shrinks the text enough for Qt's glyph cache.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 1000, 1000, nullptr);
        SetViewportExtEx(dc, 63, 126, nullptr);
        LOGFONTW lf;
        lf.lfHeight = c.height;
        lf.lfWidth = c.width;
        lf.lfEscapement = c.escapement;
        lf.lfWeight = c.weight;
        SetFaceName(lf, c.face);
        SelectedFont font(dc, CreateFontIndirectW(&lf));
        TEXTMETRICW tm;
        EXPECT_TRUE(GetTextMetricsW(dc, &tm));
        EXPECT_GT(tm.tmHeight, 0);
        SIZE extent;
        EXPECT_TRUE(GetTextExtentPoint32W(dc, u"Aあ", 2, &extent));
        EXPECT_GE(extent.cx, 0);
        EXPECT_TRUE(TextOutW(dc, 10, 10, u"Aあ", 2));
        const int far[] = {60, 1769472, 0};
        EXPECT_TRUE(ExtTextOutW(dc, 10, 10, 0, nullptr, u"縦書き", 3, far));
        RECT box{0, 0, 200, 100};
        DrawTextW(dc, u"A&あ", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}

// Escapement angles follow the handedness of the logical space: counter-clockwise on the
// device where the mapping keeps y down, clockwise where it turns y up (as charts drawn with
// their y axis up label it with 2700, reading upwards). The current position follows the text.
TEST(GdiText, EscapementTurnsWithTheHandednessOfTheMapping)
{
    for (const bool yUp : {false, true}) {
        ImageDc image(200, 200);
        HDC dc = image.dc();
        if (yUp) {
            SetMapMode(dc, MM_ANISOTROPIC);
            SetWindowExtEx(dc, 200, -200, nullptr);
            SetViewportExtEx(dc, 200, 200, nullptr);
            SetWindowOrgEx(dc, 0, 200, nullptr);
        }
        SelectedFont font(dc, MakeFont(u"Arial", -20, 900));
        SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_UPDATECP);
        MoveToEx(dc, 100, 100, nullptr); // (100, 100) on the device either way
        ASSERT_TRUE(TextOutW(dc, 0, 0, u"Text", 4));
        const QRect ink = Ink(image.image());
        POINT end;
        GetCurrentPositionEx(dc, &end);
        LPtoDP(dc, &end, 1);
        if (yUp) {
            EXPECT_GE(ink.top(), 95) << "down, clockwise";
            EXPECT_GT(end.Y, 130);
        } else {
            EXPECT_LE(ink.bottom(), 105) << "up, counter-clockwise";
            EXPECT_LT(end.Y, 70);
        }
        EXPECT_NEAR(end.X, 100, 1);
    }
}

TEST(GdiText, KerningPairsInTwoCalls)
{
    HDC dc = GetDC(nullptr);
    {
        SelectedFont font(dc, MakeFont(u"Arial", -4096));
        const DWORD count = GetKerningPairsW(dc, 0, nullptr);
        ASSERT_GT(count, 0u);
        std::vector<KERNINGPAIR> pairs(count);
        EXPECT_EQ(GetKerningPairsW(dc, count, pairs.data()), count);
        EXPECT_EQ(pairs, GetKerningPairsW(dc));
        EXPECT_EQ(GetKerningPairsW(dc, 2, pairs.data()), 2u);
    }
    ReleaseDC(nullptr, dc);
}

TEST(DrawText, NineAlignmentsInTheBox)
{
    const RECT box{50, 40, 650, 340};
    struct Case {
        UINT flags;
        int column; // 0 left, 1 centre, 2 right
        int row;    // 0 top, 1 centre, 2 bottom
    };
    const Case cases[] = {
        {DT_LEFT | DT_TOP, 0, 0},     {DT_CENTER | DT_TOP, 1, 0},     {DT_RIGHT | DT_TOP, 2, 0},
        {DT_LEFT | DT_VCENTER, 0, 1}, {DT_CENTER | DT_VCENTER, 1, 1}, {DT_RIGHT | DT_VCENTER, 2, 1},
        {DT_LEFT | DT_BOTTOM, 0, 2},  {DT_CENTER | DT_BOTTOM, 1, 2},  {DT_RIGHT | DT_BOTTOM, 2, 2},
    };
    for (const Case& c : cases) {
        ImageDc image(700, 400);
        HDC dc = image.dc();
        SelectedFont font(dc, MakeFont(u"ＭＳ Ｐゴシック", -40));
        SetBkMode(dc, TRANSPARENT);
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        SIZE extent;
        GetTextExtentPoint32W(dc, u"Hg合計", 4, &extent);
        RECT r = box;
        const int result = DrawTextW(dc, u"Hg合計", -1, &r, DT_SINGLELINE | c.flags);
        const int x = c.column == 0   ? box.Left
                      : c.column == 1 ? (box.Left + box.Right - extent.cx) / 2
                                      : box.Right - extent.cx;
        const int y = c.row == 0   ? box.Top
                      : c.row == 1 ? (box.Top + box.Bottom - tm.tmHeight) / 2
                                   : box.Bottom - tm.tmHeight;
        const QRect cell(x, y, extent.cx, tm.tmHeight);
        const QRect ink = Ink(image.image());
        EXPECT_TRUE(cell.adjusted(-1, -1, 1, 1).contains(ink)) << c.flags;
        EXPECT_GT(ink.width(), extent.cx * 8 / 10) << c.flags;
        EXPECT_EQ(result, c.row == 0 ? tm.tmHeight : y + tm.tmHeight - box.Top) << c.flags;
    }
}

// A box at the ends of the coordinate range: measuring and placing saturate instead of
// wrapping round (the sanitized build also sees any overflow on the way).
TEST(DrawText, BoxesAtTheEndsOfTheRangeDoNotWrap)
{
    ImageDc image(100, 50);
    HDC dc = image.dc();
    SelectedFont font(dc, MakeFont(u"Arial", -20));
    RECT measured{INT_MAX - 5, INT_MAX - 5, INT_MAX - 5, INT_MAX - 5};
    EXPECT_GT(DrawTextW(dc, u"Wide text", -1, &measured, DT_SINGLELINE | DT_CALCRECT), 0);
    EXPECT_EQ(measured.Right, INT_MAX);
    EXPECT_EQ(measured.Bottom, INT_MAX);
    for (UINT flags : {DT_RIGHT | DT_BOTTOM, DT_CENTER | DT_VCENTER, UINT(DT_LEFT | DT_TOP)}) {
        RECT all{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        EXPECT_GT(DrawTextW(dc, u"A&B", -1, &all, DT_SINGLELINE | flags), 0) << flags;
    }
    SetMapMode(dc, MM_LOMETRIC); // y up: the box's edges are mirrored on the way
    RECT mirrored{INT_MIN, INT_MAX, INT_MAX, INT_MIN};
    EXPECT_GT(DrawTextW(dc, u"&Up", -1, &mirrored, DT_SINGLELINE | DT_BOTTOM), 0);
}

TEST(DrawText, ClipsToTheBoxUnlessNoClip)
{
    const std::u16string text = u"ＷＩＤＥ　ＴＥＸＴ　ＷＩＤＥＲ　ＴＨＡＮ　ＩＴＳ　ＢＯＸ";
    for (const bool noClip : {false, true}) {
        ImageDc image(900, 200);
        HDC dc = image.dc();
        SelectedFont font(dc, MakeFont(u"ＭＳ ゴシック", -30));
        RECT box{300, 50, 500, 150};
        DrawTextW(dc, text.data(), int(text.size()), &box,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | (noClip ? DT_NOCLIP : 0));
        const QRect ink = Ink(image.image());
        const QRect inside(300, 50, 200, 100);
        if (noClip) {
            EXPECT_LT(ink.left(), 250);
            EXPECT_GT(ink.right(), 550);
        } else {
            // The middle of the text, cut at both edges.
            EXPECT_TRUE(inside.contains(ink));
            EXPECT_LE(ink.left(), 302);
            EXPECT_GE(ink.right(), 497);
        }
    }
}

TEST(DrawText, LinesAndMeasuring)
{
    ImageDc image(600, 300);
    HDC dc = image.dc();
    SelectedFont font(dc, MakeFont(u"ＭＳ ゴシック", -40));
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    SIZE longest;
    GetTextExtentPoint32W(dc, u"三文字目", 4, &longest);
    // Without DT_SINGLELINE each line ends at CR, LF or CR LF.
    RECT measured{20, 30, 20, 30};
    EXPECT_EQ(DrawTextW(dc, u"一\r\n三文字目\n二行", -1, &measured, DT_CALCRECT), 3 * tm.tmHeight);
    EXPECT_EQ(measured.Right, 20 + longest.cx);
    EXPECT_EQ(measured.Bottom, 30 + 3 * tm.tmHeight);
    EXPECT_TRUE(Ink(image.image()).isNull()); // measuring draws nothing
    RECT box{20, 30, 580, 280};
    DrawTextW(dc, u"一\r\n三文字目\n二行", -1, &box, DT_LEFT);
    const QImage pixels = image.image();
    for (int line = 0; line < 3; ++line) {
        const QRect band(0, 30 + line * tm.tmHeight, 600, tm.tmHeight);
        const QRect ink = Ink(pixels, band);
        EXPECT_FALSE(ink.isNull()) << line;
        EXPECT_GE(ink.left(), 20) << line;
    }
    EXPECT_TRUE(Ink(pixels, QRect(0, 30 + 3 * tm.tmHeight, 600, 300)).isNull());
    // With DT_SINGLELINE the line breaks are part of the one line and take no room.
    RECT single{20, 30, 580, 280};
    DrawTextW(dc, u"一\r\n二", -1, &single, DT_SINGLELINE | DT_CALCRECT);
    SIZE two;
    GetTextExtentPoint32W(dc, u"一二", 2, &two);
    EXPECT_EQ(single.Right - single.Left, two.cx);
    EXPECT_EQ(single.Bottom - single.Top, tm.tmHeight);
}

TEST(DrawText, AmpersandPrefixes)
{
    struct Case {
        std::u16string_view drawn;
        UINT format;
        std::u16string_view shown; // what ExtTextOutW must show for the same pixels
        bool underlinedFirst;      // the first character is underlined
    };
    const Case cases[] = {
        {u"A&&B", 0, u"A&B", false},
        {u"&File", 0, u"File", true},
        {u"AB&", 0, u"AB", false},
        {u"&File", DT_NOPREFIX, u"&File", false},
        {u"A&&B", DT_NOPREFIX, u"A&&B", false},
    };
    for (const Case& c : cases) {
        ImageDc drawn(400, 100);
        ImageDc shown(400, 100);
        TEXTMETRICW tm{};
        int firstWidth = 0;
        for (ImageDc* target : {&drawn, &shown}) {
            HDC dc = target->dc();
            SelectedFont font(dc, MakeFont(u"Arial", -40));
            SetBkMode(dc, TRANSPARENT);
            GetTextMetricsW(dc, &tm);
            GetCharWidthW(dc, c.shown[0], c.shown[0], &firstWidth);
            if (target == &drawn) {
                RECT box{10, 10, 390, 90};
                DrawTextW(dc, c.drawn.data(), int(c.drawn.size()), &box, DT_SINGLELINE | c.format);
            } else {
                ExtTextOutW(dc, 10, 10, 0, nullptr, c.shown.data(), UINT(c.shown.size()), nullptr);
            }
        }
        const QImage a = drawn.image();
        const QImage b = shown.image();
        // Outside the first character's underline band the pictures are the same.
        const int baseline = 10 + tm.tmAscent;
        QRect differ;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    differ |= QRect(x, y, 1, 1);
        if (!c.underlinedFirst) {
            EXPECT_TRUE(differ.isNull()) << ToUtf8(c.drawn);
            continue;
        }
        ASSERT_FALSE(differ.isNull()) << ToUtf8(c.drawn);
        EXPECT_GE(differ.left(), 10);
        EXPECT_LE(differ.right(), 10 + firstWidth);
        EXPECT_GT(differ.top(), baseline - 2);
        EXPECT_LE(differ.bottom(), 10 + tm.tmHeight);
    }
}

TEST(GdiText, BackgroundModeColourAndAlignment)
{
    ImageDc image(600, 200);
    HDC dc = image.dc();
    SelectedFont font(dc, MakeFont(u"Arial", -40));
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    SIZE extent;
    GetTextExtentPoint32W(dc, u"Red", 3, &extent);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    SetBkMode(dc, OPAQUE);
    TextOutW(dc, 20, 20, u"Red", 3);
    // Right-aligned on the baseline, from the current position, which moves left.
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_RIGHT | TA_BASELINE | TA_UPDATECP);
    MoveToEx(dc, 500, 150, nullptr);
    TextOutW(dc, 0, 0, u"Red", 3);
    POINT cp;
    GetCurrentPositionEx(dc, &cp);
    EXPECT_EQ(cp.X, 500 - extent.cx);
    EXPECT_EQ(cp.Y, 150);
    const QImage pixels = image.image();
    EXPECT_EQ(pixels.pixel(21, 21), qRgb(0, 0, 255)); // the cell's corner: background
    EXPECT_EQ(pixels.pixel(20 + extent.cx - 1, 20 + tm.tmHeight - 1), qRgb(0, 0, 255));
    EXPECT_EQ(pixels.pixel(20 + extent.cx + 1, 21), qRgb(255, 255, 255));
    const QRect second = Ink(pixels, QRect(300, 60, 300, 140));
    EXPECT_TRUE(QRect(500 - extent.cx, 150 - tm.tmAscent, extent.cx, tm.tmHeight)
                    .adjusted(-1, -1, 1, 1)
                    .contains(second));
    bool red = false;
    for (int x = second.left(); x <= second.right(); ++x)
        red = red || pixels.pixel(x, 150 - 10) == qRgb(255, 0, 0);
    EXPECT_TRUE(red);
}

TEST(GdiText, AdvancesWithRisesMoveTheCurrentPositionAlongAndUp)
{
    ImageDc image(200, 200);
    HDC dc = image.dc();
    SelectedFont font(dc, MakeFont(u"Arial", -20));
    SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
    MoveToEx(dc, 10, 150, nullptr);
    const int pairs[] = {30, 15, 40, 5}; // (advance, rise) per character
    ExtTextOutW(dc, 0, 0, ETO_PDY, nullptr, u"ab", 2, pairs);
    POINT cp;
    GetCurrentPositionEx(dc, &cp);
    EXPECT_EQ(cp.X, 80);
    EXPECT_EQ(cp.Y, 130); // y grows downwards: the rises lift it
}

TEST(GdiText, UnderlineAndStrikeOutSpanTheText)
{
    ImageDc image(500, 200);
    HDC dc = image.dc();
    LOGFONTW lf;
    lf.lfHeight = -60;
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    SetFaceName(lf, u"Arial");
    SelectedFont font(dc, CreateFontIndirectW(&lf));
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    SIZE extent;
    GetTextExtentPoint32W(dc, u"i i", 3, &extent);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 50, 50, u"i i", 3);
    const QImage pixels = image.image();
    // Full rows of ink from the text's start to its end: one below the baseline (the
    // underline) and one above it (the strike-out); "i i" alone has no such rows.
    std::vector<int> fullRows;
    for (int y = 50; y < 50 + tm.tmHeight; ++y) {
        bool full = true;
        for (int x = 51; x < 50 + extent.cx - 1 && full; ++x)
            full = qGray(pixels.pixel(x, y)) < 128;
        if (full)
            fullRows.push_back(y);
    }
    ASSERT_FALSE(fullRows.empty());
    EXPECT_LT(fullRows.front(), 50 + tm.tmAscent);
    EXPECT_GT(fullRows.back(), 50 + tm.tmAscent);
    EXPECT_TRUE(QRect(50, 50, extent.cx, tm.tmHeight).adjusted(-1, -1, 1, 1).contains(Ink(pixels)));
}

TEST(GdiText, RecordedTextReplaysLikeDirectDrawing)
{
    const Mapping page = kMappings[1];
    const auto draw = [&](HDC dc) {
        Apply(dc, page);
        SetBkMode(dc, TRANSPARENT);
        HFONT font = MakeFont(u"ＭＳ Ｐゴシック", -60);
        HGDIOBJ old = SelectObject(dc, font);
        const std::u16string row = u"行の文字送り";
        const std::vector<int> dx{80, 80, 80, 80, 80, 0};
        ExtTextOutW(dc, 100, 100, 0, nullptr, row.data(), UINT(row.size()), dx.data());
        RECT box{100, 300, 1500, 500};
        DrawTextW(dc, u"枠の&中央", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        HFONT turned = MakeFont(u"@ＭＳ 明朝", -60, 2700);
        SelectObject(dc, turned);
        TextOutW(dc, 1800, 100, u"縦書き", 3);
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteObject(turned);
    };
    ImageDc direct(794, 1123);
    draw(direct.dc());

    const RECT frame{0, 0, 21000, 29700};
    HDC recording = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    draw(recording);
    HENHMETAFILE image = CloseEnhMetaFile(recording);
    ASSERT_NE(image, nullptr);
    const auto records = platform::DescribeRecords(*image->content.records);
    std::vector<std::string> names;
    for (const auto& r : records)
        names.push_back(r.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "SelectFont"), names.end());
    const auto text =
        std::find_if(records.begin(), records.end(), [](const auto& r) { return r.name == "ExtTextOutW"; });
    ASSERT_NE(text, records.end());
    EXPECT_EQ(text->text, u"行の文字送り");
    EXPECT_EQ(text->args, (std::vector<std::int64_t>{100, 100, 0, 80, 80, 80, 80, 80, 0}));

    ImageDc replayed(794, 1123);
    const RECT whole{0, 0, 794, 1123};
    PlayEnhMetaFile(replayed.dc(), image, &whole);
    DeleteEnhMetaFile(image);
    const QImage a = direct.image();
    const QImage b = replayed.image();
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            different += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64;
    EXPECT_LT(different, 20);
    EXPECT_FALSE(Ink(b).isNull());
}

} // namespace
