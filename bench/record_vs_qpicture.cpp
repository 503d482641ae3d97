// SPDX-License-Identifier: MIT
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
    RunCollector collector;
    collector.RunBenchmarks(argc, argv);
    std::printf("memory per call: page image %.1f bytes, QPicture %.1f bytes\n",
                collector.Counter("BM_RecordPageImage", "bytes_per_call"),
                collector.Counter("BM_RecordQPicture", "bytes_per_call"));
    collector.PrintTimeRatio("record_vs_qpicture", "BM_RecordQPicture", "BM_RecordPageImage");
    collector.PrintCounterRatio("record_memory_vs_qpicture", "BM_RecordQPicture", "BM_RecordPageImage",
                                "bytes_per_call");
    return 0;
}
