// SPDX-License-Identifier: MIT
#include "platform/spool/PrintJob_p.h"

#include "platform/QtRuntime_p.h"
#include "platform/gdi/DeviceContext_p.h"
#include "platform/rtl/Messages_p.h"

#include "platform/pdf/PdfDocument_p.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryFile>

#include <algorithm>

namespace platform::spool {

DeviceCaps PrinterCaps(const DeviceGeometry& g, bool color)
{
    DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.dpiX = g.dpiX;
    caps.dpiY = g.dpiY;
    caps.width = g.printableWidth;
    caps.height = g.printableHeight;
    caps.physicalWidth = g.physicalWidth;
    caps.physicalHeight = g.physicalHeight;
    caps.offsetX = g.offsetX;
    caps.offsetY = g.offsetY;
    caps.bitsPixel = color ? 24 : 1;
    caps.planes = 1;
    return caps;
}

HDC CreatePrinterInformationDC(const DeviceCaps& caps)
{
    // A painter DC without a painter: the caps of the printer, drawing goes nowhere.
    return new HDC__(HDC__::Kind::Painter, caps);
}

struct PrintJob::Document {
    QTemporaryFile file;
    std::unique_ptr<pdf::PdfDocument> pdf;
    QPainter painter;
};

PrintJob::PrintJob(const DeviceCaps& caps, const String& title) : doc_(std::make_unique<Document>())
{
    EnsureQtApplication();
    Document& d = *doc_;
    d.file.setFileTemplate(QDir::tempPath() + QStringLiteral("/qvprev-job-XXXXXX.pdf"));
    if (!d.file.open())
        throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot create the print document: %1"),
                                         {d.file.errorString().toStdU16String()}));
    // Device pixels of the printer: the page is the whole sheet.
    d.pdf = std::make_unique<pdf::PdfDocument>(
        d.file, QSize(std::max(caps.physicalWidth, 1), std::max(caps.physicalHeight, 1)), caps.dpiX,
        caps.dpiY, title);
    if (!d.painter.begin(d.pdf.get()))
        throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot start the print document")));
    dc_ = CreatePainterDC(d.painter, caps);
}

PrintJob::~PrintJob()
{
    DeleteDC(dc_);
    if (doc_->painter.isActive())
        doc_->painter.end();
}

void PrintJob::NewPage()
{
    Document& d = *doc_;
    d.pdf->NewPage();
    RetargetPainterDC(dc_, d.painter);
}

std::string PrintJob::Finish()
{
    Document& d = *doc_;
    DeleteDC(dc_);
    dc_ = nullptr;
    const bool ended = d.painter.end();
    const bool written = d.pdf->Finish();
    if (!ended || !written || !d.file.flush() || d.file.error() != QFileDevice::NoError)
        throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot write the print document: %1"),
                                         {d.file.errorString().toStdU16String()}));
    return d.file.fileName().toStdString();
}

} // namespace platform::spool
