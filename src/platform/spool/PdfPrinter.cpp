// SPDX-License-Identifier: MIT
// The built-in PDF printer, so that a machine without CUPS can still print, and the folder
// that it (and virtual printers) store jobs in.
#include "platform/rtl/Messages_p.h"
#include "platform/spool/PaperTable_p.h"
#include "platform/spool/Spooler_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace platform::spool {

namespace {

constexpr const char16_t* kPdfPrinterName = u"qvprev PDF";

class PdfDriver : public PrinterDriver {
public:
    PdfDriver() : PrinterDriver(kPdfPrinterName) {}

    void Deliver(const FinishedJob& job) override { StoreJobInFolder(BuiltinPdfFolder(), job); }

protected:
    std::optional<DriverModel> Load(String&) override
    {
        DriverModel m;
        m.driverName = u"qvprev PDF writer";
        // The whole sheet is printable; sizes in 0.01 mm.
        for (WORD number : {DMPAPER_A4, DMPAPER_A3, DMPAPER_A5, DMPAPER_A6, DMPAPER_B4, DMPAPER_B5,
                            DMPAPER_JAPANESE_POSTCARD, DMPAPER_LETTER, DMPAPER_LEGAL}) {
            const StandardPaper* standard = StandardPaperByNumber(number);
            Paper paper;
            paper.number = standard->number;
            paper.name = standard->name;
            paper.width = standard->width;
            paper.height = standard->height;
            paper.printable = TRect{0, 0, paper.width, paper.height};
            m.papers.push_back(std::move(paper));
        }
        m.defaultPaper = DMPAPER_A4;
        // One source, so that a dialog offers it.
        const StandardBin* automatic = StandardBinFor("auto");
        m.bins = {Bin{automatic->number, automatic->name, {}}};
        m.defaultBin = automatic->number;
        m.resolutions = {Resolution{600, 600}};
        m.defaultResolution = m.resolutions.front();
        m.fields = DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_COPIES | DM_PRINTQUALITY |
                   DM_YRESOLUTION | DM_COLOR | DM_FORMNAME;
        m.color = true;
        m.colorByDefault = true;
        m.forms = true;
        return m;
    }
};

// A file name from a job title: no path separators or control characters, at most 80
// characters, never empty.
QString fileStem(const String& title)
{
    QString stem;
    for (QChar c : QString::fromStdU16String(title).left(80))
        stem += (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) ? QChar(u'_') : c;
    stem = stem.trimmed();
    while (stem.startsWith(u'.'))
        stem.remove(0, 1);
    return stem.isEmpty() ? QStringLiteral("document") : stem;
}

} // namespace

PrinterEntry BuiltinPdfPrinter()
{
    PrinterEntry entry;
    entry.info.pPrinterName = kPdfPrinterName;
    entry.info.Attributes = PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_LOCAL;
    entry.driverName = u"qvprev PDF writer";
    entry.port = FromUtf8(BuiltinPdfFolder());
    entry.driver = std::make_shared<PdfDriver>();
    return entry;
}

std::string BuiltinPdfFolder()
{
    if (const char* dir = std::getenv("QVPREV_PDF_DIR"); dir && *dir)
        return dir;
    return QDir::home().filePath(QStringLiteral("PDF")).toStdString();
}

void StoreJobInFolder(const std::string& folder, const FinishedJob& job)
{
    QDir dir(QString::fromStdString(folder));
    if (!dir.mkpath(QStringLiteral(".")))
        throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot create the output folder %1"),
                                         {FromUtf8(folder)}));
    QString stem = fileStem(job.title);
    // The first free name; QFile::copy writes a temporary file and renames it, so it never
    // overwrites and never leaves a half-written file under the final name.
    QString source = QString::fromStdString(job.pdfPath);
    for (int n = 1; n < 10000; ++n) {
        QString name =
            n == 1 ? stem + QStringLiteral(".pdf") : QStringLiteral("%1 (%2).pdf").arg(stem).arg(n);
        QString target = dir.filePath(name);
        if (QFileInfo::exists(target))
            continue;
        if (QFile::copy(source, target))
            return;
        if (!QFileInfo::exists(target))
            break;
    }
    throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot write the document into %1"),
                                     {FromUtf8(folder)}));
}

} // namespace platform::spool
