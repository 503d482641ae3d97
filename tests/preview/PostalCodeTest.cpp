// SPDX-License-Identifier: MIT
// Postal-code boxes: their layout on the recorded page in portrait and landscape, the digits
// they take, and what a printed static page holds.
#include "DrawnPage.h"
#include "EnginePrinters.h"

#include "printer/qvSetPrinter.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

using platform::RecordInfo;
using namespace enginetest;

namespace {

using Args = std::vector<std::int64_t>;

RecordInfo Box(std::int64_t left, std::int64_t right, std::int64_t top, std::int64_t bottom)
{
    return {"Polyline", {left, top, right, top, right, bottom, left, bottom, left, top}, {}};
}

void Font(TqvPrev& p)
{
    p.FontName(u"IPAGothic");
    p.FontHeight(-60);
}

// The texts written on the page: their x, y and characters.
std::vector<RecordInfo> Texts(const std::vector<RecordInfo>& records)
{
    std::vector<RecordInfo> texts;
    for (const RecordInfo& r : records)
        if (r.name == "ExtTextOutW")
            texts.push_back({r.name, {r.args[0], r.args[1]}, r.text});
    return texts;
}

String Digits(const std::vector<RecordInfo>& records)
{
    String digits;
    for (const RecordInfo& t : Texts(records))
        digits += t.text;
    return digits;
}

TEST(PostalCode, PortraitRowOnAPage1000Wide)
{
    TPen pen;
    const DrawnPage page(
        [&](TqvPrev& p) {
            Font(p);
            p.PenStyle(psDot);
            p.ZipOut(u"1234567", 0, 0, false, 0);
            pen.Assign(&p.Canvas()->Pen());
        },
        1000, 1000);
    // The pen stays as the call left it: solid, light red, the thin boxes' width.
    EXPECT_EQ(pen.Style(), psSolid);
    EXPECT_EQ(pen.Color(), TColor(0xAAAAFF));
    EXPECT_EQ(pen.Width(), 2);
    const std::vector<RecordInfo> expected{
        {"SelectPen", {psSolid, 5, 0xAAAAFF}, {}},
        Box(448, 508, 120, 205),
        Box(518, 578, 120, 205),
        Box(588, 648, 120, 205),
        {"MoveToEx", {648, 160}, {}},
        {"LineTo", {662, 160}, {}},
        {"SelectPen", {psSolid, 2, 0xAAAAFF}, {}},
        Box(664, 724, 120, 205),
        Box(734, 794, 120, 205),
        Box(804, 864, 120, 205),
        Box(874, 934, 120, 205),
    };
    std::vector<RecordInfo> drawn;
    for (const RecordInfo& r : page.records)
        if (r.name == "Polyline" || r.name == "MoveToEx" || r.name == "LineTo" ||
            (r.name == "SelectPen" && r.args[1] > 1))
            drawn.push_back(r);
    EXPECT_EQ(drawn, expected);
    // Each digit centred in its box (DrawTextW writes it clipped to the box).
    const auto texts = page.All("ExtTextOutW");
    ASSERT_EQ(texts.size(), 7u);
    const std::int64_t lefts[] = {448, 518, 588, 664, 734, 804, 874};
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(texts[k].text, String(1, char16_t(u'1' + k)));
        EXPECT_EQ(Args(texts[k].args.begin() + 3, texts[k].args.begin() + 7),
                  (Args{lefts[k], 120, lefts[k] + 60, 205}));
        EXPECT_EQ(texts[k].args[0], lefts[k] + 15); // (60 - 30) / 2
    }
}

