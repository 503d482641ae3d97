// SPDX-License-Identifier: MIT
// Replaying the recorded page onto an A4 raster at 96 dpi: the page image through its DC,
// against the same calls replayed from a QPicture.
#include "RunCollector.h"

#include "page_calls.h"

#include "platform/graphics/GraphicsQt_p.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace bench;

constexpr int kWidth = 794; // A4 at 96 dpi
constexpr int kHeight = 1123;

void BM_PlayPageImage(benchmark::State& state)
{
    TMetafile page;
    page.SetMMWidth(21000);
    page.SetMMHeight(29700);
    RecordOurs(page);
    QImage raster(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        raster.fill(Qt::white);
        QPainter painter(&raster);
        platform::PlayMetafile(painter, page, QRectF(0, 0, kWidth, kHeight));
    }
}

void BM_PlayQPicture(benchmark::State& state)
{
    QPicture picture;
    RecordQPicture(picture);
    QImage raster(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        raster.fill(Qt::white);
        QPainter painter(&raster);
        painter.drawPicture(0, 0, picture);
    }
}

} // namespace

BENCHMARK(BM_PlayPageImage);
BENCHMARK(BM_PlayQPicture);

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RunCollector collector;
    collector.RunBenchmarks(argc, argv);
    collector.PrintTimeRatio("playback_vs_qpicture", "BM_PlayQPicture", "BM_PlayPageImage");
    return 0;
}
