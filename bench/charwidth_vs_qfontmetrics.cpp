// SPDX-License-Identifier: MIT
// Character advances: GetCharWidthW one character per call on the screen DC, against
// QFontMetricsF::horizontalAdvance per character of the same face at the same pixel size.
// The headline is an ordinary text size (40 px); the line fitter's measuring height (4096 px)
// is the second line.
#include "RunCollector.h"

#include "platform/QtRuntime_p.h"
#include "platform/text/GdiText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

// 100,000 characters of a Japanese business text: kanji, kana, full-width and ASCII.
const std::u16string& Text()
{
    static const std::u16string text = [] {
        const std::u16string pool =
            u"請求書御中株式会社下記の通りご請求申し上げます合計金額消費税込品名数量単価備考"
            u"ありがとうございましたお支払期限までにお振込みくださいますようお願いいたします"
            u"カタカナテキストサービス料金コード番号、。「」（）ー・ＡＢＣ１２３"
            u"Invoice No. 2024-0815 Total: 12,345 JPY (tax incl.) Qty Unit price";
        std::mt19937 random(4096);
        std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
        std::u16string t(100000, u' ');
        for (char16_t& c : t)
            c = pool[pick(random)];
        return t;
    }();
    return text;
}

// Arg: the pixel size.
void BM_GetCharWidthW(benchmark::State& state)
{
    HDC dc = GetDC(nullptr);
    LOGFONTW lf{};
    lf.lfHeight = -LONG(state.range(0));
    lf.lfCharSet = SHIFTJIS_CHARSET;
    SetFaceName(lf, u"IPAPGothic");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    const std::u16string& text = Text();
    for (auto _ : state) {
        long long sum = 0;
        for (char16_t c : text) {
            int w = 0;
            GetCharWidthW(dc, c, c, &w);
            sum += w;
        }
        benchmark::DoNotOptimize(sum);
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
}

void BM_QFontMetricsF(benchmark::State& state)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(int(state.range(0)));
    const QFontMetricsF metrics(font);
    const std::u16string& text = Text();
    for (auto _ : state) {
        double sum = 0;
        for (char16_t c : text)
            sum += metrics.horizontalAdvance(QChar(c));
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_GetCharWidthW)->Arg(40)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QFontMetricsF)->Arg(40)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    platform::EnsureQtApplication();
    RunCollector reporter;
    reporter.RunBenchmarks(argc, argv);
    reporter.PrintTimeRatio("charwidth_vs_qfontmetrics", "BM_QFontMetricsF/40", "BM_GetCharWidthW/40");
    reporter.PrintTimeRatio("charwidth_vs_qfontmetrics_4096px", "BM_QFontMetricsF/4096",
                            "BM_GetCharWidthW/4096");
    return 0;
}