TEST(PostalCode, TheEnlargedRowAndTheDisplayOffset)
{
    const DrawnPage page(
        [](TqvPrev& p) {
            Font(p);
            p.ZipOutEx(u"1234567", 500, 500, true, 40);
        },
        2000, 1000);
    // Not printing: the print offsets count for nothing; DispOffsetY moves the row down.
    const Integer x0 = 2000 - 1007, y0 = 185 + 40;
    EXPECT_TRUE(page.Holds({"SelectPen", {psSolid, 7, 0x0000FF}, {}}));
    EXPECT_TRUE(page.Holds(Box(x0, x0 + 105, y0, y0 + 138)));
    EXPECT_TRUE(page.Holds(Box(x0 + 240, x0 + 345, y0, y0 + 138)));
    EXPECT_TRUE(page.Holds({"MoveToEx", {x0 + 345, y0 + 65}, {}}));
    EXPECT_TRUE(page.Holds({"LineTo", {x0 + 368, y0 + 65}, {}}));
    EXPECT_TRUE(page.Holds({"SelectPen", {psSolid, 3, 0x0000FF}, {}}));
    EXPECT_TRUE(page.Holds(Box(x0 + 370, x0 + 475, y0, y0 + 138)));
    EXPECT_TRUE(page.Holds(Box(x0 + 730, x0 + 835, y0, y0 + 138)));
    EXPECT_EQ(page.Count("Polyline"), 7u);
    // The digits' boxes are 2 lower than the outlines.
    const auto texts = page.All("ExtTextOutW");
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(Args(texts[3].args.begin() + 3, texts[3].args.begin() + 7),
              (Args{x0 + 370, y0 + 2, x0 + 475, y0 + 140}));
}

TEST(PostalCode, OnlyTheFirstSevenDigitsOfTheHalfWidthCodeAreDrawn)
{
    struct Case {
        String zip;
        String drawn;
        std::size_t lastBox; // of the last digit, from 0
    } cases[] = {
        {u"１２３－４５６７", u"1234567", 6},
        {u"123-4567", u"1234567", 6},
        {u"12345", u"12345", 4},
        {u"〒12", u"12", 1},
        {u"123456789", u"1234567", 6},
        {u"", u"", 0},
    };
    const std::int64_t lefts[] = {448, 518, 588, 664, 734, 804, 874};
    const auto same = DrawnPage(
                          [](TqvPrev& p) {
                              Font(p);
                              p.ZipOut(u"1234567", 0, 0, false, 0);
                          },
                          1000, 1000)
                          .records;
    for (const Case& c : cases) {
        const DrawnPage page(
            [&](TqvPrev& p) {
                Font(p);
                p.ZipOut(c.zip, 0, 0, false, 0);
            },
            1000, 1000);
        EXPECT_EQ(Digits(page.records), c.drawn) << ToUtf8(c.zip);
        EXPECT_EQ(page.Count("Polyline"), 7u);
        const auto texts = page.All("ExtTextOutW");
        if (!texts.empty()) {
            EXPECT_EQ(texts.back().args[3], lefts[c.lastBox]) << ToUtf8(c.zip);
        }
    }
    const auto fullWidth = DrawnPage(
                               [](TqvPrev& p) {
                                   Font(p);
                                   p.ZipOut(u"１２３－４５６７", 0, 0, false, 0);
                               },
                               1000, 1000)
                               .records;
    EXPECT_EQ(fullWidth, same);
}

TEST(PostalCode, LandscapeColumnWithTurnedDigits)
{
    PrinterFile printers(ProofPrinters());
    TqvPrev prev(nullptr);
    ASSERT_TRUE(prev.qvSetPrinter()->SetOrientation(poLandscape));
    TSize zero{};
    prev.SetProcName([&] {
        Font(prev);
        zero = prev.Canvas()->TextExtent(u"0");
        prev.ZipOut(u"1234567", 0, 0, false, 30);
    });
    prev.SetPageCount(1);
    TMetafile* image = prev.GetMetaImage(1);
    ASSERT_NE(image, nullptr);
    ASSERT_GT(prev.ViewWidth(), prev.ViewHeight());
    const auto records = platform::DescribeRecords(*image);
    auto holds = [&](const RecordInfo& r) {
        return std::find(records.begin(), records.end(), r) != records.end();
    };
    // DispOffsetY moves the column sideways; it starts 552 above the bottom.
    const std::int64_t x0 = prev.ViewWidth() - 205 + 30, y0 = prev.ViewHeight() - 552;
    EXPECT_TRUE(holds(Box(x0, x0 + 85, y0, y0 + 60)));
    EXPECT_TRUE(holds(Box(x0, x0 + 85, y0 + 140, y0 + 200)));
    EXPECT_TRUE(holds({"MoveToEx", {x0 + 40, y0 + 200}, {}}));
    EXPECT_TRUE(holds({"LineTo", {x0 + 40, y0 + 215}, {}}));
    EXPECT_TRUE(holds(Box(x0, x0 + 85, y0 + 216, y0 + 276)));
    EXPECT_TRUE(holds(Box(x0, x0 + 85, y0 + 426, y0 + 486)));
    // Each digit turned by 270 degrees in a temporary font, its reference point right of the
    // turned glyph: across by 85 / 2 + the digit's height / 2 (cut) + 3, along by 60 / 2 less
    // half its width (cut).
    const std::int64_t x = x0 + std::int64_t(85 / 2.0 + zero.cy / 2.0) + 3;
    const std::int64_t e = std::int64_t(60 / 2.0 - zero.cx / 2.0);
    const std::vector<RecordInfo> expected{
        {"ExtTextOutW", {x, y0 + e}, u"1"},       {"ExtTextOutW", {x, y0 + e + 70}, u"2"},
        {"ExtTextOutW", {x, y0 + e + 140}, u"3"}, {"ExtTextOutW", {x, y0 + e + 216}, u"4"},
        {"ExtTextOutW", {x, y0 + e + 286}, u"5"}, {"ExtTextOutW", {x, y0 + e + 356}, u"6"},
        {"ExtTextOutW", {x, y0 + e + 426}, u"7"},
    };
    EXPECT_EQ(Texts(records), expected);
    EXPECT_TRUE(holds({"SelectFont", {-60, zero.cx > 0 ? 30 : 0, 2700, 400, 0, 128}, u"IPAGothic"}));
}

