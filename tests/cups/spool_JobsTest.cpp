// SPDX-License-Identifier: MIT
// Jobs through the printer object onto the fixture's scheduler.
#include "CupsJobs.h"

#include "platform/spool/Printers.h"
#include "platform/spool/WinSpool.h"
#include "platform/text/GdiText.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

namespace {

// Selects `queue` with its defaults, lets `change` edit the record and the driver merge it,
// as the printer-settings component does.
void selectWith(const String& queue, void (*change)(DEVMODEW&))
{
    TPrinter* printer = Printer();
    printer->SetPrinter(queue, {}, {}, 0);
    String device, driver, port;
    HGLOBAL mode = 0;
    printer->GetPrinter(device, driver, port, mode);
    auto* record = static_cast<BYTE*>(GlobalLock(mode));
    std::span<BYTE> bytes(record, GlobalSize(mode));
    change(*reinterpret_cast<DEVMODEW*>(record));
    HANDLE h = nullptr;
    ASSERT_EQ(OpenPrinterW(device, &h), TRUE_);
    EXPECT_EQ(DocumentPropertiesW(nullptr, h, device, bytes, bytes, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
    ClosePrinter(h);
    GlobalUnlock(mode);
    printer->SetPrinter(device, driver, port, mode);
}

void writeLine(HDC dc, int y, const std::u16string& text)
{
    LOGFONTW lf;
    lf.lfHeight = -100; // 1/6 inch at 600 dpi
    SetFaceName(lf, u"Liberation Sans");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    TextOutW(dc, 200, y, text.data(), int(text.size()));
    SelectObject(dc, old);
    DeleteObject(font);
}

} // namespace

TEST(CupsJobs, JobCarriesTheRecordsOptionsAndItsPagesAndText)
{
    selectWith(u"qvprev-laser", [](DEVMODEW& r) {
        r.dmPaperSize = DMPAPER_A5;
        r.dmDefaultSource = DMBIN_MANUAL;
        r.dmDuplex = DMDUP_VERTICAL;
        r.dmCopies = 2;
        r.dmCollate = DMCOLLATE_TRUE;
        r.dmColor = DMCOLOR_MONOCHROME;
        r.dmPrintQuality = 300;
        r.dmYResolution = 300;
    });
    TPrinter* printer = Printer();
    EXPECT_EQ(GetDeviceCaps(printer->Handle(), LOGPIXELSX), 300);
    const std::string title = cupstest::UniqueTitle("spool job");
    printer->SetTitle(FromUtf8(title));
    printer->BeginDoc();
    writeLine(printer->Handle(), 100, u"First page of the spool test");
    printer->NewPage();
    writeLine(printer->Handle(), 100, u"Second page of the spool test");
    printer->EndDoc();

    std::string why;
    std::optional<cupstest::FinishedJob> job = cupstest::WaitForJob(cupstest::kLaserQueue, title, &why);
    ASSERT_TRUE(job) << why;
    const auto& a = job->attributes;
    EXPECT_EQ(a.at("media"), "iso_a5_148x210mm");
    EXPECT_EQ(a.at("media-source"), "manual");
    EXPECT_EQ(a.at("sides"), "two-sided-long-edge");
    EXPECT_EQ(a.at("copies"), "2");
    EXPECT_EQ(a.at("multiple-document-handling"), "separate-documents-collated-copies");
    EXPECT_EQ(a.at("orientation-requested"), "portrait");
    EXPECT_EQ(a.at("print-color-mode"), "monochrome");
    EXPECT_EQ(a.at("printer-resolution"), "300dpi");
    EXPECT_EQ(a.at("document-format"), "application/pdf");
    // The queue's own options, as its filters got them.
    EXPECT_NE(job->filterOptions.find("PageSize=A5"), std::string::npos) << job->filterOptions;
    EXPECT_NE(job->filterOptions.find("InputSlot=Manual"), std::string::npos) << job->filterOptions;
    EXPECT_NE(job->filterOptions.find("Duplex=DuplexNoTumble"), std::string::npos) << job->filterOptions;

    EXPECT_EQ(qvtest::PdfPages(job->outputPath), 2);
    QSizeF size = qvtest::PdfPageSize(job->outputPath);
    EXPECT_NEAR(size.width(), 148 * 72 / 25.4, 1.0);
    EXPECT_NEAR(size.height(), 210 * 72 / 25.4, 1.0);
    std::string text = qvtest::PdfText(job->outputPath);
    EXPECT_NE(text.find("First page of the spool test"), std::string::npos) << text;
    EXPECT_NE(text.find("Second page of the spool test"), std::string::npos) << text;
}

TEST(CupsJobs, LandscapeJobOnTheGenericPdfQueue)
{
    selectWith(u"qvprev-pdf", [](DEVMODEW& r) {
        r.dmPaperSize = DMPAPER_A4;
        r.dmOrientation = DMORIENT_LANDSCAPE;
    });
    TPrinter* printer = Printer();
    EXPECT_GT(printer->PageWidth(), printer->PageHeight());
    const std::string title = cupstest::UniqueTitle("landscape job");
    printer->SetTitle(FromUtf8(title));
    printer->BeginDoc();
    writeLine(printer->Handle(), 300, u"Across the long edge");
    printer->EndDoc();
    std::string why;
    std::optional<cupstest::FinishedJob> job = cupstest::WaitForJob(cupstest::kPdfQueue, title, &why);
    ASSERT_TRUE(job) << why;
    EXPECT_EQ(job->attributes.at("media"), "iso_a4_210x297mm");
    EXPECT_EQ(job->attributes.at("orientation-requested"), "landscape");
    EXPECT_EQ(qvtest::PdfPages(job->outputPath), 1);
    EXPECT_NE(qvtest::PdfText(job->outputPath).find("Across the long edge"), std::string::npos);
}

TEST(CupsJobs, JobTheSchedulerRefusesRaisesFromEndDoc)
{
    TPrinter* printer = Printer();
    printer->SetPrinter(u"qvprev-closed", {}, {}, 0);
    printer->SetTitle(u"refused");
    printer->BeginDoc();
    writeLine(printer->Handle(), 100, u"never printed");
    try {
        printer->EndDoc();
        FAIL() << "EndDoc took a job the queue rejects";
    } catch (const EPrinter& e) {
        EXPECT_NE(ToUtf8(e.Message()).find("The CUPS scheduler did not take the document"), std::string::npos)
            << ToUtf8(e.Message());
    }
    EXPECT_FALSE(printer->Printing());
}

// A job the scheduler takes but its device cannot print is not left for later without a word.
TEST(CupsJobs, JobTheQueueCannotPrintRaisesFromEndDoc)
{
    TPrinter* printer = Printer();
    printer->SetPrinter(u"qvprev-broken", {}, {}, 0);
    printer->SetTitle(u"not printable");
    printer->BeginDoc();
    writeLine(printer->Handle(), 100, u"never printed");
    try {
        printer->EndDoc();
        FAIL() << "EndDoc said nothing of a job its queue could not print";
    } catch (const EPrinter& e) {
        EXPECT_NE(ToUtf8(e.Message()).find("The printer's queue could not print the document"),
                  std::string::npos)
            << ToUtf8(e.Message());
    }
    EXPECT_FALSE(printer->Printing());
}
