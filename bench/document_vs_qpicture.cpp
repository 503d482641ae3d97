// SPDX-License-Identifier: MIT
// Recording a 1,000-page document through a fresh engine (BeginDoc, 200 calls per page on the
// engine's Canvas, NewPage between pages, EndDoc) against recording the same calls into one
// QPicture per page, as Qt's own print preview keeps its pages, in the same face; the heap and
// peak resident memory a recorded document of 1,000 and 10,000 pages holds, each measured in a
// child process of its own; then composing one recorded page (GetMetaImage) against replaying
// that page once onto an image.
#include "ChildMemory.h"
#include "RunCollector.h"
#include "report_page.h"

#include "platform/QtRuntime_p.h"
#include "preview/qvPrev.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPicture>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 1000;
using namespace bench;

// A document recorded through a fresh engine, as an application records one.
std::unique_ptr<TqvPrev> RecordEngineDocument(int pages)
{
    auto engine = std::make_unique<TqvPrev>(nullptr);
    engine->BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            engine->NewPage();
        DrawReportPage(*engine->Canvas(), page);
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
        DrawReportPage(p, page);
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

// What a recorded document holds, each side in a child process of its own (ChildMemory.h).
template <typename Record> ChildMemory MeasureDocument(int pages, Record record)
{
    return MeasureInChild([&] { record(1); }, [&] { return record(pages); }, pages);
}

void ReportMemory(benchmark::State& state, const ChildMemory& m)
{
    state.counters["heap_per_page"] = m.heap;
    state.counters["rss_per_page"] = m.peakRss;
}

void BM_EngineMemory(benchmark::State& state)
{
    ChildMemory m;
    for (auto _ : state)
        m = MeasureDocument(int(state.range(0)), [](int pages) { return RecordEngineDocument(pages); });
    ReportMemory(state, m);
}

void BM_QPictureMemory(benchmark::State& state)
{
    ChildMemory m;
    for (auto _ : state)
        m = MeasureDocument(int(state.range(0)), [](int pages) { return RecordPictures(pages); });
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
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 794, 1123); // A4 at 96 dpi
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

} // namespace

int main(int argc, char** argv)
{
    RunCollector reporter;
    reporter.RunBenchmarks(argc, argv);
    const auto ours = [](const char* pages) {
        return std::string("BM_EngineMemory/") + pages + "/iterations:1";
    };
    const auto peer = [](const char* pages) {
        return std::string("BM_QPictureMemory/") + pages + "/iterations:1";
    };
    for (const char* pages : {"1000", "10000"})
        std::printf("%s pages, bytes per page: heap engine %.0f, QPicture %.0f; peak RSS engine %.0f, "
                    "QPicture %.0f\n",
                    pages, reporter.Counter(ours(pages), "heap_per_page"),
                    reporter.Counter(peer(pages), "heap_per_page"),
                    reporter.Counter(ours(pages), "rss_per_page"),
                    reporter.Counter(peer(pages), "rss_per_page"));
    std::printf("GetMetaImage %.1f us, one replay %.1f us\n", reporter.Time("BM_GetMetaImage"),
                reporter.Time("BM_ReplayPageOnce"));
    reporter.PrintTimeRatio("document_vs_qpicture", "BM_QPictureDocument", "BM_EngineDocument");
    reporter.PrintCounterRatio("document_memory_vs_qpicture", peer("1000"), ours("1000"), "heap_per_page");
    reporter.PrintCounterRatio("document_memory_10000_vs_qpicture", peer("10000"), ours("10000"),
                               "heap_per_page");
    reporter.PrintCounterRatio("document_rss_vs_qpicture", peer("1000"), ours("1000"), "rss_per_page");
    reporter.PrintCounterRatio("document_rss_10000_vs_qpicture", peer("10000"), ours("10000"),
                               "rss_per_page");
    return 0;
}
