// SPDX-License-Identifier: MIT
// Printing a document of A4 pages of mixed Japanese text to PDF: recorded through the engine
// and printed on the built-in PDF printer, against drawing the same content straight into a
// QPdfWriter. Time (recording included on our side), peak memory (each side in a child
// process of its own) and the size of the PDF.
#include "ChildMemory.h"
#include "RunCollector.h"
#include "report_page.h"

#include "platform/QtRuntime_p.h"
#include "platform/ui/Application.h"
#include "preview/qvPrev.h"
#include "printer/qvSetPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace bench;

constexpr int kPages = 50;
// Memory is measured on a long job: the recorded document grows with it, the page being
// written does not.
constexpr int kMemoryPages = 1000;

QTemporaryDir& OutputFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// The PDF files in the output folder, removed after their size is read.
double TakeOutputBytes()
{
    QDir dir(OutputFolder().path());
    double bytes = 0;
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        bytes += double(file.size());
        QFile::remove(file.absoluteFilePath());
    }
    return bytes;
}

int PrintThroughEngine(int pages = kPages)
{
    TqvPrev engine(nullptr);
    engine.SetTitle(u"report");
    engine.qvSetPrinter()->SetPrinterName(u"qvprev PDF");
    engine.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            engine.NewPage();
        DrawTextPage(*engine.Canvas(), page);
    }
    engine.EndDoc();
    engine.Print();
    return engine.PageCount();
}

int WriteWithQPdfWriter(int pages = kPages)
{
    QPdfWriter writer(OutputFolder().filePath(QStringLiteral("peer.pdf")));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(254); // one device pixel per paper unit
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        DrawTextPage(painter, page);
    }
    return pages;
}

void BM_EnginePrintPdf(benchmark::State& state)
{
    double bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrintThroughEngine());
        state.PauseTiming();
        bytes = TakeOutputBytes();
        state.ResumeTiming();
    }
    state.counters["pdf_bytes"] = bytes;
}

void BM_QPdfWriter(benchmark::State& state)
{
    double bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteWithQPdfWriter());
        state.PauseTiming();
        bytes = TakeOutputBytes();
        state.ResumeTiming();
    }
    state.counters["pdf_bytes"] = bytes;
}

// Peak resident growth of one print, per page, after a one-page print has loaded the fonts.
void BM_EnginePrintMemory(benchmark::State& state)
{
    ChildMemory m;
    for (auto _ : state)
        m = MeasureInChild([] { PrintThroughEngine(1); }, [] { return PrintThroughEngine(kMemoryPages); },
                           kMemoryPages);
    TakeOutputBytes();
    state.counters["peak_rss_per_page"] = m.peakRss;
}

void BM_QPdfWriterMemory(benchmark::State& state)
{
    ChildMemory m;
    for (auto _ : state)
        m = MeasureInChild([] { WriteWithQPdfWriter(1); }, [] { return WriteWithQPdfWriter(kMemoryPages); },
                           kMemoryPages);
    TakeOutputBytes();
    state.counters["peak_rss_per_page"] = m.peakRss;
}

BENCHMARK(BM_EnginePrintPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPdfWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePrintMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPdfWriterMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The built-in PDF printer writes into the scratch folder; no other printers are listed.
    qputenv("QVPREV_PDF_DIR", OutputFolder().path().toUtf8());
    qputenv("QVPREV_PRINTERS", "");
    qputenv("CUPS_SERVER", "/nonexistent/qvprev-bench.sock");
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize();
    RunCollector reporter;
    reporter.RunBenchmarks(argc, argv);
    const char* const oursMemory = "BM_EnginePrintMemory/iterations:1";
    const char* const peerMemory = "BM_QPdfWriterMemory/iterations:1";
    std::printf("%d pages: PDF bytes ours %.0f, QPdfWriter %.0f; %d pages: peak RSS per page ours %.0f, "
                "QPdfWriter %.0f\n",
                kPages, reporter.Counter("BM_EnginePrintPdf", "pdf_bytes"),
                reporter.Counter("BM_QPdfWriter", "pdf_bytes"), kMemoryPages,
                reporter.Counter(oursMemory, "peak_rss_per_page"),
                reporter.Counter(peerMemory, "peak_rss_per_page"));
    reporter.PrintTimeRatio("print_pdf_vs_qpdfwriter", "BM_QPdfWriter", "BM_EnginePrintPdf");
    reporter.PrintCounterRatio("pdf_size_vs_qpdfwriter", "BM_QPdfWriter", "BM_EnginePrintPdf", "pdf_bytes");
    reporter.PrintCounterRatio("print_memory_vs_qpdfwriter", peerMemory, oursMemory, "peak_rss_per_page");
    return 0;
}
