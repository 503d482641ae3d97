// Breaking 200 paragraphs of mixed Japanese and Latin text (about 100,000 characters) into
// rows of one width: FormatTextLine row by row with foJustify, against QTextLayout breaking
// the same paragraphs into lines of the same width with the same font.
#include "RunCollector.h"

#include "platform/QtRuntime_p.h"
#include "platform/text/GdiText.h"
#include "textfit/TextUtils.h"

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr int kParagraphs = 200;
constexpr int kParagraphLength = 500;
constexpr Integer kResolution = 254; // paper units per inch, as the string-list flow uses
constexpr Integer kFontHeight = 40;  // 4 mm character height
constexpr Integer kColumnWidth = 1800;
const char16_t* const kFace = u"ＭＳ Ｐゴシック";

std::vector<String> MakeParagraphs()
{
    const std::u16string_view japanese =
        u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ"
        u"らりるれろわをんアイウエオカキクケコ請求書合計金額日付東京都大阪府支店本社"
        u"御中様品名数量単価税込明細備考印刷用紙設定確認。、「」（）";
    const std::u16string_view latin[] = {u"Invoice", u"total", u"PDF", u"2024", u"Tokyo",
                                         u"No.", u"A4", u"printer", u"CUPS", u"Sillmark"};
    std::mt19937 random(20240611);
    std::vector<String> paragraphs;
    for (int p = 0; p < kParagraphs; ++p) {
        String text;
        while (text.size() < kParagraphLength) {
            if (random() % 4 == 0) {
                text += u' ';
                text += latin[random() % std::size(latin)];
                text += u' ';
            } else {
                const int run = 3 + int(random() % 12);
                for (int i = 0; i < run; ++i)
                    text += japanese[random() % japanese.size()];
            }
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

HFONT PageFont()
{
    LOGFONTW font{};
    font.lfHeight = -kFontHeight;
    font.lfCharSet = SHIFTJIS_CHARSET;
    std::char_traits<char16_t>::copy(font.lfFaceName, kFace,
                                     std::char_traits<char16_t>::length(kFace));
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
                FormatTextLine(text, font, kResolution, charHeight, lineWidth, {foJustify},
                               offset, count, dx, rest);
                benchmark::DoNotOptimize(dx.data());
                text.swap(rest);
                ++rows;
            }
        }
    }
    state.counters["rows"] = double(rows);
    DeleteObject(font);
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
        for (const QString& paragraph : paragraphs) {
            QTextLayout layout(paragraph, font);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(kColumnWidth);
                ++rows;
            }
            layout.endLayout();
            benchmark::DoNotOptimize(layout.lineCount());
        }
    }
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_FormatTextLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextLayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    platform::EnsureQtApplication();
    benchmark::Initialize(&argc, argv);
    RunCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.time["BM_FormatTextLine"];
    const double peer = reporter.time["BM_QTextLayout"];
    std::printf("RATIO formattextline_vs_qtextlayout %.2f\n", ours > 0 ? peer / ours : 0.0);
    return 0;
}
