// SPDX-License-Identifier: MIT
// Looking into PDFs that tests produce, with poppler's tools (pdfinfo, pdftotext, pdftoppm).
#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace qvtest {

// pdfinfo's whole answer ("Pages: 3", "Page size: 595.2 x 841.92 pts (A4)" ...).
std::string PdfInfo(const std::string& path);
// The page count; -1 when the file is not a readable PDF.
int PdfPages(const std::string& path);
// The first page's size in points, from pdfinfo; empty when it cannot be read.
QSizeF PdfPageSize(const std::string& path);
// The text pdftotext finds.
std::string PdfText(const std::string& path);
// pdffonts's table of the fonts used, with its "emb" column.
std::string PdfFonts(const std::string& path);
// pdfimages's list of the pictures drawn (a row per drawing, after two lines of heading).
std::string PdfImageList(const std::string& path);
// How many pictures the file holds (pdfimages -list); -1 when it cannot be read.
int PdfImageCount(const std::string& path);
// A word pdftotext found and its box, in points from the page's top-left corner.
struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
// The words of page `page` (from 1), in reading order.
std::vector<PdfWord> PdfWords(const std::string& path, int page = 1);
// qpdf's structural check: its whole answer.
std::string PdfCheck(const std::string& path);
// Expects a PDF whose structure qpdf finds sound and whose fonts are all embedded subsets
// with a Unicode map (a test assertion).
void ExpectSoundPdf(const std::string& path);
// Writes the file's pictures into folder with pdfimages and `options` ("-png", "-j"...);
// returns the files written, in order.
std::vector<std::string> ExtractPdfImages(const std::string& path, const std::string& folder,
                                          const std::string& options);
// Page `page` (from 1) rendered in greyscale (or in colour) at `dpi`; a null image when it
// cannot be. With `area`, only that part of the page (pixels at dpi from its top-left corner).
QImage RenderPdfPage(const std::string& path, int page, int dpi, const QRect& area = {}, bool colour = false);

} // namespace qvtest
