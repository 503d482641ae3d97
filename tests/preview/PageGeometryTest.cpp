// SPDX-License-Identifier: MIT
// The engine's paper geometry on virtual printers, the page canvas mapping and the paper
// painted under preview pages.
#include "EnginePrinters.h"

#include "preview/qvPrev.h"
#include "printer/qvSetPrinter.h"

#include <gtest/gtest.h>

#include "platform/spool/Printers.h"
#include "support/PdfTools.h"

#include <QImage>

#include <array>
#include <filesystem>

using namespace enginetest;

namespace {

std::array<Integer, 8> Geometry(const TqvPrev& p)
{
    return {p.PaperWidth(),  p.PaperHeight(),  p.LeftOffset(), p.TopOffset(),
            p.RightOffset(), p.BottomOffset(), p.PageWidth(),  p.PageHeight()};
}

TEST(PageGeometry, WorkedExampleOnA600DpiPrinter)
{
    PrinterFile printers(ProofPrinters());
    TqvPrev prev(nullptr);
    EXPECT_EQ(Geometry(prev), (std::array{2099, 2970, 51, 39, 2040, 2917, 1989, 2878}));
    EXPECT_DOUBLE_EQ(prev.PaperRatio(), 2970.0 / 2099.0);
    prev.SetInversePrint(true);
    EXPECT_EQ(Geometry(prev), (std::array{2099, 2970, 60, 54, 2049, 2932, 1989, 2878}));
}

TEST(PageGeometry, OnePixelStripsRoundTheLeadingEdgesUp)
{
    PrinterFile printers(ProofPrinters());
    TqvPrev prev(nullptr);
    ASSERT_TRUE(prev.qvSetPrinter()->SetPaperNumber(1));
    prev.LinkSetPrinter(nullptr);
    EXPECT_EQ(prev.LeftOffset(), 1);
    EXPECT_EQ(prev.TopOffset(), 1);
    EXPECT_EQ(prev.RightOffset(), prev.PaperWidth());
    EXPECT_EQ(prev.BottomOffset(), prev.PaperHeight());
}

TEST(PageGeometry, DesignedPaperTakesEffectInStaticModeOnly)
{
    PrinterFile printers(ProofPrinters());
    TqvPrev prev(nullptr);
    prev.DesignedPaperSize(2000, 2800);
    prev.BeginDoc();
    prev.EndDoc();
    EXPECT_EQ(prev.PaperWidth(), 2099); // continuous: ignored

    prev.SetProcName([] {});
    EXPECT_EQ(prev.PaperWidth(), 2099); // computed before the mode changed
    prev.GetMetaImage(1);               // static pages recompute the geometry first
    // Strips keep their physical widths: right 140 and bottom 126 pixels.
    EXPECT_EQ(Geometry(prev),
              (std::array{2000, 2800, 51, 39, 2000 - 59, 2800 - 53, 2000 - 59 - 51, 2800 - 53 - 39}));

    ASSERT_TRUE(prev.qvSetPrinter()->SetOrientation(poLandscape));
    prev.GetMetaImage(1);
    EXPECT_EQ(prev.PaperWidth(), 2800);
    EXPECT_EQ(prev.PaperHeight(), 2000);
}

// A page image rendered onto a raster of one pixel per millimetre (ten paper units).
class Raster {
public:
    Raster(TMetafile* image, Integer widthMm, Integer heightMm)
    {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, widthMm, heightMm);
        old_ = SelectObject(dc_, bitmap_);
        const RECT all{0, 0, widthMm, heightMm};
        FillRect(dc_, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
        PlayEnhMetaFile(dc_, image->Handle(), &all);
    }
    ~Raster()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

TEST(PageGeometry, PreviewPagesShowThePaperAndTheTractorDecoration)
{
    PrinterFile printers(ProofPrinters());
    TqvPrev prev(nullptr);
    prev.SetPaperColor(RGB(210, 255, 255));
    prev.BeginDoc();
    prev.EndDoc();
    const COLORREF paper = RGB(210, 255, 255);
    {
        Raster page(prev.GetMetaImage(1), 210, 297);
        EXPECT_EQ(page.At(6, 6), paper);
        EXPECT_EQ(page.At(100, 150), paper);
    }
    // A bin named in half-width katakana is compared in its full-width form.
    ASSERT_TRUE(prev.qvSetPrinter()->SetBinName(u"ﾄﾗｸﾀ ﾌｨｰﾀﾞ"));
    Raster page(prev.GetMetaImage(1), 210, 297);
    const COLORREF hole = ColorToRGB(clBtnFace);
    EXPECT_EQ(page.At(6, 6), hole);       // first hole, left: (40, 40)-(80, 80)
    EXPECT_EQ(page.At(203, 6), hole);     // first hole, right
    EXPECT_EQ(page.At(6, 6 + 127), hole); // a hundred holes further down
    EXPECT_EQ(page.At(6, 12), paper);     // between the holes
    EXPECT_EQ(page.At(100, 150), paper);
}

TEST(PageGeometry, PageUnitIsATenthOfAMillimetreAndClipsToThePrintableArea)
{
    PrinterFile printers(ProofPrinters());
    TqvPrev prev(nullptr);
    prev.SetPaperColor(clWhite);
    for (bool clip : {true, false}) {
        prev.SetViewClip(clip);
        prev.BeginDoc();
        prev.Canvas()->Brush().SetColor(clRed);
        prev.Canvas()->FillRect(Rect(0, 0, 200, 200)); // over the corner strip
        prev.Canvas()->FillRect(Rect(1000, 1000, 1100, 1100));
        prev.EndDoc();
        Raster page(prev.GetMetaImage(1), 210, 297);
        EXPECT_EQ(page.At(105, 105), COLORREF(RGB(255, 0, 0)));
        EXPECT_EQ(page.At(111, 105), COLORREF(RGB(255, 255, 255)));
        EXPECT_EQ(page.At(1, 1), clip ? COLORREF(RGB(255, 255, 255)) : COLORREF(RGB(255, 0, 0)));
        EXPECT_EQ(page.At(10, 10), COLORREF(RGB(255, 0, 0)));
    }
}

TEST(PageGeometry, NoPrintDrawingShowsInThePreviewOnly)
{
    TqvPrev prev(nullptr);
    std::vector<Integer> pages;
    prev.OnNoPrintDraw = [&](TObject* sender, Integer page) {
        EXPECT_EQ(sender, &prev);
        pages.push_back(page);
        prev.Canvas()->Brush().SetColor(clBlue);
        prev.Canvas()->FillRect(Rect(500, 500, 600, 600));
    };
    prev.BeginDoc();
    prev.NewPage();
    prev.EndDoc();
    EXPECT_TRUE(pages.empty()); // recorded pages never hold the paper
    prev.SetPageNumber(2);
    Raster page(prev.GetMetaImage(1), 210, 297);
    EXPECT_EQ(pages, (std::vector<Integer>{2})); // the engine's PageNumber
    EXPECT_EQ(page.At(55, 55), COLORREF(RGB(0, 0, 255)));
}

// The one PDF a job left in `folder`.
std::string OnlyPdfIn(const std::string& folder)
{
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".pdf")
            found = entry.path().string();
    return found;
}

TEST(PageGeometry, PrintedPagesStartAtThePapersCornerOrTurnWithInversePrint)
{
    for (bool inverse : {false, true}) {
        PrinterFile printers(ProofPrinters());
        TqvPrev prev(nullptr);
        prev.SetInversePrint(inverse);
        prev.BeginDoc();
        prev.Canvas()->Brush().SetColor(clBlack);
        prev.Canvas()->FillRect(Rect(100, 100, 300, 300)); // 10 to 30 mm from the corner
        prev.EndDoc();
        Printer()->BeginDoc();
        prev.DrawPageOnPrinter(1);
        Printer()->EndDoc();
        const std::string pdf = OnlyPdfIn(printers.OutputFolder());
        ASSERT_FALSE(pdf.empty());
        const QImage page = qvtest::RenderPdfPage(pdf, 1, 100); // 0.254 mm a pixel
        ASSERT_FALSE(page.isNull());
        const int w = page.width(), h = page.height();
        // The square's middle, 20 mm from the top-left corner, or from the bottom-right one.
        const int x = inverse ? w - 79 : 79, y = inverse ? h - 79 : 79;
        EXPECT_LT(qGray(page.pixel(x, y)), 64) << (inverse ? "inverse" : "normal");
        EXPECT_GT(qGray(page.pixel(w - 1 - x, h - 1 - y)), 192);
        EXPECT_GT(qGray(page.pixel(inverse ? w - 30 : 30, y)), 192); // 7.6 mm: outside
    }
}

} // namespace
