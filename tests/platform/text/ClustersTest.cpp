// SPDX-License-Identifier: MIT
// Clusters: a character with its combining marks and variation selectors is measured and
// drawn as one, in the glyph the face composes or selects for it.
#include "platform/rtl/Clusters.h"
#include "platform/text/TextDcFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Clusters, MarksAndSelectorsStayWithTheirBase)
{
    const struct {
        std::u16string_view text;
        std::size_t units;
    } cases[] = {
        {u"か\u3099き", 2},     // combining voiced mark
        {u"は\u309Aひ", 2},     // semi-voiced mark
        {u"葛\U000E0100葛", 3}, // ideographic variation selector
        {u"神\uFE00", 2},       // standardized variation selector
        {u"𠮷\U000E0100", 4},   // on a surrogate pair
        {u"e\u0301\u0323x", 3}, // two marks
        {u"\u3099か", 1},       // a mark with nothing before it stands alone
        {u"ｶﾞ", 1},             // the half-width voiced mark is a letter of its own
        {u"かき", 1},
        {u"ab", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClusterUnitsAt(c.text, 0), c.units) << ToUtf8(c.text);
}

// The pixels of a text written at (10, 10) in a face, and its measured width.
struct Written {
    QImage image;
    int width = 0;
};

Written Write(std::u16string_view face, std::u16string_view text, LONG escapement = 0)
{
    ImageDc dc(200, 200);
    const HFONT font = MakeFont(face, -80, escapement);
    const HGDIOBJ old = SelectObject(dc.dc(), font);
    SIZE size{};
    GetTextExtentPoint32W(dc.dc(), text.data(), int(text.size()), &size);
    ExtTextOutW(dc.dc(), escapement ? 150 : 10, 10, 0, nullptr, text.data(), UINT(text.size()), nullptr);
    Written w{dc.image(), size.cx};
    SelectObject(dc.dc(), old);
    DeleteObject(font);
    return w;
}

TEST(Clusters, ACombiningMarkComposesWithItsBase)
{
    // In a row, and down a column in the face's vertical variant.
    for (const auto& [face, escapement] : {std::pair{u"IPAMincho", 0}, std::pair{u"@IPAMincho", 2700}}) {
        for (const auto& [marked, composed] :
             {std::pair{u"か\u3099き", u"がき"}, std::pair{u"ハ\u309Aッ", u"パッ"}}) {
            const Written a = Write(face, marked, escapement);
            const Written b = Write(face, composed, escapement);
            EXPECT_EQ(a.width, b.width) << ToUtf8(marked);
            EXPECT_TRUE(a.image == b.image) << ToUtf8(marked) << " " << escapement;
        }
    }
}

TEST(Clusters, AVariationSelectorTakesTheVariantOrLeavesTheBase)
{
    // A face without the sequence draws the base alone, never a box.
    const Written plain = Write(u"IPAMincho", u"葛");
    const Written selected = Write(u"IPAMincho", u"葛\U000E0100");
    EXPECT_EQ(selected.width, plain.width);
    EXPECT_TRUE(selected.image == plain.image);
    // A face with it draws its variant glyph in the same cell.
    const Written base = Write(u"IPAmjMincho", u"葛");
    const Written variant = Write(u"IPAmjMincho", u"葛\U000E0102");
    EXPECT_EQ(variant.width, base.width);
    EXPECT_FALSE(variant.image == base.image);
    EXPECT_FALSE(variant.image == Write(u"IPAmjMincho", u"").image); // ink, not nothing
    // Upright in a column too.
    const Written column = Write(u"@IPAmjMincho", u"葛\U000E0102", 2700);
    EXPECT_FALSE(column.image == Write(u"@IPAmjMincho", u"葛", 2700).image);
    EXPECT_TRUE(Write(u"@IPAMincho", u"葛\U000E0100", 2700).image == Write(u"@IPAMincho", u"葛", 2700).image);
}

} // namespace
