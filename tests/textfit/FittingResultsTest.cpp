// SPDX-License-Identifier: MIT
// FormatTextLine's results over a fixed body of text, every option and a range of widths and
// heights, against those taken before the fitter was made faster (fitting-results.txt, one
// line per call, and their digest): speeding it up must not move a single advance. On a
// difference the test names the first call that differs and shows both rows; the whole new
// list is written to the build folder (fitting-results.actual.txt). The form that gives the
// consumed length instead of the rest sets the same rows. The results belong to the tests'
// fonts: 𠮷 is measured in the one face among them that has it (IPAmjMincho).
#include "textfit/TextUtils.h"

#include "platform/text/GdiText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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

std::vector<std::string> Lines(std::istream& in)
{
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string OptionName(TFormatOptions option)
{
    std::string name;
    for (auto [flag, text] : {std::pair{foJustify, "justify"},
                              {foEven, "even"},
                              {foRight, "right"},
                              {foCenter, "center"},
                              {foKerning, "kerning"}})
        if (option.Contains(flag))
            name += std::string(name.empty() ? "" : "+") + text;
    return name.empty() ? "left" : name;
}

TEST(FittingResults, MatchTheDigestTakenBeforeTheFitterWasMadeFaster)
{
    // One line per call: what it was given, then what it set.
    std::vector<std::string> calls, rows;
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
                std::ostringstream call;
                call << ToUtf8(face) << ", paragraph " << p << ", " << OptionName(option) << ", "
                     << resolution << " dpi, height " << height << ", width " << width << ": \""
                     << ToUtf8(text) << "\"";
                calls.push_back(call.str());
                FormatTextLine(text, font, resolution, height, width, option, offset, count, dx, rest);
                std::ostringstream row;
                row << "offset " << offset << " count " << count << " rest " << rest.size() << " dx";
                digest.Add(offset);
                digest.Add(count);
                for (Integer advance : dx) {
                    digest.Add(advance);
                    row << ' ' << advance;
                }
                digest.Add(Integer(rest.size()));
                rows.push_back(row.str());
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
    std::ifstream expectedFile(QVPREV_SOURCE_DIR "/tests/textfit/fitting-results.txt");
    const std::vector<std::string> expected = Lines(expectedFile);
    if (rows != expected) {
        std::ofstream(QVPREV_BINARY_DIR "/tests/fitting-results.actual.txt") << [&] {
            std::string all;
            for (const std::string& row : rows)
                all += row + "\n";
            return all;
        }();
        std::size_t first = 0;
        while (first < rows.size() && first < expected.size() && rows[first] == expected[first])
            ++first;
        ADD_FAILURE() << "call " << first + 1 << " of " << rows.size() << " differs first ("
                      << expected.size() << " expected)\n  "
                      << (first < calls.size() ? calls[first] : std::string("(no such call)"))
                      << "\n  expected: " << (first < expected.size() ? expected[first] : "(none)")
                      << "\n  actual:   " << (first < rows.size() ? rows[first] : "(none)");
    }
    EXPECT_EQ(digest.value, 7107523742753576115ull) << "digest " << digest.value;
}

} // namespace