// The inked part of a greyscale or colour picture inside area.
QRect InkBox(const QImage& image, const QRect& area)
{
    QRect box;
    const QRect within = area.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(PostalCode, PrintedStaticPageLeavesTheOutlinesOutAndShiftsTheDigits)
{
    BuiltInPdfPrinter printer;
    for (bool printOutlines : {false, true}) {
        TqvPrev prev(nullptr);
        const std::string title = printOutlines ? "zip-outlined" : "zip-bare";
        prev.SetTitle(FromUtf8(title));
        prev.SetProcName([&] {
            Font(prev);
            prev.ZipOut(u"1234567", 50, 30, printOutlines, 0);
        });
        prev.SetPageCount(1);
        // The preview: outlines, no offsets.
        TMetafile* image = prev.GetMetaImage(1);
        ASSERT_NE(image, nullptr);
        const QImage shown = platform::RenderMetafile(*image, QSize(prev.ViewWidth(), prev.ViewHeight()));
        prev.Print();
        const std::string pdf = printer.OutputFolder() + "/" + title + ".pdf";
        ASSERT_TRUE(std::filesystem::exists(pdf));
        const QImage printed = qvtest::RenderPdfPage(pdf, 1, 254);
        ASSERT_FALSE(printed.isNull());

        const int x0 = prev.ViewWidth() - 552, y0 = 120;
        const QRect row(x0 - 10, y0 - 10, 500, 110);
        // In the preview the whole row is there, in the printout shifted by (50, 30).
        const QRect inPreview = InkBox(shown, row);
        // From the thick outline's outer side (5 wide) to the thin one's (2 wide).
        EXPECT_EQ(inPreview, QRect(x0 - 2, y0 - 2, 486 + 3, 85 + 5));
        const QRect printedRow = InkBox(printed, row.translated(50, 30));
        if (printOutlines) {
            EXPECT_LE((printedRow.topLeft() - inPreview.topLeft() - QPoint(50, 30)).manhattanLength(), 2);
        }
        // Nothing of it where the preview shows it.
        EXPECT_TRUE(InkBox(printed, row).intersected(QRect(x0 - 10, y0 - 10, 50, 30)).isEmpty());
        // Each digit where the preview has it, shifted by the offsets; the outlines only
        // when they are printed.
        for (int box = 0; box < 7; ++box) {
            const int left = box < 3 ? x0 + 70 * box : x0 + 216 + 70 * (box - 3);
            const QRect inside(left + 4, y0 + 4, 52, 77);
            const QRect digit = InkBox(shown, inside);
            const QRect digitPrinted = InkBox(printed, inside.translated(50, 30));
            ASSERT_FALSE(digit.isEmpty()) << box;
            ASSERT_FALSE(digitPrinted.isEmpty()) << box;
            EXPECT_LE((digitPrinted.topLeft() - digit.topLeft() - QPoint(50, 30)).manhattanLength(), 2)
                << box;
            EXPECT_LE(std::abs(digitPrinted.width() - digit.width()), 2) << box;
            const QRect edge(left + 50, y0 + 30 - 3, 10, 7); // the top edge, shifted
            EXPECT_EQ(InkBox(printed, edge).isEmpty(), !printOutlines) << box;
        }
    }
}

} // namespace
