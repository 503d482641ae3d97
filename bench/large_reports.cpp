// SPDX-License-Identifier: MIT
// Long reports, as payslip and invoice runs are: pages of 40 text rows, their rules and 11
// boxes, with and without a 600 x 600 PNG logo drawn on every page by name. Recording them
// through the engine against one QPicture per page drawing the same content (the logo loaded
// once and handed to every page): time, and the heap the recorded document holds (each side in
// a child process of its own). Printing them to PDF on the built-in PDF printer against drawing
// the same pages straight into a QPdfWriter: time and the PDF's size. And the print time per
// page of a long job against a short one, which a steady rate keeps near 1.
#include "ChildMemory.h"
#include "RunCollector.h"
#include "report_page.h"

#include "platform/QtRuntime_p.h"
#include "preview/qvPrev.h"
#include "printer/qvSetPrinter.h"

#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace bench;

// QPicture stores a picture by encoding it as PNG again on every page: the documents with the
// logo are shorter, the same length on both sides.
constexpr int kRecordPages = 2000;
constexpr int kMemoryPages = 1000;
constexpr int kLogoPages = 10;
constexpr int kPrintPages = 1000;
constexpr int kLongPrintPages = 10000;
// Where the logo goes on every page, in paper units.
const QRect kLogoBox(1500, 100, 400, 400);

QTemporaryDir& Scratch()
{
    static QTemporaryDir folder;
    return folder;
}

QString PdfFolder()
{
    return Scratch().filePath(QStringLiteral("pdf"));
}

// A company logo: a colour gradient, a ring and lettering.
const QImage& Logo()
{
    static const QImage logo = [] {
        QImage image(600, 600, QImage::Format_RGB32);
        QPainter p(&image);
        QRadialGradient gradient(300, 300, 300);
        gradient.setColorAt(0, QColor(250, 240, 200));
        gradient.setColorAt(1, QColor(40, 80, 160));
        p.fillRect(image.rect(), gradient);
        p.setPen(QPen(QColor(180, 20, 30), 24));
        p.drawEllipse(QPoint(300, 300), 220, 220);
        p.setFont(QFont(QStringLiteral("IPAPGothic"), 90));
        p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("株式会社"));
        p.end();
        return image;
    }();
    return logo;
}

const String& LogoFile()
{
    static const String name = [] {
        const QString path = Scratch().filePath(QStringLiteral("logo.png"));
        Logo().save(path, "PNG");
        return path.toStdU16String();
    }();
    return name;
}

void DrawBoxes(TCanvas& c)
{
    for (int box = 0; box < 11; ++box)
        c.Rectangle(100, 300 + box * 200, 2000, 400 + box * 200);
}

void DrawBoxes(QPainter& p)
{
    for (int box = 0; box < 11; ++box)
        p.drawRect(100, 300 + box * 200, 1900, 100);
}

void DrawPage(TqvPrev& engine, int page, bool logo)
{
    DrawTextPage(*engine.Canvas(), page);
    DrawBoxes(*engine.Canvas());
    if (logo)
        engine.StretchDrawPict(kLogoBox.left(), kLogoBox.left() + kLogoBox.width(), kLogoBox.top(),
                               kLogoBox.top() + kLogoBox.height(), true, LogoFile());
}

void DrawPage(QPainter& p, int page, bool logo)
{
    DrawTextPage(p, page);
    DrawBoxes(p);
    if (logo)
        p.drawImage(kLogoBox, Logo());
}

std::unique_ptr<TqvPrev> RecordEngine(int pages, bool logo)
{
    auto engine = std::make_unique<TqvPrev>(nullptr);
    engine->SetTitle(logo ? u"with-logo" : u"text");
    engine->BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            engine->NewPage();
        DrawPage(*engine, page, logo);
    }
    engine->EndDoc();
    return engine;
}

std::vector<QPicture> RecordPictures(int pages, bool logo)
{
    std::vector<QPicture> pictures(static_cast<std::size_t>(pages));
    for (int page = 1; page <= pages; ++page) {
        QPainter p(&pictures[std::size_t(page - 1)]);
        DrawPage(p, page, logo);
    }
    return pictures;
}

// The PDF files written so far, removed after their size is read.
double TakePdfBytes()
{
    QDir dir(PdfFolder());
    double bytes = 0;
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        bytes += double(file.size());
        QFile::remove(file.absoluteFilePath());
    }
    return bytes;
}

void PrintEngine(int pages, bool logo)
{
    const auto engine = RecordEngine(pages, logo);
    engine->qvSetPrinter()->SetPrinterName(u"qvprev PDF");
    engine->Print();
}

void WriteQPdfWriter(int pages, bool logo)
{
    QPdfWriter writer(QDir(PdfFolder()).filePath(QStringLiteral("peer.pdf")));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(254); // one device pixel per paper unit
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        DrawPage(painter, page, logo);
    }
}

void BM_RecordEngine(benchmark::State& state)
{
    const bool logo = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordEngine(kRecordPages, logo));
}

void BM_RecordQPicture(benchmark::State& state)
{
    const bool logo = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordPictures(kRecordPages, logo));
}

