// SPDX-License-Identifier: MIT
#include "platform/graphics/Graphics.h"
#include "platform/spool/Printers.h"
#include "platform/spool/WinSpool.h"
#include "support/NoInodesLeft.h"
#include "support/PdfTools.h"
#include "support/VirtualPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> pdfsIn(const std::string& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

TEST(PrintJob, ThreePagesDrawnAtThePrintableOrigin)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
    TPrinter* printer = Printer();
    printer->SetPrinter(u"Office Laser", {}, {}, 0);
    printer->SetTitle(u"Three pages");
    printer->BeginDoc();
    EXPECT_TRUE(printer->Printing());
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(printer->PageNumber(), page);
        TCanvas* canvas = printer->Canvas();
        canvas->Brush().SetColor(clBlack);
        // A square of 600 device pixels (1 inch) at the device origin, and one that reaches
        // into the unprintable strips, where the page is clipped.
        canvas->Rectangle(0, 0, 600, 600);
        canvas->Rectangle(-120, 3000, 600 * page, 3600);
        if (page < 3)
            printer->NewPage();
    }
    printer->EndDoc();
    EXPECT_FALSE(printer->Printing());
    EXPECT_EQ(printer->PageNumber(), 0);

    std::vector<fs::path> files = pdfsIn(printers.OutputFolder());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "Three pages.pdf");
    const std::string pdf = files[0].string();
    EXPECT_EQ(qvtest::PdfPages(pdf), 3);
    // The page is the physical paper: 4960 x 7016 pixels at 600 dpi in points.
    QSizeF size = qvtest::PdfPageSize(pdf);
    EXPECT_NEAR(size.width(), 4960 * 72 / 600.0, 0.5);
    EXPECT_NEAR(size.height(), 7016 * 72 / 600.0, 0.5);

    // At 60 dpi a device pixel is a tenth of a pixel: the printable area starts at (12, 9).
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        QImage image = qvtest::RenderPdfPage(pdf, page, 60);
        ASSERT_EQ(image.size(), QSize(496, 702));
        EXPECT_TRUE(dark(image, 13, 10)); // inside the square at the printable origin
        EXPECT_TRUE(dark(image, 70, 67));
        EXPECT_FALSE(dark(image, 11, 10)); // left of it: unprintable strip
        EXPECT_FALSE(dark(image, 13, 8));  // above it
        EXPECT_FALSE(dark(image, 74, 10)); // right of the square
        EXPECT_FALSE(dark(image, 6, 340)); // the wide bar is cut at the printable area's edge
        EXPECT_TRUE(dark(image, 13, 340));
        EXPECT_EQ(dark(image, 12 + 60 * page - 2, 340), true);
        EXPECT_FALSE(dark(image, 12 + 60 * page + 2, 340));
    }
}

TEST(PrintJob, LandscapePagesAreLandscapePaper)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
    TPrinter* printer = Printer();
    printer->SetPrinter(u"Office Laser", {}, {}, 0);
    String device, driver, port;
    HGLOBAL mode = 0;
    printer->GetPrinter(device, driver, port, mode);
    static_cast<DEVMODEW*>(GlobalLock(mode))->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(mode);
    printer->SetTitle(u"Wide");
    printer->BeginDoc();
    printer->Canvas()->Brush().SetColor(clBlack);
    printer->Canvas()->Rectangle(0, 0, 600, 600);
    printer->EndDoc();
    const std::string pdf = printers.OutputFolder() + "/Wide.pdf";
    QSizeF size = qvtest::PdfPageSize(pdf);
    EXPECT_NEAR(size.width(), 7016 * 72 / 600.0, 0.5);
    EXPECT_NEAR(size.height(), 4960 * 72 / 600.0, 0.5);
    QImage image = qvtest::RenderPdfPage(pdf, 1, 60);
    ASSERT_EQ(image.size(), QSize(702, 496));
    EXPECT_TRUE(dark(image, 10, 15)); // printable origin at (90, 140) device pixels
    EXPECT_FALSE(dark(image, 8, 15));
    EXPECT_FALSE(dark(image, 10, 13));
}

