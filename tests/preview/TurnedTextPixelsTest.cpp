// SPDX-License-Identifier: MIT
// Vertical and turned text and the postal-code boxes as they show: pages drawn with the IPA
// faces and rendered at one pixel per paper unit.
#include "DrawnPage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>

using namespace enginetest;

namespace {

// The share of pixels in which two equally sized pictures of ink differ.
double Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += Ink(a, x, y) != Ink(b, x, y);
    return double(differing) / (a.width() * a.height());
}

void ExpectSameSize(const QRect& a, const QRect& b, const char* what)
{
    EXPECT_LE(std::abs(a.width() - b.width()), 2) << what;
    EXPECT_LE(std::abs(a.height() - b.height()), 2) << what;
}

constexpr Integer kSide = 1000;

TEST(VerticalTextPixels, AColumnReadsTopToBottomInVerticalForms)
{
    Integer cell = 0;
    const DrawnPage column(
        [&](TqvPrev& p) {
            p.FontName(u"IPAMincho");
            p.FontHeight(-100);
            cell = p.Canvas()->TextHeight(u"日");
            p.TextRectJustTate(400, 600, 100, 900, u"日（京ー）");
        },
        kSide, kSide);
    // The same characters written in a row, and the presentation forms of the vertical
    // parentheses.
    const DrawnPage row(
        [](TqvPrev& p) {
            p.FontName(u"IPAMincho");
            p.FontHeight(-100);
            p.TextOut(0, 100, u"日");
            p.TextOut(200, 100, u"京");
            p.TextOut(400, 100, u"ー");
            p.TextOut(600, 100, u"︵");
            p.TextOut(800, 100, u"︶");
        },
        kSide, kSide);
    const QImage shown = column.Render();
    const QImage reference = row.Render();
    // Five slots of 100 with gaps of 75, from 100 down; the column left of its reference
    // point at the middle plus half the cell.
    const int right = 500 + (cell + 1) / 2;
    auto slot = [&](int i) { return InkBox(shown, QRect(right - cell, 100 + 175 * i, cell, 100)); };
    auto level = [&](int x) { return InkBox(reference, QRect(x, 100, 200, cell)); };
    EXPECT_TRUE(QRect(right - cell, 100, cell, 800).contains(InkBox(shown, shown.rect())));
    // Ideographs stand upright: their ink as in the row.
    ExpectSameSize(slot(0), level(0), "日");
    ExpectSameSize(slot(2), level(200), "京");
    EXPECT_GT(slot(0).height(), slot(0).width());
    // The parentheses take the forms that open toward the text between them, the long
    // vowel mark stands as a vertical stroke.
    ExpectSameSize(slot(1), level(600), "（");
    ExpectSameSize(slot(4), level(800), "）");
    EXPECT_GT(slot(1).width(), 2 * slot(1).height());
    EXPECT_GT(slot(1).top(), 100 + 175 + 50);        // below the middle of its slot
    EXPECT_LT(slot(4).bottom(), 100 + 175 * 4 + 50); // above the middle of its slot
    const QRect bar = slot(3);
    const QRect flat = level(400);
    EXPECT_GT(bar.height(), 4 * bar.width());
    EXPECT_LE(std::abs(bar.height() - flat.width()), 3);
    EXPECT_LE(std::abs((bar.left() + bar.right()) / 2 - (right - cell / 2)), 4);
}

