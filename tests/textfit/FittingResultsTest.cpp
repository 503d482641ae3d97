// SPDX-License-Identifier: MIT
// FormatTextLine's results over a fixed body of text, every option and a range of widths and
// heights, against a digest taken before the fitter was made faster: speeding it up must not
// move a single advance. The form that gives the consumed length instead of the rest sets the
// same rows. The digest belongs to the tests' fonts: 𠮷 is measured in the one face among them
// that has it (IPAmjMincho).
#include "textfit/TextUtils.h"

#include "platform/text/GdiText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// FNV-1a over 32-bit values.
struct Digest {
    std::uint64_t value = 14695981039346656037ull;
    void Add(std::int64_t v)
    {
        for (int byte = 0; byte < 4; ++byte) {
            value ^= std::uint64_t(v >> (8 * byte)) & 0xFF;
            value *= 1099511628211ull;
        }
    }
};

String Paragraph(std::mt19937& random)
{
    static const std::u16string_view pieces[] = {
        u"請求書", u"株式会社", u"、",    u"。",    u"「御中」",  u"（税込）", u"ありがとうございました",
        u" ",      u"  ",       u"AV",    u"Tokyo", u"No. 12345", u"Wa",       u"ー",
        u"ＡＢＣ", u"𠮷野家",   u"\u3000"};
    String text;
    const int count = 5 + int(random() % 40);
    for (int i = 0; i < count; ++i)
        text += pieces[random() % std::size(pieces)];
    return text;
}

TEST(FittingResults, MatchTheDigestTakenBeforeTheFitterWasMadeFaster)
{
    std::mt19937 random(77);
    const char16_t* faces[] = {u"IPAPGothic", u"IPAMincho", u"Liberation Sans", u"DejaVu Sans"};
    const TFormatOptions options[] = {
        {}, {foJustify}, {foEven}, {foRight}, {foCenter}, {foKerning, foJustify}, {foKerning, foRight}};
    Digest digest;
    for (const char16_t* face : faces) {
        LOGFONTW description{};
        description.lfHeight = -40;
        SetFaceName(description, face);
        const HFONT font = CreateFontIndirectW(&description);
        for (int p = 0; p < 40; ++p) {
            const String paragraph = Paragraph(random);
            const TFormatOptions option = options[random() % std::size(options)];
            const Integer resolution = random() % 2 ? 254 : 600;
            const double height = 100.0 + double(random() % 400);
            const double width = 500.0 + double(random() % 6000) + 0.37 * double(random() % 3);
            String text = paragraph;
            std::u16string_view view = paragraph;
            Integer offset = 0, count = 0, consumed = 0;
            TDXArray dx, viewDx;
            String rest;
            while (!text.empty()) {
                FormatTextLine(text, font, resolution, height, width, option, offset, count, dx, rest);
                digest.Add(offset);
                digest.Add(count);
                for (Integer advance : dx)
                    digest.Add(advance);
                digest.Add(Integer(rest.size()));
                text.swap(rest);
                // The form for long texts sets the same row and consumes up to the same rest.
                Integer viewOffset = 0, viewCount = 0;
                FormatTextLine(view, font, resolution, height, width, option, viewOffset, viewCount, viewDx,
                               consumed);
                view.remove_prefix(std::size_t(consumed));
                ASSERT_EQ(viewOffset, offset);
                ASSERT_EQ(viewCount, count);
                ASSERT_EQ(viewDx, dx);
                ASSERT_EQ(view, std::u16string_view(text));
            }
        }
        DeleteObject(font);
    }
    EXPECT_EQ(digest.value, 7107523742753576115ull) << "digest " << digest.value;
}

} // namespace
