// SPDX-License-Identifier: MIT
// A machine without a CUPS scheduler still has a printer: the built-in PDF printer.
#include "platform/graphics/Graphics.h"
#include "platform/spool/Printers.h"
#include "platform/spool/WinSpool.h"
#include "support/PdfTools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

namespace {

// No QVPREV_PRINTERS, CUPS_SERVER at `server`, the PDF printer's folder in a temporary place.
class NoScheduler : public ::testing::Test {
protected:
    void use(const std::string& server)
    {
        unsetenv("QVPREV_PRINTERS");
        setenv("CUPS_SERVER", server.c_str(), 1);
        setenv("QVPREV_PDF_DIR", pdfDir.filePath(QStringLiteral("PDF")).toUtf8().constData(), 1);
        RefreshPrinters();
    }
    void TearDown() override
    {
        unsetenv("CUPS_SERVER");
        unsetenv("QVPREV_PDF_DIR");
    }

    QTemporaryDir pdfDir;
};

} // namespace

TEST_F(NoScheduler, PdfPrinterIsTheOnlyPrinterAndTheDefault)
{
    use(pdfDir.filePath(QStringLiteral("no-such.sock")).toStdString());
    std::vector<PRINTER_INFO_4W> all = EnumPrintersW();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].pPrinterName, u"qvprev PDF");
    EXPECT_EQ(GetDefaultPrinterW(), u"qvprev PDF");

    std::vector<String> papers;
    EXPECT_EQ(DeviceCapabilitiesW(u"qvprev PDF", {}, DC_PAPERNAMES, papers), 9);
    EXPECT_EQ(papers.front(), u"A4");
    // Its one paper source, which a dialog offers.
    std::vector<String> bins;
    EXPECT_EQ(DeviceCapabilitiesW(u"qvprev PDF", {}, DC_BINNAMES, bins), 1);
    EXPECT_EQ(bins, std::vector<String>{u"Automatically Select"});
    TPrinter* printer = Printer();
    EXPECT_EQ(GetDeviceCaps(printer->Handle(), PHYSICALWIDTH), 4961); // 210 mm at 600 dpi
    EXPECT_EQ(GetDeviceCaps(printer->Handle(), PHYSICALOFFSETX), 0);  // the whole sheet prints
    printer->SetTitle(u"Invoice 7");
    printer->BeginDoc();
    printer->Canvas()->Rectangle(0, 0, 100, 100);
    printer->NewPage();
    printer->EndDoc();
    std::string pdf = pdfDir.filePath(QStringLiteral("PDF/Invoice 7.pdf")).toStdString();
    EXPECT_EQ(qvtest::PdfPages(pdf), 2);
}

TEST_F(NoScheduler, SchedulerThatNeverAnswersCountsAsNone)
{
    // A socket that takes connections into its backlog and never answers them.
    std::string path = pdfDir.filePath(QStringLiteral("silent.sock")).toStdString();
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    use(path);
    std::vector<PRINTER_INFO_4W> all = EnumPrintersW();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].pPrinterName, u"qvprev PDF");
    close(listener);
}
