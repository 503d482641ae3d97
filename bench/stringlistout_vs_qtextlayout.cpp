// SPDX-License-Identifier: MIT
// Flowing 200 paragraphs of Japanese text (100,000 characters, full of the marks the
// kinsoku rules move) into rows of one width: StringListOut on an engine's page canvas,
// which breaks every row, applies the rules and records it, against QTextLayout breaking
// the same paragraphs into lines of the same width with the same face and size (its own
// line-breaking rules keep closing marks off the start of a line too). StringListOut runs in
// both rule sets: the standard tables, and the JLReq set (strict line breaking), which fits
// each row at its characters' own widths and then sets it to the column.
#include "RunCollector.h"

#include "platform/QtRuntime_p.h"
#include "platform/rtl/StringList.h"
#include "preview/qvPrev.h"

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kParagraphs = 200;
constexpr std::size_t kParagraphLength = 500;
constexpr Integer kFontHeight = 40; // 4 mm characters
constexpr Integer kColumnWidth = 1800;
constexpr Integer kRowHeight = 60;
const char16_t* const kFace = u"ＭＳ Ｐゴシック";

std::vector<String> MakeParagraphs()
{
    const std::u16string_view words[] = {
        u"請求書", u"合計金額", u"お支払い", u"東京都",     u"大阪府",   u"支店",   u"本社",     u"御中",
        u"品名",   u"数量",     u"単価",     u"税込",       u"明細",     u"備考",   u"印刷",     u"用紙",
        u"設定",   u"確認",     u"ください", u"いたします", u"について", u"および", u"カタログ", u"データ",
    };
    const std::u16string_view marks[] = {u"。", u"、", u"「", u"」", u"（", u"）", u"。」", u"、「", u"」。"};
    std::mt19937 random(20241224);
    std::vector<String> paragraphs;
    for (int p = 0; p < kParagraphs; ++p) {
        String text;
        while (text.size() < kParagraphLength) {
            text += words[random() % std::size(words)];
            if (random() % 3 == 0)
                text += marks[random() % std::size(marks)];
        }
        paragraphs.push_back(text.substr(0, kParagraphLength));
    }
    return paragraphs;
}

const std::vector<String>& Paragraphs()
{
    static const std::vector<String> paragraphs = MakeParagraphs();
    return paragraphs;
}

// A fresh page and the whole text in the list: not timed.
void Prepare(TqvPrev& prev, TStringList& list)
{
    prev.BeginDoc();
    prev.Canvas()->Font().SetName(kFace);
    prev.Canvas()->Font().SetHeight(-kFontHeight);
    list.Clear();
    for (const String& paragraph : Paragraphs())
        list.Add(paragraph);
}

void BM_StringListOut(benchmark::State& state, bool jlreq)
{
    TqvPrev prev(nullptr);
    prev.SetStrictLineBreak(jlreq);
    TStringList list;
    Integer bottom = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(prev, list);
        state.ResumeTiming();
        // One column long enough for every row.
        bottom =
            prev.StringListOut(list, {foJustify}, 100, 100 + kColumnWidth, 100, 100000000, kRowHeight, 2);
        benchmark::DoNotOptimize(bottom);
    }
    prev.EndDoc();
    state.counters["rows"] = double((bottom - 100) / kRowHeight);
}

void BM_QTextLayout(benchmark::State& state)
{
    platform::EnsureQtApplication();
    QFont font(QString::fromUtf16(kFace));
    font.setFamilies({QStringLiteral("IPAPGothic")});
    font.setPixelSize(kFontHeight);
    font.setKerning(false);
    std::vector<QString> paragraphs;
    for (const String& paragraph : Paragraphs())
        paragraphs.push_back(QString::fromUtf16(paragraph.data(), qsizetype(paragraph.size())));
    QTextOption option;
    option.setAlignment(Qt::AlignJustify);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        qreal y = 0;
        for (const QString& paragraph : paragraphs) {
            QTextLayout layout(paragraph, font);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(kColumnWidth);
                line.setPosition(QPointF(100, y));
                y += kRowHeight;
                ++rows;
            }
            layout.endLayout();
            benchmark::DoNotOptimize(layout.lineCount());
        }
    }
    state.counters["rows"] = double(rows);
}

BENCHMARK_CAPTURE(BM_StringListOut, standard, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StringListOut, jlreq, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextLayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // No printers: the engine's geometry does not depend on the machine's queues.
    static const std::string printers =
        "/tmp/qvprev-bench-no-printers-" + std::to_string(::getpid()) + ".json";
    std::ofstream(printers) << R"({"printers": []})";
    ::setenv("QVPREV_PRINTERS", printers.c_str(), 1);
    std::atexit([] { std::remove(printers.c_str()); });
    platform::EnsureQtApplication();
    RunCollector reporter;
    reporter.RunBenchmarks(argc, argv);
    reporter.PrintTimeRatio("stringlistout_vs_qtextlayout", "BM_QTextLayout", "BM_StringListOut/standard");
    reporter.PrintTimeRatio("stringlistout_jlreq_vs_qtextlayout", "BM_QTextLayout", "BM_StringListOut/jlreq");
    return 0;
}
