// Recording a page of 200 mixed shape calls in paper units (0.1 mm): into a page image through
// a metafile canvas, against the same calls into a QPicture.
#include "RunCollector.h"

#include "page_calls.h"
#include "platform/gdi/PageImage_p.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPicture>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace bench;

TMetafile& BlankA4()
{
    static TMetafile page;
    page.SetMMWidth(21000);
    page.SetMMHeight(29700);
    return page;
}

void BM_RecordPageImage(benchmark::State& state)
{
    TMetafile page;
    page.Assign(&BlankA4());
    for (auto _ : state) {
        RecordOurs(page);
        benchmark::DoNotOptimize(page.Handle());
    }
    const auto& records = *page.Handle()->content.records;
    state.counters["bytes_per_call"] = double(records.bytes.size()) / double(Calls().size());
}

void BM_RecordQPicture(benchmark::State& state)
{
    qsizetype size = 0;
    for (auto _ : state) {
        QPicture picture;
        RecordQPicture(picture);
        size = picture.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes_per_call"] = double(size) / double(Calls().size());
}

// Copying a recorded page: the same cost for 10 and for 10,000 calls.
void BM_CopyPage(benchmark::State& state)
{
    TMetafile page;
    page.Assign(&BlankA4());
    {
        TMetafileCanvas canvas(page, nullptr);
        for (int i = 0; i < state.range(0); ++i)
            canvas.LineTo(i % 2000, i % 2900);
    }
    TMetafile copy;
    for (auto _ : state) {
        copy.Assign(&page);
        benchmark::DoNotOptimize(copy.Handle());
    }
}

} // namespace

BENCHMARK(BM_RecordPageImage);
BENCHMARK(BM_RecordQPicture);
BENCHMARK(BM_CopyPage)->Arg(10)->Arg(10000);

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RunCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const double ours = collector.time["BM_RecordPageImage"];
    const double peer = collector.time["BM_RecordQPicture"];
    if (ours <= 0 || peer <= 0)
        return 1;
    const double oursBytes = collector.Counter("BM_RecordPageImage", "bytes_per_call");
    const double peerBytes = collector.Counter("BM_RecordQPicture", "bytes_per_call");
    std::printf("memory per call: page image %.1f bytes, QPicture %.1f bytes\n", oursBytes, peerBytes);
    // The peer's time (and bytes) over ours: above 1, ours is better.
    std::printf("RATIO record_vs_qpicture %.2f\n", peer / ours);
    if (oursBytes > 0)
        std::printf("RATIO record_memory_vs_qpicture %.2f\n", peerBytes / oursBytes);
    return 0;
}
