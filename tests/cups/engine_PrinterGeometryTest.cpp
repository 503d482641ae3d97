// SPDX-License-Identifier: MIT
// The engine on a real queue of the fixture's scheduler: its geometry comes from the queue's
// paper and margins, and recorded pages printed through the printer object land where they
// were drawn, measured from the paper's corner.
#include "CupsJobs.h"
#include "support/PdfTools.h"

#include "platform/spool/Printers.h"
#include "preview/qvPrev.h"
#include "printer/qvSetPrinter.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace {

TEST(EngineOnCups, GeometryFromTheQueueAndPagesOnThePapersCorner)
{
    TComponent owner(nullptr);
    auto* prev = new TqvPrev(&owner);
    ASSERT_FALSE(prev->NoPrinter());
    auto* settings = new TqvSetPrinter(&owner);
    settings->SetPrinterName(FromAscii(cupstest::kLaserQueue));
    ASSERT_TRUE(settings->SetPaperName(u"A4"));
    prev->LinkSetPrinter(settings);

    const int dpiX = settings->XResolution(), dpiY = settings->YResolution();
    ASSERT_GT(dpiX, 0);
    const auto cut = [](int pixels, int dpi) { return int(std::trunc(pixels * 254.0 / dpi)); };
    const auto up = [](int pixels, int dpi) { return int(std::ceil(pixels * 254.0 / dpi)); };
    EXPECT_EQ(prev->PaperWidth(), cut(settings->PaperWidth(), dpiX));
    EXPECT_EQ(prev->PaperHeight(), cut(settings->PaperHeight(), dpiY));
    EXPECT_EQ(prev->LeftOffset(), up(settings->LeftOffset(), dpiX));
    EXPECT_EQ(prev->TopOffset(), up(settings->TopOffset(), dpiY));
    EXPECT_EQ(prev->RightOffset(),
              prev->PaperWidth() - cut(settings->PaperWidth() - settings->RightOffset(), dpiX));
    EXPECT_EQ(prev->PageWidth(), cut(settings->PageWidth(), dpiX));
    // An A4 sheet with the queue's margins of 12 and 18 points (4.2 and 6.4 mm).
    EXPECT_NEAR(prev->PaperWidth(), 2100, 1);
    EXPECT_NEAR(prev->PaperHeight(), 2970, 1);
    EXPECT_NEAR(prev->LeftOffset(), 43, 1);
    EXPECT_NEAR(prev->TopOffset(), 64, 1);

    // Two pages, each with a black square 10 mm from the paper's left and top edges.
    prev->BeginDoc();
    for (int page = 1; page <= 2; ++page) {
        if (page > 1)
            prev->NewPage();
        prev->Canvas()->Brush().SetColor(clBlack);
        prev->Canvas()->FillRect(Rect(100, 100, 300, 300));
    }
    prev->EndDoc();

    const std::string title = cupstest::UniqueTitle("engine-corner");
    Printer()->SetTitle(FromUtf8(title));
    Printer()->BeginDoc();
    for (int page = 1; page <= prev->PageCount(); ++page) {
        if (page > 1)
            Printer()->NewPage();
        prev->DrawPageOnPrinter(page);
    }
    Printer()->EndDoc();

    std::string why;
    const auto job = cupstest::WaitForJob(cupstest::kLaserQueue, title, &why);
    ASSERT_TRUE(job) << why;
    EXPECT_EQ(qvtest::PdfPages(job->outputPath), 2);
    // At 100 dpi one pixel is 0.254 mm: the square spans pixels 39.4 to 118.1.
    for (int page = 1; page <= 2; ++page) {
        const QImage image = qvtest::RenderPdfPage(job->outputPath, page, 100);
        ASSERT_FALSE(image.isNull());
        EXPECT_LT(qGray(image.pixel(42, 42)), 64) << "page " << page;
        EXPECT_LT(qGray(image.pixel(115, 115)), 64);
        EXPECT_GT(qGray(image.pixel(36, 36)), 192);
        EXPECT_GT(qGray(image.pixel(122, 80)), 192);
    }
}

} // namespace
