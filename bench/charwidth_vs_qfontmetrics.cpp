// Character advances at the line fitter's measuring height: GetCharWidthW one character per
// call on the screen DC with a -4096 font, against QFontMetricsF::horizontalAdvance per
// character of the same face at the same pixel size.
#include "platform/QtRuntime_p.h"
#include "platform/text/GdiText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>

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

void BM_GetCharWidthW(benchmark::State& state)
{
    HDC dc = GetDC(nullptr);
    LOGFONTW lf;
    lf.lfHeight = -4096;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    SetFaceName(lf, u"ＭＳ Ｐゴシック");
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
    platform::EnsureQtApplication();
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(4096);
    const QFontMetricsF metrics(font);
    const std::u16string& text = Text();
    for (auto _ : state) {
        double sum = 0;
        for (char16_t c : text)
            sum += metrics.horizontalAdvance(QChar(c));
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_GetCharWidthW)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QFontMetricsF)->Unit(benchmark::kMillisecond);

// Seconds per pass, best of a few runs after a warm-up pass.
template <typename Fn>
double BestSeconds(Fn&& pass)
{
    pass();
    double best = 1e9;
    for (int i = 0; i < 7; ++i) {
        const auto start = std::chrono::steady_clock::now();
        pass();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    platform::EnsureQtApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The ratio: QFontMetricsF time over GetCharWidthW time (above 1: ours is faster).
    const std::u16string& text = Text();
    HDC dc = GetDC(nullptr);
    LOGFONTW lf;
    lf.lfHeight = -4096;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    SetFaceName(lf, u"ＭＳ Ｐゴシック");
    HFONT hfont = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, hfont);
    const double ours = BestSeconds([&] {
        long long sum = 0;
        for (char16_t c : text) {
            int w = 0;
            GetCharWidthW(dc, c, c, &w);
            sum += w;
        }
        benchmark::DoNotOptimize(sum);
    });
    SelectObject(dc, old);
    DeleteObject(hfont);
    ReleaseDC(nullptr, dc);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(4096);
    const QFontMetricsF metrics(font);
    const double theirs = BestSeconds([&] {
        double sum = 0;
        for (char16_t c : text)
            sum += metrics.horizontalAdvance(QChar(c));
        benchmark::DoNotOptimize(sum);
    });
    std::printf("RATIO charwidth_vs_qfontmetrics %.2f\n", theirs / ours);
    return 0;
}
