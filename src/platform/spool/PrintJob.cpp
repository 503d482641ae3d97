// SPDX-License-Identifier: MIT
#include "platform/spool/PrintJob_p.h"

#include "platform/QtRuntime_p.h"
#include "platform/gdi/DeviceContext_p.h"
#include "platform/rtl/Messages_p.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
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
    std::unique_ptr<QPdfWriter> writer;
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
    d.writer = std::make_unique<QPdfWriter>(&d.file);
    const int resolution = std::max(caps.dpiX, caps.dpiY);
    d.writer->setResolution(resolution);
    d.writer->setTitle(QString::fromStdU16String(title));
    d.writer->setCreator(QStringLiteral("qvprev"));
    const double widthMm = caps.physicalWidth * 25.4 / caps.dpiX;
    const double heightMm = caps.physicalHeight * 25.4 / caps.dpiY;
    const bool landscape = widthMm > heightMm;
    QPageSize size(QSizeF(std::min(widthMm, heightMm), std::max(widthMm, heightMm)), QPageSize::Millimeter,
                   QString(), QPageSize::ExactMatch);
    d.writer->setPageLayout(
        QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    if (!d.painter.begin(d.writer.get()))
        throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot start the print document")));
    // One device pixel of the printer, whatever the writer's own unit is on each axis.
    d.painter.setWorldTransform(
        QTransform::fromScale(double(resolution) / caps.dpiX, double(resolution) / caps.dpiY));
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
    if (!d.writer->newPage())
        throw EPrinter(
            platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot start a new page of the print document")));
    RetargetPainterDC(dc_, d.painter);
}

std::string PrintJob::Finish()
{
    Document& d = *doc_;
    DeleteDC(dc_);
    dc_ = nullptr;
    bool ended = d.painter.end();
    d.writer.reset();
    if (!ended || !d.file.flush() || d.file.error() != QFileDevice::NoError)
        throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot write the print document: %1"),
                                         {d.file.errorString().toStdU16String()}));
    return d.file.fileName().toStdString();
}

} // namespace platform::spool
