// SPDX-License-Identifier: MIT
// Breaking 200 paragraphs of mixed Japanese and Latin text (about 100,000 characters) into
// justified rows of one width: FormatTextLine row by row with foJustify, against the same
// break rule written as a plain loop over QFontMetricsF (the headline: the same work with
// Qt's widths), and against QTextLayout breaking the same paragraphs into lines of the same
// width with the same font and handing out its glyph positions.
#include "RunCollector.h"
#include "japanese_paragraphs.h"

#include "platform/QtRuntime_p.h"
#include "platform/text/GdiText.h"
#include "textfit/TextUtils.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace {

using bench::Paragraphs;

constexpr Integer kResolution = 254; // paper units per inch, as the string-list flow uses
constexpr Integer kFontHeight = 40;  // 4 mm character height
constexpr Integer kColumnWidth = 1800;
const char16_t* const kFace = u"ＭＳ Ｐゴシック";

HFONT PageFont()
{
    LOGFONTW font{};
    font.lfHeight = -kFontHeight;
    font.lfCharSet = SHIFTJIS_CHARSET;
    std::char_traits<char16_t>::copy(font.lfFaceName, kFace, std::char_traits<char16_t>::length(kFace));
    return CreateFontIndirectW(&font);
}

void BM_FormatTextLine(benchmark::State& state)
{
    const HFONT font = PageFont();
    const double charHeight = kFontHeight * 1440.0 / kResolution;
    const double lineWidth = kColumnWidth * 1440.0 / kResolution;
    Integer offset = 0, count = 0;
    TDXArray dx;
    String rest, text;
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const String& paragraph : Paragraphs()) {
            text = paragraph;
            while (!text.empty()) {
                FormatTextLine(text, font, kResolution, charHeight, lineWidth, {foJustify}, offset, count, dx,
                               rest);
                benchmark::DoNotOptimize(dx.data());
                text.swap(rest);
                ++rows;
            }
        }
    }
    state.counters["rows"] = double(rows);
    DeleteObject(font);
}

QFont PeerFont()
{
    QFont font(QString::fromUtf16(kFace));
    font.setFamilies({QStringLiteral("IPAPGothic")});
    font.setPixelSize(kFontHeight);
    font.setKerning(false);
    return font;
}

std::vector<QString> PeerParagraphs()
{
    std::vector<QString> paragraphs;
    for (const String& paragraph : Paragraphs())
        paragraphs.push_back(QString::fromUtf16(paragraph.data(), qsizetype(paragraph.size())));
    return paragraphs;
}

// The line fitter's rule, written plainly: rows end after spaces and after any character at or
// above U+0100; spaces hang past the end; the room left is spread over the break gaps of
// every row but the last, and the advances are rounded step by step to the exact positions.
void BM_PlainLoop(benchmark::State& state)
{
    platform::EnsureQtApplication();
    const QFontMetricsF metrics(PeerFont());
    const std::vector<QString> paragraphs = PeerParagraphs();
    const auto isSpace = [](char16_t c) { return c == u' ' || c == 0x3000; };
    const auto isBreak = [&](char16_t c) { return isSpace(c) || c >= 0x100; };
    std::vector<double> advance;
    std::vector<bool> gap;
    std::vector<int> dx;
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QString& paragraph : paragraphs) {
            const qsizetype n = paragraph.size();
            qsizetype start = 0;
            while (start < n) {
                advance.clear();
                gap.clear();
                double sum = 0;
                qsizetype i = start, lastBreak = -1;
                bool seenInk = false;
                for (; i < n; ++i) {
                    const char16_t c = paragraph[i].unicode();
                    const double w = metrics.horizontalAdvance(paragraph[i]);
                    if (sum + w > kColumnWidth && !isSpace(c))
                        break;
                    sum += w;
                    advance.push_back(w);
                    const bool breakHere = isBreak(c) && i > start && seenInk;
                    gap.push_back(breakHere);
                    if (breakHere)
                        lastBreak = i;
                    seenInk = seenInk || !isSpace(c);
                }
                qsizetype end = i;
                if (i < n && lastBreak > start) {
                    // The row ends with its last break character, less the spaces that end it.
                    end = lastBreak + 1;
                    while (end > start + 1 && isSpace(paragraph[end - 1].unicode()))
                        --end;
                }
                if (end == start)
                    end = start + 1;
                const std::size_t count = std::size_t(end - start);
                advance.resize(std::max(count, advance.size()));
                if (i < n) {
                    std::size_t gaps = 0;
                    double total = 0;
                    for (std::size_t p = 0; p < count; ++p) {
                        gaps += p > 0 && p < gap.size() && gap[p];
                        total += advance[p];
                    }
                    if (gaps > 0)
                        for (std::size_t p = 1; p < count; ++p)
                            if (p < gap.size() && gap[p])
                                advance[p - 1] += (kColumnWidth - total) / double(gaps);
                }
                dx.resize(count);
                double cumulative = 0;
                int previous = 0;
                for (std::size_t p = 0; p < count; ++p) {
                    cumulative += advance[p];
                    dx[p] = int(std::lround(cumulative)) - previous;
                    previous += dx[p];
                }
                benchmark::DoNotOptimize(dx.data());
                // The next row starts after the break character (the spaces that end a row are
                // its break characters) or after the last character that fitted.
                if (i >= n)
                    start = n;
                else
                    start = lastBreak > start ? lastBreak + 1 : end;
                ++rows;
            }
        }
    }
    state.counters["rows"] = double(rows);
}

void BM_QTextLayout(benchmark::State& state)
{
    platform::EnsureQtApplication();
    const QFont font = PeerFont();
    const std::vector<QString> paragraphs = PeerParagraphs();
    QTextOption option;
    option.setAlignment(Qt::AlignJustify);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QString& paragraph : paragraphs) {
            QTextLayout layout(paragraph, font);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(kColumnWidth);
                ++rows;
            }
            layout.endLayout();
            // The glyph positions of every line, as ExtTextOutW's advances are for ours.
            for (int l = 0; l < layout.lineCount(); ++l)
                for (const QGlyphRun& run : layout.lineAt(l).glyphRuns())
                    benchmark::DoNotOptimize(run.positions().constData());
        }
    }
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_FormatTextLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextLayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    platform::EnsureQtApplication();
    RunCollector reporter;
    reporter.RunBenchmarks(argc, argv);
    reporter.PrintTimeRatio("formattextline_vs_plain_loop", "BM_PlainLoop", "BM_FormatTextLine");
    reporter.PrintTimeRatio("formattextline_vs_qtextlayout", "BM_QTextLayout", "BM_FormatTextLine");
    return 0;
}
