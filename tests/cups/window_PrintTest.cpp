// SPDX-License-Identifier: MIT
// The engine prints a continuous document on a CUPS queue of the fixture: the queue's output
// holds the same pages, with what was drawn where it was drawn.
#include "CupsJobs.h"

#include "platform/spool/Printers.h"
#include "preview/qvPrev.h"
#include "printer/qvSetPrinter.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

TEST(WindowCups, AThreePageDocumentLandsInTheQueuesOutput)
{
    TqvPrev prev(nullptr);
    ASSERT_FALSE(prev.NoPrinter());
    prev.qvSetPrinter()->SetPrinterName(FromAscii(cupstest::kLaserQueue));
    ASSERT_TRUE(prev.qvSetPrinter()->SetPaperName(u"A4"));
    const std::string title = cupstest::UniqueTitle("window-three-pages");
    prev.SetTitle(FromUtf8(title));
    prev.BeginDoc();
    for (int p = 1; p <= 3; ++p) {
        if (p > 1)
            prev.NewPage();
        prev.Canvas()->Brush().SetColor(clBlack);
        prev.Canvas()->FillRect(Rect(100, 100, 150, 150));
        prev.Canvas()->TextOut(300, 300, FromAscii("Page " + std::to_string(p)));
    }
    prev.EndDoc();
    std::vector<Integer> printed;
    prev.OnPrint = [&](TObject*, Integer page) { printed.push_back(page); };
    prev.Print();
    EXPECT_EQ(printed, (std::vector<Integer>{1, 2, 3}));

    std::string why;
    const auto job = cupstest::WaitForJob(cupstest::kLaserQueue, title, &why);
    ASSERT_TRUE(job) << why;
    EXPECT_EQ(qvtest::PdfPages(job->outputPath), 3);
    const std::string text = qvtest::PdfText(job->outputPath);
    for (const char* page : {"Page 1", "Page 2", "Page 3"})
        EXPECT_NE(text.find(page), std::string::npos) << page;

    // The square 10 mm from the paper's corner (254 dpi: a pixel is a tenth of a millimetre).
    const QImage first = qvtest::RenderPdfPage(job->outputPath, 1, 254);
    ASSERT_FALSE(first.isNull());
    EXPECT_LT(qGray(first.pixel(125, 125)), 64);
    EXPECT_GT(qGray(first.pixel(90, 125)), 192);
    EXPECT_GT(qGray(first.pixel(160, 125)), 192);
}
