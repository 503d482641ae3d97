// SPDX-License-Identifier: MIT
// A page printed through the scheduler to a queue whose own filters rasterise it: the pixels
// the printer gets match the preview's raster of the page at the queue's resolution.
#include "CupsJobs.h"

#include "platform/graphics/GraphicsQt_p.h"
#include "preview/qvPrev.h"
#include "printer/qvSetPrinter.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// The first page of a CUPS raster file of 8-bit grey; null when the file holds none.
QImage FirstRasterPage(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return {};
    QImage image;
    if (cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_READ)) {
        cups_page_header2_t header;
        if (cupsRasterReadHeader2(raster, &header) && header.cupsColorSpace == CUPS_CSPACE_W &&
            header.cupsBitsPerPixel == 8 && header.cupsBytesPerLine >= header.cupsWidth &&
            header.cupsWidth > 0 && header.cupsHeight > 0) {
            image = QImage(int(header.cupsWidth), int(header.cupsHeight), QImage::Format_Grayscale8);
            std::vector<unsigned char> line(header.cupsBytesPerLine);
            for (int y = 0; y < image.height(); ++y) {
                if (cupsRasterReadPixels(raster, line.data(), header.cupsBytesPerLine) !=
                    header.cupsBytesPerLine) {
                    image = QImage();
                    break;
                }
                std::memcpy(image.scanLine(y), line.data(), header.cupsWidth);
            }
        }
        cupsRasterClose(raster);
    }
    close(fd);
    return image;
}

// Pixels of `a` whose grey lies outside the greys of `b` within one pixel around (with a
// little room): ink that antialiasing alone cannot explain; both ways.
int Mismatch(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    const auto unmatched = [](const QImage& p, const QImage& q) {
        int n = 0;
        for (int y = 1; y + 1 < p.height(); ++y) {
            for (int x = 1; x + 1 < p.width(); ++x) {
                const int g = qGray(p.pixel(x, y));
                int low = 255, high = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int v = qGray(q.pixel(x + dx, y + dy));
                        low = std::min(low, v);
                        high = std::max(high, v);
                    }
                }
                n += g < low - 48 || g > high + 48;
            }
        }
        return n;
    };
    return unmatched(a, b) + unmatched(b, a);
}

TEST(EngineOnCups, ARasterisedPageMatchesThePreview)
{
    TComponent owner(nullptr);
    auto* prev = new TqvPrev(&owner);
    auto* settings = new TqvSetPrinter(&owner);
    settings->SetPrinterName(FromAscii(cupstest::kRasterQueue));
    ASSERT_TRUE(settings->SetPaperName(u"A4"));
    prev->LinkSetPrinter(settings);
    const std::string title = cupstest::UniqueTitle("engine-raster");
    prev->SetTitle(FromUtf8(title));

    prev->BeginDoc();
    prev->PenWidth(3);
    prev->BrushStyle(bsSolid);
    prev->BrushColor(clSilver);
    prev->Rectangle(100, 600, 100, 400);
    prev->BrushStyle(bsDiagCross);
    prev->BrushColor(clBlack);
    prev->Rectangle(700, 1100, 100, 400);
    prev->PenWidth(8);
    prev->Line(100, 1100, 500, 700);
    prev->PenWidth(0);
    prev->BrushStyle(bsSolid);
    prev->BrushColor(clGray);
    prev->Ellipse(400, 900, 300, 150);
    prev->FontName(u"IPAGothic");
    prev->FontHeight(-100);
    prev->TextOut(100, 1000, u"請求書 No.12");
    prev->EndDoc();
    prev->Print();

    std::string why;
    const auto job = cupstest::WaitForJob(cupstest::kRasterQueue, title, &why);
    ASSERT_TRUE(job) << why;
    const QImage printed = FirstRasterPage(job->outputPath);
    ASSERT_FALSE(printed.isNull()) << job->outputPath;
    // A4 at 300 dpi, without margins: the page image fills the sheet.
    ASSERT_NEAR(printed.width(), 2480, 1);
    ASSERT_NEAR(printed.height(), 3508, 1);
    const QRect area(0, 0, 1200 * 300 / 254, 1200 * 300 / 254);
    const QImage shown = platform::RenderMetafile(*prev->GetMetaImage(1), printed.size())
                             .copy(area)
                             .convertToFormat(QImage::Format_Grayscale8);
    EXPECT_LT(Mismatch(printed.copy(area), shown), 100)
        << "pixels the printer gets that the preview does not show";
}

} // namespace
