// SPDX-License-Identifier: MIT
// Printing a document of A4 pages of mixed Japanese text to PDF: recorded through the engine
// and printed on the built-in PDF printer, against drawing the same content straight into a
// QPdfWriter. Time (recording included on our side) and the size of the PDF; peak memory of a
// long job (each side in a child process of its own), both sides holding the document they
// print, and what printing alone adds.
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
#include <QPicture>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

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

std::unique_ptr<TqvPrev> RecordEngine(int pages)
{
    auto engine = std::make_unique<TqvPrev>(nullptr);
    engine->SetTitle(u"report");
    engine->qvSetPrinter()->SetPrinterName(u"qvprev PDF");
    engine->BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            engine->NewPage();
        DrawTextPage(*engine->Canvas(), page);
    }
    engine->EndDoc();
    return engine;
}

int PrintThroughEngine(int pages = kPages)
{
    const auto engine = RecordEngine(pages);
    engine->Print();
    return engine->PageCount();
}

QPdfWriter& SetUp(QPdfWriter& writer)
{
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(254); // one device pixel per paper unit
    return writer;
}

int WriteWithQPdfWriter(int pages = kPages)
{
    QPdfWriter writer(OutputFolder().filePath(QStringLiteral("peer.pdf")));
    QPainter painter(&SetUp(writer));
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        DrawTextPage(painter, page);
    }
    return pages;
}

// Qt's way of holding a document to preview and print: a QPicture per page.
std::vector<QPicture> RecordPictures(int pages)
{
    std::vector<QPicture> pictures(static_cast<std::size_t>(pages));
    for (int page = 1; page <= pages; ++page) {
        QPainter p(&pictures[std::size_t(page - 1)]);
        DrawTextPage(p, page);
    }
    return pictures;
}

void PlayIntoQPdfWriter(const std::vector<QPicture>& pictures)
{
    QPdfWriter writer(OutputFolder().filePath(QStringLiteral("peer.pdf")));
    QPainter painter(&SetUp(writer));
    for (std::size_t page = 0; page < pictures.size(); ++page) {
        if (page > 0)
            writer.newPage();
        painter.drawPicture(0, 0, pictures[page]);
    }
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

// Memory of a long job, each side holding the document it prints as its preview holds it (the
// engine its recorded pages, Qt a QPicture per page) and printing it: the peak resident growth
// of the whole job per page, after a one-page job has loaded the fonts, and how far printing
// takes the resident size above the held document. And QPdfWriter drawn straight, which holds
// no document: how far its printing takes the resident size.
void ReportJob(benchmark::State& state, const JobMemory& m)
{
    state.counters["peak_rss_per_page"] = m.peakRss;
    state.counters["print_peak_bytes"] = m.printPeak;
}

void BM_EnginePrintMemory(benchmark::State& state)
{
    JobMemory m;
    for (auto _ : state)
        m = MeasureJobInChild([] { PrintThroughEngine(1); }, [] { return RecordEngine(kMemoryPages); },
                              [](const auto& engine) { engine->Print(); }, kMemoryPages);
    TakeOutputBytes();
    ReportJob(state, m);
}

void BM_QPdfWriterMemory(benchmark::State& state)
{
    JobMemory m;
    for (auto _ : state)
        m = MeasureJobInChild([] { PlayIntoQPdfWriter(RecordPictures(1)); },
                              [] { return RecordPictures(kMemoryPages); }, &PlayIntoQPdfWriter, kMemoryPages);
    TakeOutputBytes();
    ReportJob(state, m);
}

void BM_QPdfWriterDirectMemory(benchmark::State& state)
{
    JobMemory m;
    for (auto _ : state)
        m = MeasureJobInChild([] { WriteWithQPdfWriter(1); }, [] { return 0; },
                              [](int) { WriteWithQPdfWriter(kMemoryPages); }, kMemoryPages);
    TakeOutputBytes();
    ReportJob(state, m);
}

BENCHMARK(BM_EnginePrintPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPdfWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePrintMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPdfWriterMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPdfWriterDirectMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    const char* const directMemory = "BM_QPdfWriterDirectMemory/iterations:1";
    std::printf("%d pages: PDF bytes ours %.0f, QPdfWriter %.0f\n", kPages,
                reporter.Counter("BM_EnginePrintPdf", "pdf_bytes"),
                reporter.Counter("BM_QPdfWriter", "pdf_bytes"));
    std::printf(
        "%d pages: peak RSS per page ours %.0f, QPicture and QPdfWriter %.0f; printing above the held "
        "document ours %.0f kB, QPicture and QPdfWriter %.0f kB, QPdfWriter drawn straight %.0f kB\n",
        kMemoryPages, reporter.Counter(oursMemory, "peak_rss_per_page"),
        reporter.Counter(peerMemory, "peak_rss_per_page"),
        reporter.Counter(oursMemory, "print_peak_bytes") / 1024,
        reporter.Counter(peerMemory, "print_peak_bytes") / 1024,
        reporter.Counter(directMemory, "print_peak_bytes") / 1024);
    reporter.PrintTimeRatio("print_pdf_vs_qpdfwriter", "BM_QPdfWriter", "BM_EnginePrintPdf");
    reporter.PrintCounterRatio("pdf_size_vs_qpdfwriter", "BM_QPdfWriter", "BM_EnginePrintPdf", "pdf_bytes");
    // The same job on both sides: the document held and printed. What printing alone adds is
    // printed above, not as a ratio: QPdfWriter drawn straight adds a few hundred kilobytes at
    // most, which the allocator's own movements blur.
    reporter.PrintCounterRatio("print_memory_vs_qpdfwriter", peerMemory, oursMemory, "peak_rss_per_page");
    return 0;
}
