// Recording a 1,000-page document through a fresh engine (BeginDoc, 200 calls per page on the
// engine's Canvas, NewPage between pages, EndDoc) against recording the same calls into one
// QPicture per page, as Qt's own print preview keeps its pages, in the same face; the heap and
// peak resident memory a recorded document of 1,000 and 10,000 pages holds, each measured in a
// child process of its own; then composing one recorded page (GetMetaImage) against replaying
// that page once onto an image.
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
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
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
    // The engine's default face, "ＭＳ Ｐゴシック", is set in IPAPGothic.
    QFont font(QStringLiteral("IPAPGothic"));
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

// A document recorded through a fresh engine, as an application records one.
std::unique_ptr<TqvPrev> RecordEngineDocument(int pages)
{
    auto engine = std::make_unique<TqvPrev>(nullptr);
    engine->BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            engine->NewPage();
        DrawPageOnCanvas(*engine->Canvas(), page);
    }
    engine->EndDoc();
    return engine;
}

std::vector<QPicture> RecordPictures(int pages)
{
    std::vector<QPicture> pictures;
    pictures.resize(std::size_t(pages));
    for (int page = 1; page <= pages; ++page) {
        QPainter p(&pictures[std::size_t(page - 1)]);
        DrawPageOnPainter(p, page);
    }
    return pictures;
}

// Every iteration is a new engine and a new document; the first one runs cold.
void BM_EngineDocument(benchmark::State& state)
{
    platform::EnsureQtApplication();
    for (auto _ : state) {
        std::unique_ptr<TqvPrev> engine = RecordEngineDocument(kPages);
        benchmark::DoNotOptimize(engine->PageCount());
    }
}

void BM_QPictureDocument(benchmark::State& state)
{
    platform::EnsureQtApplication();
    for (auto _ : state) {
        std::vector<QPicture> pages = RecordPictures(kPages);
        benchmark::DoNotOptimize(pages.data());
    }
}

// What a recorded document holds: in a child process of its own, so that neither side's
// allocations or peak resident size count for the other. Counters: heap and peak resident
// bytes per page (the peak of a process that recorded the document, less that of one that
// only started and warmed its fonts).
struct Memory {
    double heap = 0;
    double rss = 0;
};

template <typename Record>
Memory MeasureInChild(int pages, Record record)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        platform::EnsureQtApplication();
        record(1);  // fonts and first allocations
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long baseRss = usage.ru_maxrss;
        const std::size_t before = mallinfo2().uordblks;
        Memory m;
        {
            auto kept = record(pages);
            m.heap = double(mallinfo2().uordblks - before) / pages;
            getrusage(RUSAGE_SELF, &usage);
            m.rss = double(usage.ru_maxrss - baseRss) * 1024.0 / pages;
            benchmark::DoNotOptimize(kept);
        }
        const ssize_t written = write(pipeEnds[1], &m, sizeof m);
        _exit(written == ssize_t(sizeof m) ? 0 : 1);
    }
    close(pipeEnds[1]);
    Memory m;
    if (read(pipeEnds[0], &m, sizeof m) != ssize_t(sizeof m))
        m = {};
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return m;
}

void ReportMemory(benchmark::State& state, const Memory& m)
{
    state.counters["heap_per_page"] = m.heap;
    state.counters["rss_per_page"] = m.rss;
}

void BM_EngineMemory(benchmark::State& state)
{
    Memory m;
    for (auto _ : state)
        m = MeasureInChild(int(state.range(0)), [](int pages) { return RecordEngineDocument(pages); });
    ReportMemory(state, m);
}

void BM_QPictureMemory(benchmark::State& state)
{
    Memory m;
    for (auto _ : state)
        m = MeasureInChild(int(state.range(0)), [](int pages) { return RecordPictures(pages); });
    ReportMemory(state, m);
}

// Composing one recorded page for the preview against replaying it once onto an image.
void BM_GetMetaImage(benchmark::State& state)
{
    platform::EnsureQtApplication();
    std::unique_ptr<TqvPrev> engine = RecordEngineDocument(kPages);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->GetMetaImage(500));
}

void BM_ReplayPageOnce(benchmark::State& state)
{
    platform::EnsureQtApplication();
    std::unique_ptr<TqvPrev> engine = RecordEngineDocument(kPages);
    TMetafile* page = engine->GetMetaImage(500);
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
BENCHMARK(BM_EngineMemory)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPictureMemory)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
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
    for (const char* pages : {"1000", "10000"}) {
        const std::string ours = std::string("BM_EngineMemory/") + pages + "/iterations:1";
        const std::string peer = std::string("BM_QPictureMemory/") + pages + "/iterations:1";
        std::printf("%s pages, bytes per page: heap engine %.0f, QPicture %.0f; peak RSS engine %.0f, "
                    "QPicture %.0f\n",
                    pages, reporter.Counter(ours, "heap_per_page"), reporter.Counter(peer, "heap_per_page"),
                    reporter.Counter(ours, "rss_per_page"), reporter.Counter(peer, "rss_per_page"));
    }
    std::printf("GetMetaImage %.1f us, one replay %.1f us\n", reporter.time["BM_GetMetaImage"],
                reporter.time["BM_ReplayPageOnce"]);
    // The peer's time (or memory) over ours: above 1, ours is better.
    std::printf("RATIO document_vs_qpicture %.2f\n", engine > 0 ? picture / engine : 0.0);
    const auto memoryRatio = [&](const char* name, const char* pages, const char* counter) {
        const double ours = reporter.Counter(std::string("BM_EngineMemory/") + pages + "/iterations:1", counter);
        const double peer = reporter.Counter(std::string("BM_QPictureMemory/") + pages + "/iterations:1", counter);
        if (ours > 0 && peer > 0)
            std::printf("RATIO %s %.2f\n", name, peer / ours);
    };
    memoryRatio("document_memory_vs_qpicture", "1000", "heap_per_page");
    memoryRatio("document_memory_10000_vs_qpicture", "10000", "heap_per_page");
    memoryRatio("document_rss_vs_qpicture", "1000", "rss_per_page");
    memoryRatio("document_rss_10000_vs_qpicture", "10000", "rss_per_page");
    return 0;
}
