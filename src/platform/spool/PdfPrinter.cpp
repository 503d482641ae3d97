// SPDX-License-Identifier: MIT
// The built-in PDF printer, so that a machine without CUPS can still print, and the folder
// that it (and virtual printers) store jobs in.
#include "platform/rtl/Messages_p.h"
#include "platform/spool/PaperTable_p.h"
#include "platform/spool/Spooler_p.h"

#include "platform/rtl/ScopeGuard.h"

#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace platform::spool {

namespace {

// Describes a printer that needs no print system and stores each finished job as a PDF in a
// folder. BuiltinPdfPrinter() makes the entry, whose driver reports fixed papers and settings and
// passes jobs on to StoreJobInFolder(). That function copies the document into a file without a
// visible name, flushes it and only then links it under a name made from the job title. Failures
// on the way are thrown as EPrinter.
constexpr const char16_t* kPdfPrinterName = u"qvprev PDF";

class PdfDriver : public PrinterDriver {
public:
    PdfDriver() : PrinterDriver(kPdfPrinterName) {}

    // The folder is looked up for each job, so a change of the environment applies to the next
    // one.
    void Deliver(const FinishedJob& job) override { StoreJobInFolder(BuiltinPdfFolder(), job); }

protected:
    std::optional<DriverModel> Load(String&) override
    {
        DriverModel m;
        m.driverName = u"qvprev PDF writer";
        // The whole sheet is printable; sizes in 0.01 mm.
        for (WORD number : {DMPAPER_A4, DMPAPER_A3, DMPAPER_A5, DMPAPER_A6, DMPAPER_B4, DMPAPER_B5,
                            DMPAPER_JAPANESE_POSTCARD, DMPAPER_LETTER, DMPAPER_LEGAL}) {
            // Used without a null test: every number in the list above needs a row in the paper
            // table.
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
QString FileStem(const String& title)
{
    QString stem;
    // Cutting at 80 UTF-16 units also bounds the bytes: at most 3 each in UTF-8 makes 240, and "
    // (9999).pdf" adds 11, which stays below the usual limit of 255 for a file name.
    for (QChar c : QString::fromStdU16String(title).left(80))
        stem += (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) ? QChar(u'_') : c;
    stem = stem.trimmed();
    // Leading dots would hide the file. A title of ".." ends up empty here and becomes "document".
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
    // An empty variable counts as unset.
    if (const char* dir = std::getenv("QVPREV_PDF_DIR"); dir && *dir)
        return dir;
    return QDir::home().filePath(QStringLiteral("PDF")).toStdString();
}

void StoreJobInFolder(const std::string& folder, const FinishedJob& job)
{
    // Always throws, so the code after a call to it is not reached. The error number is passed as
    // an argument and thus read before building the message can change errno.
    auto fail = [&](const char* what, int error) {
        throw EPrinter(platform::Message(what, {FromUtf8(folder)}) + u": " + FromUtf8(std::strerror(error)));
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // When no error was reported but the path is still not a folder, ENOTDIR stands in as the
    // reason.
    if (ec || !std::filesystem::is_directory(folder, ec))
        fail(QT_TRANSLATE_NOOP("qvprev", "Cannot create the output folder %1"), ec ? ec.value() : ENOTDIR);

    // The document goes into a file of the folder that has no name yet (a hidden one where the
    // file system cannot do that), which then gets the first free name: no file is overwritten,
    // and no half-written file is ever seen under a name.
    std::string hidden;
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // These are the errors of a file system or kernel without O_TMPFILE. Others, such as a missing
    // permission, are reported as they are.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        hidden = folder + "/.qvprev-job-XXXXXX";
        // mkstemp() writes the chosen name into `hidden`, which the link and the cleanup below
        // both use.
        fd = ::mkstemp(hidden.data());
    }
    if (fd < 0)
        fail(QT_TRANSLATE_NOOP("qvprev", "Cannot write the document into %1"), errno);
    // Runs on success as well: the hidden name goes while the linked one keeps the file. A file
    // that never got a name vanishes with the close.
    TScopeGuard cleanup([&] {
        ::close(fd);
        if (!hidden.empty())
            ::unlink(hidden.c_str());
    });
    std::ifstream source(job.pdfPath, std::ios::binary);
    std::vector<char> buffer(64 * 1024);
    int error = source ? 0 : EIO;
    while (!error && source) {
        source.read(buffer.data(), std::streamsize(buffer.size()));
        // write() may take only part of the buffer, so `done` moves on by what was written; after
        // EINTR it stays and the same bytes are tried again.
        for (std::size_t done = 0, n = std::size_t(source.gcount()); !error && done < n;) {
            const ssize_t written = ::write(fd, buffer.data() + done, n - done);
            if (written < 0 && errno != EINTR)
                error = errno;
            else if (written > 0)
                done += std::size_t(written);
        }
    }
    // Reaching the end of the file also stops the loop, so only bad() is taken as a read error.
    if (!error && source.bad())
        error = EIO;
    // Flushed before the file gets its name, so that a late write error is still reported and no
    // name appears for it.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (error)
        fail(QT_TRANSLATE_NOOP("qvprev", "Cannot write the document into %1"), error);

    // Linking through this path with AT_SYMLINK_FOLLOW gives an unnamed file a name without
    // special privileges.
    const std::string unnamed = "/proc/self/fd/" + std::to_string(fd);
    const QString stem = FileStem(job.title);
    // For the title "Slip" the names tried are "Slip.pdf", "Slip (2).pdf" and so on up to "Slip
    // (9999).pdf".
    for (int n = 1; n < 10000; ++n) {
        const QString name =
            n == 1 ? stem + QStringLiteral(".pdf") : QStringLiteral("%1 (%2).pdf").arg(stem).arg(n);
        const std::string target = folder + "/" + name.toStdString();
        const int linked =
            hidden.empty() ? ::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW)
                           : ::link(hidden.c_str(), target.c_str());
        // Linking fails with EEXIST when the name is taken, so testing and claiming it are one
        // step and two jobs cannot get the same name.
        if (linked == 0)
            return;
        if (errno != EEXIST)
            fail(QT_TRANSLATE_NOOP("qvprev", "Cannot write the document into %1"), errno);
    }
    fail(QT_TRANSLATE_NOOP("qvprev", "Cannot write the document into %1"), EEXIST);
}

} // namespace platform::spool