void BM_EngineMemory(benchmark::State& state)
{
    const bool logo = state.range(0) != 0;
    ChildMemory m;
    for (auto _ : state)
        m = MeasureInChild([logo] { RecordEngine(1, logo); },
                           [logo] { return RecordEngine(kMemoryPages, logo); }, kMemoryPages);
    state.counters["heap_per_page"] = m.heap;
}

void BM_QPictureMemory(benchmark::State& state)
{
    const bool logo = state.range(0) != 0;
    ChildMemory m;
    for (auto _ : state)
        m = MeasureInChild([logo] { RecordPictures(1, logo); },
                           [logo] { return RecordPictures(kMemoryPages, logo); }, kMemoryPages);
    state.counters["heap_per_page"] = m.heap;
}

void BM_PrintEngine(benchmark::State& state)
{
    const bool logo = state.range(0) != 0;
    const int pages = int(state.range(1));
    double bytes = 0;
    for (auto _ : state) {
        PrintEngine(pages, logo);
        state.PauseTiming();
        bytes = TakePdfBytes();
        state.ResumeTiming();
    }
    state.counters["pdf_bytes"] = bytes;
}

void BM_PrintQPdfWriter(benchmark::State& state)
{
    const bool logo = state.range(0) != 0;
    double bytes = 0;
    for (auto _ : state) {
        WriteQPdfWriter(kPrintPages, logo);
        state.PauseTiming();
        bytes = TakePdfBytes();
        state.ResumeTiming();
    }
    state.counters["pdf_bytes"] = bytes;
}

BENCHMARK(BM_RecordEngine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordQPicture)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPictureMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintEngine)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, kPrintPages})
    ->Args({1, kPrintPages})
    ->Args({1, kLongPrintPages})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintQPdfWriter)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The built-in PDF printer writes into the scratch folder; no other printers are listed.
    QDir().mkpath(PdfFolder());
    qputenv("QVPREV_PDF_DIR", PdfFolder().toUtf8());
    qputenv("QVPREV_PRINTERS", "");
    qputenv("CUPS_SERVER", "/nonexistent/qvprev-bench.sock");
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::EnsureQtApplication();
    LogoFile();
    RunCollector r;
    r.RunBenchmarks(argc, argv);

    const std::string print = "BM_PrintEngine/";
    const std::string shortJob = print + "1/1000/iterations:1", longJob = print + "1/10000/iterations:1";
    const double textPdf = r.Counter(print + "0/1000/iterations:1", "pdf_bytes");
    const double logoPdf = r.Counter(shortJob, "pdf_bytes");
    std::printf("heap per page: ours %.0f B (text) %.0f B (logo), QPicture %.0f B (text) %.0f B (logo)\n",
                r.Counter("BM_EngineMemory/0/iterations:1", "heap_per_page"),
                r.Counter("BM_EngineMemory/1/iterations:1", "heap_per_page"),
                r.Counter("BM_QPictureMemory/0/iterations:1", "heap_per_page"),
                r.Counter("BM_QPictureMemory/1/iterations:1", "heap_per_page"));
    std::printf("%d-page PDF: %.0f B with the logo, %.0f B without (the logo file is %lld B)\n", kPrintPages,
                logoPdf, textPdf,
                static_cast<long long>(QFileInfo(QString::fromStdU16String(LogoFile())).size()));
    // One copy of the logo in a PDF: a one-page document with it against one without.
    const double logoCopy = r.Counter(print + "1/1/iterations:1", "pdf_bytes") -
                            r.Counter(print + "0/1/iterations:1", "pdf_bytes");
    if (textPdf > 0 && logoPdf > 0 && logoCopy > 0)
        std::printf("%d-page PDF with the logo: %.2f %% over the pages without it plus one copy of the logo "
                    "(%.0f B), %.1f B a page\n",
                    kPrintPages, (logoPdf - textPdf - logoCopy) * 100.0 / (textPdf + logoCopy), logoCopy,
                    (logoPdf - textPdf - logoCopy) / kPrintPages);
    if (r.Time(shortJob) > 0 && r.Time(longJob) > 0)
        std::printf("print time per page: %.3f ms at %d pages, %.3f ms at %d pages\n",
                    r.Time(shortJob) / kPrintPages, kPrintPages, r.Time(longJob) / kLongPrintPages,
                    kLongPrintPages);
    r.PrintTimeRatio("large_report_record_vs_qpicture", "BM_RecordQPicture/0/iterations:1",
                     "BM_RecordEngine/0");
    r.PrintTimeRatio("large_report_record_logo_vs_qpicture", "BM_RecordQPicture/1/iterations:1",
                     "BM_RecordEngine/1");
    r.PrintCounterRatio("large_report_memory_text_vs_qpicture", "BM_QPictureMemory/0/iterations:1",
                        "BM_EngineMemory/0/iterations:1", "heap_per_page");
    r.PrintCounterRatio("large_report_memory_vs_qpicture", "BM_QPictureMemory/1/iterations:1",
                        "BM_EngineMemory/1/iterations:1", "heap_per_page");
    r.PrintTimeRatio("large_report_print_vs_qpdfwriter", "BM_PrintQPdfWriter/1/iterations:1", shortJob);
    r.PrintCounterRatio("large_report_pdf_size_vs_qpdfwriter", "BM_PrintQPdfWriter/1/iterations:1", shortJob,
                        "pdf_bytes");
    return 0;
}
