// SPDX-License-Identifier: MIT
// Turning a page in the preview: the engine composes the page (GetMetaImage) and the page is
// rendered into the window's image at its view size, against replaying a QPicture of the
// same page at that size. Three view sizes: the whole page in a 1024 x 768 window, the page
// width of that window, and a 200 % zoom (A4 at 96 dpi, twice). Pages are turned in turn,
// so no side draws the page it drew last.
#include "RunCollector.h"
#include "report_page.h"

#include "platform/QtRuntime_p.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "preview/qvPrev.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kDocumentPages = 10;

struct ViewSize {
    const char* name;
    int width, height;
};
// A4 (2100 x 2970 paper units) in a 1024 x 768 window: whole page 522 x 738, page width 1000
// x 1414; 200 % of A4 at 96 dpi 1588 x 2246.
constexpr ViewSize kViews[] = {
    {"whole_page", 522, 738}, {"page_width", 1000, 1414}, {"zoom_200", 1588, 2246}};

std::unique_ptr<TqvPrev> RecordDocument()
{
    auto engine = std::make_unique<TqvPrev>(nullptr);
    engine->BeginDoc();
    for (int page = 1; page <= kDocumentPages; ++page) {
        if (page > 1)
            engine->NewPage();
        DrawReportPage(*engine->Canvas(), page);
    }
    engine->EndDoc();
    return engine;
}

std::vector<QPicture> RecordPictures()
{
    std::vector<QPicture> pictures;
    pictures.resize(kDocumentPages);
    for (int page = 1; page <= kDocumentPages; ++page) {
        QPainter p(&pictures[std::size_t(page - 1)]);
        p.fillRect(0, 0, 2100, 2970, Qt::white);
        DrawReportPage(p, page);
    }
    return pictures;
}

void BM_EnginePageTurn(benchmark::State& state)
{
    platform::EnsureQtApplication();
    const ViewSize& view = kViews[state.range(0)];
    std::unique_ptr<TqvPrev> engine = RecordDocument();
    QImage image(view.width, view.height, QImage::Format_RGB32);
    int page = 0;
    for (auto _ : state) {
        page = page % kDocumentPages + 1;
        TMetafile* composed = engine->GetMetaImage(page);
        image.fill(Qt::lightGray);
        QPainter painter(&image);
        platform::PlayMetafile(painter, *composed, QRectF(0, 0, view.width, view.height));
    }
    state.SetLabel(view.name);
}

void BM_QPicturePageTurn(benchmark::State& state)
{
    platform::EnsureQtApplication();
    const ViewSize& view = kViews[state.range(0)];
    const std::vector<QPicture> pictures = RecordPictures();
    QImage image(view.width, view.height, QImage::Format_RGB32);
    int page = 0;
    for (auto _ : state) {
        page = page % kDocumentPages + 1;
        image.fill(Qt::lightGray);
        QPainter painter(&image);
        // As the page renderer draws: shapes without antialiasing, text with it.
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(view.width / 2100.0, view.height / 2970.0);
        painter.drawPicture(0, 0, pictures[std::size_t(page - 1)]);
    }
    state.SetLabel(view.name);
}

BENCHMARK(BM_EnginePageTurn)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPicturePageTurn)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    platform::EnsureQtApplication();
    RunCollector reporter;
    reporter.RunBenchmarks(argc, argv);
    // Each view has a line of its own; the headline is the view where ours does least well.
    double headline = 0;
    for (int v = 0; v < 3; ++v) {
        const double ours = reporter.Time("BM_EnginePageTurn/" + std::to_string(v));
        const double peer = reporter.Time("BM_QPicturePageTurn/" + std::to_string(v));
        if (ours <= 0 || peer <= 0)
            return 1;
        RunCollector::PrintRatio(("pageturn_vs_qpicture_" + std::string(kViews[v].name)).c_str(), peer, ours);
        headline = v == 0 ? peer / ours : std::min(headline, peer / ours);
    }
    RunCollector::PrintRatio("pageturn_vs_qpicture", headline, 1);
    return 0;
}