TEST(PrintJob, JobStatesAndFileNames)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
    TPrinter* printer = Printer();
    EXPECT_THROW(printer->NewPage(), EPrinter);
    EXPECT_THROW(printer->EndDoc(), EPrinter);
    printer->SetTitle(u"a/b: report");
    printer->BeginDoc();
    EXPECT_THROW(printer->BeginDoc(), EPrinter);
    EXPECT_THROW(printer->SetPrinterIndex(0), EPrinter);
    EXPECT_THROW(printer->SetPrinter(u"Office Laser", {}, {}, 0), EPrinter);
    printer->Abort();
    EXPECT_TRUE(printer->Aborted());
    EXPECT_FALSE(printer->Printing());
    EXPECT_TRUE(pdfsIn(printers.OutputFolder()).empty());

    for (int i = 0; i < 2; ++i) {
        printer->BeginDoc();
        EXPECT_FALSE(printer->Aborted());
        printer->EndDoc();
    }
    std::vector<fs::path> files = pdfsIn(printers.OutputFolder());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), "a_b: report (2).pdf");
    EXPECT_EQ(files[1].filename(), "a_b: report.pdf");
}

TEST(PrintJob, RefusedDocumentRaisesFromEndDocAndClearsTheJob)
{
    // Output into a path under a plain file: the folder cannot be made.
    std::string json = qvtest::kOfficeLaserJson;
    json.replace(json.find("\"@OUT@\""), 7, "\"@OUT@/blocker/inner\"");
    qvtest::ScopedVirtualPrinters printers(json);
    std::ofstream(printers.OutputFolder() + "/blocker") << "x";
    TPrinter* printer = Printer();
    printer->BeginDoc();
    EXPECT_THROW(printer->EndDoc(), EPrinter);
    EXPECT_FALSE(printer->Printing());
    printer->BeginDoc(); // a new job can start
    printer->Abort();
}

TEST(PrintJob, AFullDiskIsReportedWithItsReason)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
    TPrinter* printer = Printer();
    printer->SetTitle(u"full");
    printer->BeginDoc();
    try {
        qvtest::NoInodesLeft full;
        printer->EndDoc();
        ADD_FAILURE() << "stored on a full disk";
    } catch (const EPrinter& e) {
        const std::string message = ToUtf8(e.Message());
        EXPECT_NE(message.find(printers.OutputFolder()), std::string::npos) << message;
        EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    }
    EXPECT_FALSE(printer->Printing());
    EXPECT_TRUE(pdfsIn(printers.OutputFolder()).empty());
}

TEST(PrintJob, UnequalResolutionsKeepShapesTrue)
{
    qvtest::ScopedVirtualPrinters printers(
        R"({"printers": [{"name": "Draft", "xResolution": 600, "yResolution": 1200,
        "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 14032}], "output": "@OUT@"}]})");
    TPrinter* printer = Printer();
    printer->SetTitle(u"square");
    printer->BeginDoc();
    printer->Canvas()->Brush().SetColor(clBlack);
    printer->Canvas()->Rectangle(600, 1200, 1200, 2400); // one inch square, one inch in
    printer->EndDoc();
    QImage image = qvtest::RenderPdfPage(printers.OutputFolder() + "/square.pdf", 1, 60);
    ASSERT_EQ(image.size(), QSize(496, 702));
    EXPECT_TRUE(dark(image, 62, 62));
    EXPECT_TRUE(dark(image, 117, 117));
    EXPECT_FALSE(dark(image, 58, 90));
    EXPECT_FALSE(dark(image, 90, 58));
    EXPECT_FALSE(dark(image, 122, 90));
    EXPECT_FALSE(dark(image, 90, 122));
}
