// SPDX-License-Identifier: MIT
// A page drawn with the engine's calls and printed on the built-in PDF printer: lines and
// boxes stay paths, the text stays text where it was drawn, in embedded faces.
#include "EnginePrinters.h"

#include "platform/text/GdiText.h"
#include "preview/qvPrev.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <sstream>

using namespace enginetest;

namespace {

constexpr double kPointsPerUnit = 72.0 / 254.0;

const qvtest::PdfWord* FindWord(const std::vector<qvtest::PdfWord>& words, const std::string& text)
{
    for (const auto& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

bool Dark(const QImage& page, int x, int y)
{
    return qGray(page.pixel(x, y)) < 128;
}

bool AnyDark(const QImage& page, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Dark(page, x, y))
                return true;
    return false;
}

TEST(DrawnPdf, LinesAndBoxesArePathsAndTextIsExtractableInEmbeddedFaces)
{
    BuiltInPdfPrinter printer;
    TqvPrev prev(nullptr);
    prev.SetTitle(u"drawn-page");
    Integer amountWidth = 0, fWidth = 0, fileWidth = 0, ascent = 0;
    prev.BeginDoc();
    ASSERT_EQ(prev.PaperWidth(), 2100);
    prev.FontName(u"IPAMincho");
    prev.FontSize(20);
    prev.TextOutCT(1050, 200, u"御見積書");
    prev.FontName(u"IPAGothic");
    prev.FontSize(10.5);
    amountWidth = prev.Canvas()->TextWidth(u"¥123,456");
    prev.TextRectRC(1200, 1800, 400, 480, u"¥123,456");
    prev.RectLine(1200, 1800, 400, 480);
    prev.PenWidth(0);
    prev.Line(200, 1900, 600, 600);
    prev.PenWidth(5);
    prev.Rectangle(200, 1900, 700, 900);
    prev.FontSize(14);
    fWidth = prev.Canvas()->TextWidth(u"F");
    fileWidth = prev.Canvas()->TextWidth(u"File");
    TEXTMETRICW tm{};
    GetTextMetricsW(prev.Canvas()->Handle(), &tm);
    ascent = tm.tmAscent;
    prev.TextRectLT(200, 1000, 1000, 1100, u"&File");
    prev.EndDoc();
    prev.Print();

    const std::string pdf = printer.OutputFolder() + "/drawn-page.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(qvtest::PdfImageCount(pdf), 0); // nothing became a picture

    // Every face embedded.
    const std::string fonts = qvtest::PdfFonts(pdf);
    EXPECT_NE(fonts.find("IPAMincho"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("IPAGothic"), std::string::npos) << fonts;
    std::istringstream table(fonts);
    std::string line;
    int faces = 0;
    for (int row = 0; std::getline(table, line); ++row) {
        if (row < 2 || line.empty())
            continue; // the heading
        ++faces;
        std::istringstream columns(line.substr(line.find(' ')));
        std::string column;
        std::vector<std::string> cells;
        while (columns >> column)
            cells.push_back(column);
        // name type encoding emb sub uni object ID: "emb" is the fifth from the end.
        ASSERT_GE(cells.size(), 6u) << line;
        EXPECT_EQ(cells[cells.size() - 5], "yes") << line;
    }
    EXPECT_GE(faces, 2);

    // The words where they were drawn (within a millimetre across, two down: the word box
    // is the cell of the glyphs).
    const auto words = qvtest::PdfWords(pdf);
    const qvtest::PdfWord* title = FindWord(words, "御見積書");
    ASSERT_NE(title, nullptr) << qvtest::PdfText(pdf);
    EXPECT_NEAR((title->xMin + title->xMax) / 2, 1050 * kPointsPerUnit, 10 * kPointsPerUnit);
    EXPECT_NEAR(title->yMin, 200 * kPointsPerUnit, 20 * kPointsPerUnit);
    const qvtest::PdfWord* amount = FindWord(words, "¥123,456");
    ASSERT_NE(amount, nullptr) << qvtest::PdfText(pdf);
    EXPECT_NEAR(amount->xMax, 1800 * kPointsPerUnit, 10 * kPointsPerUnit);
    EXPECT_NEAR(amount->xMin, (1800 - amountWidth) * kPointsPerUnit, 10 * kPointsPerUnit);
    EXPECT_NE(FindWord(words, "File"), nullptr);

    // At 254 dpi a pixel is a paper unit: the hairline, the wide frame and the underline.
    const QImage page = qvtest::RenderPdfPage(pdf, 1, 254);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(AnyDark(page, QRect(1000, 599, 1, 3)));
    EXPECT_FALSE(AnyDark(page, QRect(1000, 590, 1, 5)));
    EXPECT_TRUE(AnyDark(page, QRect(1000, 699, 1, 3)));    // the frame's top, 5 units wide
    EXPECT_FALSE(AnyDark(page, QRect(1000, 710, 1, 180))); // not filled: the brush is clear
    EXPECT_TRUE(AnyDark(page, QRect(1200, 440, 1, 1)));    // the amount's box
    const int baseline = 1000 + ascent;
    EXPECT_TRUE(AnyDark(page, QRect(202, baseline + 1, fWidth - 4, 8))); // under the F...
    EXPECT_FALSE(AnyDark(page, QRect(200 + fWidth + 2, baseline + 1, fileWidth - fWidth - 4, 8))); // ...only
}

} // namespace
