// Recording a 1,000-page document through the engine (BeginDoc, 200 calls per page on the
// engine's Canvas, NewPage between pages, EndDoc) against recording the same calls into one
// QPicture per page, as Qt's own print preview keeps its pages; then composing one recorded
// page (GetMetaImage) against replaying that page once onto an image.
#include "RunCollector.h"

#include "preview/qvPrev.h"
#include "platform/QtRuntime_p.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPicture>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <map>
#include <string>
#include <memory>
#include <vector>

namespace {

constexpr int kPages = 1000;
constexpr int kCallsPerPage = 200;
// One call pattern of 10 calls, repeated 20 times per page: text, lines, rectangles, font
// and pen changes, in paper units on an A4 sheet.
constexpr int kPatternCalls = 10;

void DrawPageOnCanvas(TCanvas& c, int page)
{
    for (int i = 0; i < kCallsPerPage / kPatternCalls; ++i) {
        const int y = 100 + i * 120;
        c.Font().SetHeight(-(30 + i % 4));                 // 1 font change
        c.Pen().SetWidth(i % 3);                           // 2 pen width
        c.Pen().SetColor(i % 2 ? clRed : clBlack);         // 3 pen colour
        c.TextOut(150, y, u"請求書 No. 12345 Invoice");      // 4 text
        c.MoveTo(100, y + 40);                              // 5
        c.LineTo(2000, y + 40);                             // 6 line
        c.Rectangle(100, y, 1000, y + 100);                 // 7 rectangle
        c.Rectangle(1000, y, 2000, y + 100);                // 8 rectangle
        c.TextOut(1100, y + 10, String(u"Page ") + FromAscii(std::to_string(page)));  // 9
        c.LineTo(100, y + 100);                             // 10 line
    }
}

void DrawPageOnPainter(QPainter& p, int page)
{
    QFont font(QStringLiteral("IPAGothic"));
    QPen pen;
    QPoint current;
    for (int i = 0; i < kCallsPerPage / kPatternCalls; ++i) {
        const int y = 100 + i * 120;
        font.setPixelSize(30 + i % 4);
        p.setFont(font);
        pen.setWidth(i % 3);
        p.setPen(pen);
        pen.setColor(i % 2 ? Qt::red : Qt::black);
        p.setPen(pen);
        p.drawText(150, y, QStringLiteral("請求書 No. 12345 Invoice"));
        current = QPoint(100, y + 40);
        p.drawLine(current, QPoint(2000, y + 40));
        current = QPoint(2000, y + 40);
        p.drawRect(100, y, 900, 100);
        p.drawRect(1000, y, 1000, 100);
        p.drawText(1100, y + 10, QStringLiteral("Page %1").arg(page));
        p.drawLine(current, QPoint(100, y + 100));
        current = QPoint(100, y + 100);
    }
}

struct EngineDocument {
    std::unique_ptr<TqvPrev> engine = std::make_unique<TqvPrev>(nullptr);
    void Record()
    {
        engine->BeginDoc();
        for (int page = 1; page <= kPages; ++page) {
            if (page > 1)
                engine->NewPage();
            DrawPageOnCanvas(*engine->Canvas(), page);
        }
        engine->EndDoc();
    }
};

std::vector<QPicture> RecordPictures()
{
    std::vector<QPicture> pages(kPages);
    for (int page = 1; page <= kPages; ++page) {
        QPainter p(&pages[std::size_t(page - 1)]);
        DrawPageOnPainter(p, page);
    }
    return pages;
}

// Heap bytes in use, to measure what a recorded document keeps.
std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

double gEngineBytesPerPage = 0;
double gPictureBytesPerPage = 0;

void BM_EngineDocument(benchmark::State& state)
{
    platform::EnsureQtApplication();
    EngineDocument doc;
    doc.Record();  // warm the fonts and the first allocations
    for (auto _ : state) {
        doc.Record();
        benchmark::DoNotOptimize(doc.engine->PageCount());
    }
    // What one document keeps: a fresh engine's heap before and after recording it.
    const std::size_t before = HeapInUse();
    {
        EngineDocument measured;
        measured.Record();
        gEngineBytesPerPage = double(HeapInUse() - before) / kPages;
    }
    state.counters["bytes_per_page"] = gEngineBytesPerPage;
}

void BM_QPictureDocument(benchmark::State& state)
{
    platform::EnsureQtApplication();
    RecordPictures();
    for (auto _ : state) {
        std::vector<QPicture> pages = RecordPictures();
        benchmark::DoNotOptimize(pages.data());
    }
    const std::size_t before = HeapInUse();
    {
        std::vector<QPicture> pages = RecordPictures();
        gPictureBytesPerPage = double(HeapInUse() - before) / kPages;
    }
    state.counters["bytes_per_page"] = gPictureBytesPerPage;
}

// Composing one recorded page for the preview against replaying it once onto an image.
void BM_GetMetaImage(benchmark::State& state)
{
    platform::EnsureQtApplication();
    EngineDocument doc;
    doc.Record();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.engine->GetMetaImage(500));
}

void BM_ReplayPageOnce(benchmark::State& state)
{
    platform::EnsureQtApplication();
    EngineDocument doc;
    doc.Record();
    TMetafile* page = doc.engine->GetMetaImage(500);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 794, 1123);  // A4 at 96 dpi
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, 794, 1123};
    for (auto _ : state)
        PlayEnhMetaFile(dc, page->Handle(), &all);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

BENCHMARK(BM_EngineDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPictureDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetMetaImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayPageOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RunCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double engine = reporter.time["BM_EngineDocument"];
    const double picture = reporter.time["BM_QPictureDocument"];
    std::printf("bytes per page: engine %.0f, QPicture %.0f\n", gEngineBytesPerPage,
                gPictureBytesPerPage);
    std::printf("GetMetaImage %.1f us, one replay %.1f us\n", reporter.time["BM_GetMetaImage"],
                reporter.time["BM_ReplayPageOnce"]);
    // How many times faster the engine records the document than QPicture.
    std::printf("RATIO document_vs_qpicture %.2f\n", engine > 0 ? picture / engine : 0.0);
    return 0;
}
