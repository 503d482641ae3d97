// SPDX-License-Identifier: MIT
// The postcard of the examples printed on the built-in PDF printer: an A6 page whose
// address columns read in order, and which looks as the preview shows it.
#include "EnginePrinters.h"

#include "../../examples/Postcard.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

using namespace enginetest;

namespace {

std::string WithoutSpaces(std::string s)
{
    std::erase_if(s, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    return s;
}

bool Ink(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 160;
}

TEST(Postcard, PrintedAsThePreviewShowsItWithItsColumnsInReadingOrder)
{
    BuiltInPdfPrinter printer;
    TqvPrev prev(nullptr);
    StartPostcard(prev);
    // A6 in whole printer pixels at 600 dpi, in paper units.
    EXPECT_NEAR(prev.ViewWidth(), 1050, 1);
    EXPECT_NEAR(prev.ViewHeight(), 1480, 1);
    TMetafile* image = prev.GetMetaImage(1);
    ASSERT_NE(image, nullptr);
    const QImage shown = platform::RenderMetafile(*image, QSize(prev.ViewWidth(), prev.ViewHeight()));
    prev.Print();
    const std::string pdf = printer.OutputFolder() + "/Postcard.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));

    qvtest::ExpectSoundPdf(pdf);
    // The card with the subsets of its two faces: columns as vertical text, not outlines.
    EXPECT_LE(std::filesystem::file_size(pdf), 20000u);
    const QSizeF size = qvtest::PdfPageSize(pdf);
    EXPECT_NEAR(size.width(), 105 * 72 / 25.4, 1);
    EXPECT_NEAR(size.height(), 148 * 72 / 25.4, 1);
    const std::string text = WithoutSpaces(qvtest::PdfText(pdf));
    for (const char* column : {"東京都千代田区丸の内一丁目二番三号", "丸の内センタービル（本館）四階",
                               "大阪府大阪市北区梅田三ー一ー一"})
        EXPECT_NE(text.find(column), std::string::npos) << column << " in " << text;
    for (const char* digit : {"1", "0", "5"})
        EXPECT_NE(text.find(digit), std::string::npos) << digit;

    // One pixel per paper unit on both: every inked pixel of either has ink of the other
    // within 2 pixels (glyph edges fall on other pixels in the two renderers).
    const QImage printed = qvtest::RenderPdfPage(pdf, 1, 254);
    // (The PDF's page box is in whole points: a few pixels larger.)
    ASSERT_LE(
        (QPoint(printed.width(), printed.height()) - QPoint(shown.width(), shown.height())).manhattanLength(),
        6)
        << printed.width() << "x" << printed.height() << " " << shown.width() << "x" << shown.height();
    const QSize common = printed.size().boundedTo(shown.size());
    auto near = [&](const QImage& image, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (QRect(QPoint(0, 0), common).contains(x + dx, y + dy) && Ink(image, x + dx, y + dy))
                    return true;
        return false;
    };
    int inked = 0, unmatched = 0;
    for (int y = 0; y < common.height(); ++y) {
        for (int x = 0; x < common.width(); ++x) {
            const bool a = Ink(shown, x, y);
            const bool b = Ink(printed, x, y);
            inked += a || b;
            unmatched += (a && !near(printed, x, y)) || (b && !near(shown, x, y));
        }
    }
    ASSERT_GT(inked, 10000);
    EXPECT_LT(double(unmatched) / inked, 0.01) << unmatched << " of " << inked;
}

} // namespace