TEST(SpecialTextPixels, At270TheGlyphsTurnClockwiseDownward)
{
    Integer cell = 0;
    const DrawnPage page(
        [&](TqvPrev& p) {
            p.FontName(u"IPAMincho");
            p.FontHeight(-100);
            cell = p.Canvas()->TextHeight(u"本");
            p.TextSpecial(800, 100, 270, 100, u"日本");
            p.TextOut(100, 600, u"本");
        },
        kSide, kSide);
    const QImage shown = page.Render();
    // Down from (800, 100), the cell's top on the right.
    EXPECT_TRUE(QRect(800 - cell, 100, cell, 200).contains(InkBox(shown, QRect(500, 0, 500, 500))));
    const QRect turned = InkBox(shown, QRect(800 - cell, 200, cell, 100));
    const QRect flat = InkBox(shown, QRect(0, 500, 500, 500));
    const QImage flatInk = shown.copy(flat);
    const QImage turnedInk = shown.copy(turned);
    const QImage clockwise = flatInk.transformed(QTransform().rotate(90));
    const QImage counterClockwise = flatInk.transformed(QTransform().rotate(-90));
    EXPECT_LT(Difference(turnedInk, clockwise), 0.05);
    EXPECT_GT(Difference(turnedInk, counterClockwise), 0.1);
}

TEST(SpecialTextPixels, At0With50PercentTheTextIsHalfAsWide)
{
    const DrawnPage page(
        [](TqvPrev& p) {
            p.FontName(u"IPAGothic");
            p.FontHeight(-100);
            p.TextSpecial(100, 100, 0, 50, u"日本語");
            p.TextOut(100, 500, u"日本語");
        },
        kSide, kSide);
    const QImage shown = page.Render();
    const QRect half = InkBox(shown, QRect(0, 0, kSide, 400));
    const QRect full = InkBox(shown, QRect(0, 400, kSide, 400));
    ASSERT_FALSE(half.isEmpty());
    EXPECT_LE(std::abs(2 * half.width() - full.width()), 6);
    EXPECT_LE(std::abs(half.height() - full.height()), 1);
    EXPECT_LE(std::abs(half.top() - (full.top() - 400)), 1);
    // The left side bearing narrows with the glyphs.
    EXPECT_LE(std::abs(2 * (half.left() - 100) - (full.left() - 100)), 3);
}

TEST(PostalCodePixels, OutlinesInRedOrLightRedAndDigitsInBlack)
{
    for (bool printed : {true, false}) {
        const DrawnPage page(
            [&](TqvPrev& p) {
                p.FontName(u"IPAGothic");
                p.FontHeight(-60);
                p.ZipOut(u"1234567", 0, 0, printed, 0);
            },
            kSide, kSide);
        const QImage shown = page.Render();
        const QColor outline = printed ? QColor(255, 0, 0) : QColor(255, 170, 170);
        // The top edges of boxes 1 (thick) and 4 (thin) and the hyphen, on their middle rows.
        EXPECT_EQ(shown.pixelColor(448 + 30, 120), outline) << printed;
        EXPECT_EQ(shown.pixelColor(664 + 30, 120), outline) << printed;
        EXPECT_EQ(shown.pixelColor(655, 160), outline) << printed;
        // 5 units wide, rows 118 to 122; 2 units wide, rows 119 and 120.
        EXPECT_EQ(shown.pixelColor(448 + 30, 118), outline) << printed;
        EXPECT_EQ(shown.pixelColor(448 + 30, 122), outline) << printed;
        EXPECT_EQ(shown.pixelColor(448 + 30, 123), QColor(Qt::white)) << printed;
        EXPECT_EQ(shown.pixelColor(664 + 30, 118), QColor(Qt::white)) << printed;
        EXPECT_EQ(shown.pixelColor(664 + 30, 121), QColor(Qt::white)) << printed;
        // A black digit inside every box.
        for (int box = 0; box < 7; ++box) {
            const int left = box < 3 ? 448 + 70 * box : 664 + 70 * (box - 3);
            const QRect inside(left + 4, 124, 52, 78);
            EXPECT_FALSE(InkBox(shown, inside).isEmpty()) << box;
            QColor darkest(Qt::white);
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    if (qGray(shown.pixel(x, y)) < qGray(darkest.rgb()))
                        darkest = shown.pixelColor(x, y);
            EXPECT_EQ(darkest, QColor(Qt::black)) << box;
        }
    }
}

} // namespace
