// SPDX-License-Identifier: MIT
// Line fitting where the fitter's kept widths are put to the test: rows set round-robin in 9
// and in 20 fonts against the same rows in one font, and one paragraph of 100,000 characters
// against the same text in paragraphs of 500 characters (set with the form of FormatTextLine
// that gives the consumed length, and with the one that copies the rest). Each ratio is the easy case's time
// over the hard case's: 1 means the hard case costs nothing extra.
#include "RunCollector.h"
#include "japanese_paragraphs.h"

#include "platform/QtRuntime_p.h"
#include "platform/text/GdiText.h"
#include "textfit/TextUtils.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr Integer kResolution = 254;
constexpr Integer kFontHeight = 40;
constexpr Integer kColumnWidth = 1800;

// Twenty fonts of the faces the project installs: twelve faces, then eight of them bold.
std::vector<HFONT> MakeFonts(int count)
{
    static const char16_t* const faces[] = {u"IPAGothic",       u"IPAPGothic",       u"IPAMincho",
                                            u"IPAPMincho",      u"IPAexGothic",      u"IPAexMincho",
                                            u"Liberation Sans", u"Liberation Serif", u"Liberation Mono",
                                            u"DejaVu Sans",     u"DejaVu Serif",     u"DejaVu Sans Mono"};
    std::vector<HFONT> fonts;
    for (int i = 0; i < count; ++i) {
        LOGFONTW lf{};
        lf.lfHeight = -kFontHeight;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        lf.lfWeight = i < 12 ? FW_NORMAL : FW_BOLD;
        SetFaceName(lf, faces[i % 12]);
        fonts.push_back(CreateFontIndirectW(&lf));
    }
    return fonts;
}

// Sets every paragraph row by row, row r in font r mod the number of fonts.
std::int64_t SetRows(const std::vector<String>& paragraphs, const std::vector<HFONT>& fonts)
{
    const double charHeight = kFontHeight * 1440.0 / kResolution;
    const double lineWidth = kColumnWidth * 1440.0 / kResolution;
    Integer offset = 0, count = 0;
    TDXArray dx;
    String text, rest;
    std::int64_t rows = 0;
    for (const String& paragraph : paragraphs) {
        text = paragraph;
        while (!text.empty()) {
            FormatTextLine(text, fonts[std::size_t(rows) % fonts.size()], kResolution, charHeight, lineWidth,
                           {foJustify}, offset, count, dx, rest);
            benchmark::DoNotOptimize(dx.data());
            text.swap(rest);
            ++rows;
        }
    }
    return rows;
}

// Arg: the number of fonts.
void BM_FitFonts(benchmark::State& state)
{
    const std::vector<HFONT> fonts = MakeFonts(int(state.range(0)));
    std::int64_t rows = 0;
    for (auto _ : state)
        rows = SetRows(Paragraphs(), fonts);
    state.counters["rows"] = double(rows);
    for (HFONT font : fonts)
        DeleteObject(font);
}

// The same 100,000 characters in paragraphs of Length characters.
std::vector<String> Split(std::size_t length)
{
    String all;
    for (const String& paragraph : Paragraphs())
        all += paragraph;
    std::vector<String> paragraphs;
    for (std::size_t start = 0; start < all.size(); start += length)
        paragraphs.push_back(all.substr(start, length));
    return paragraphs;
}

// Arg: the paragraph length. Rows set with the form that gives the consumed length, as a
// long text is set: nothing is copied.
void BM_FitParagraphs(benchmark::State& state)
{
    const std::vector<String> paragraphs = Split(std::size_t(state.range(0)));
    const std::vector<HFONT> fonts = MakeFonts(1);
    const double charHeight = kFontHeight * 1440.0 / kResolution;
    const double lineWidth = kColumnWidth * 1440.0 / kResolution;
    Integer offset = 0, count = 0, consumed = 0;
    TDXArray dx;
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const String& paragraph : paragraphs) {
            for (std::u16string_view text = paragraph; !text.empty();
                 text.remove_prefix(std::size_t(consumed))) {
                FormatTextLine(text, fonts.front(), kResolution, charHeight, lineWidth, {foJustify}, offset,
                               count, dx, consumed);
                benchmark::DoNotOptimize(dx.data());
                ++rows;
            }
        }
    }
    state.counters["rows"] = double(rows);
    DeleteObject(fonts.front());
}

// The same with the form that hands back the text left over, which copies it on every row.
void BM_FitParagraphsCopyingRest(benchmark::State& state)
{
    const std::vector<String> paragraphs = Split(std::size_t(state.range(0)));
    const std::vector<HFONT> fonts = MakeFonts(1);
    std::int64_t rows = 0;
    for (auto _ : state)
        rows = SetRows(paragraphs, fonts);
    state.counters["rows"] = double(rows);
    DeleteObject(fonts.front());
}

BENCHMARK(BM_FitFonts)->Arg(1)->Arg(9)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitParagraphs)->Arg(500)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitParagraphsCopyingRest)->Arg(500)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    platform::EnsureQtApplication();
    RunCollector reporter;
    reporter.RunBenchmarks(argc, argv);
    // Here the "peer" is the easy case.
    reporter.PrintTimeRatio("fitting_many_fonts", "BM_FitFonts/1", "BM_FitFonts/9");
    reporter.PrintTimeRatio("fitting_many_fonts_20", "BM_FitFonts/1", "BM_FitFonts/20");
    reporter.PrintTimeRatio("fitting_long_paragraph", "BM_FitParagraphs/500", "BM_FitParagraphs/100000");
    reporter.PrintTimeRatio("fitting_long_paragraph_copying_rest", "BM_FitParagraphsCopyingRest/500",
                            "BM_FitParagraphsCopyingRest/100000");
    return 0;
}
