// SPDX-License-Identifier: MIT
// Continuous and static documents: the counters, the page list, the modes and the page
// canvas.
#include "EnginePrinters.h"

#include "platform/spool/Printers.h"
#include "platform/text/GdiText.h"
#include "platform/ui/Screen.h"
#include "preview/qvPrev.h"
#include "printer/qvSetPrinter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <new>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using namespace enginetest;

namespace {

struct Counters {
    Integer pageNumber, pageCount, printFrom, printTo;
    friend bool operator==(const Counters&, const Counters&) = default;
};

Counters CountersOf(const TqvPrev& prev)
{
    return {prev.PageNumber(), prev.PageCount(), prev.PrintFromPage(), prev.PrintToPage()};
}

void PrintTo(const Counters& c, std::ostream* os)
{
    *os << "{page " << c.pageNumber << ", count " << c.pageCount << ", from " << c.printFrom << ", to "
        << c.printTo << "}";
}

TEST(DocumentRecording, CountersAfterEveryStepOfAContinuousDocument)
{
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    EXPECT_EQ(CountersOf(prev), (Counters{1, 1, 1, 0}));
    EXPECT_EQ(prev.DrawType(), dtCont);
    ASSERT_NE(prev.Canvas(), nullptr);
    prev.NewPage();
    EXPECT_EQ(CountersOf(prev), (Counters{2, 1, 1, 0}));
    prev.NewPage();
    EXPECT_EQ(CountersOf(prev), (Counters{3, 1, 1, 0}));
    prev.NewPage();
    EXPECT_EQ(CountersOf(prev), (Counters{4, 1, 1, 0}));
    prev.EndDoc();
    EXPECT_EQ(CountersOf(prev), (Counters{1, 4, 1, 4}));
    EXPECT_EQ(prev.Canvas(), nullptr);
    // NewPage after EndDoc has no page to finish.
    prev.NewPage();
    EXPECT_EQ(CountersOf(prev), (Counters{1, 4, 1, 4}));
    // EndDoc again leaves a one-page document holding the last page.
    prev.EndDoc();
    EXPECT_EQ(CountersOf(prev), (Counters{1, 1, 1, 1}));
    EXPECT_NE(prev.GetMetaImage(1), nullptr);
}

TEST(DocumentRecording, AnEmptyDocumentHasOneBlankPage)
{
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    prev.EndDoc();
    EXPECT_EQ(CountersOf(prev), (Counters{1, 1, 1, 1}));
    // No printer and no paper record: the page is an A4 sheet rather than nothing.
    EXPECT_EQ(prev.ViewWidth(), 2100);
    EXPECT_EQ(prev.ViewHeight(), 2970);
    TMetafile* page = prev.GetMetaImage(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->MMWidth(), 21000);
    EXPECT_EQ(page->MMHeight(), 29700);
}

TEST(DocumentRecording, BeforeAnyDocumentThereIsNoImage)
{
    TqvPrev prev(nullptr);
    EXPECT_EQ(prev.GetMetaImage(1), nullptr);
    prev.NewPage();
    EXPECT_EQ(prev.PageNumber(), 1);
    EXPECT_EQ(prev.DrawType(), dtNone);
}

TEST(DocumentRecording, PageCanvasCarriesFontPenAndBrushToTheNextPage)
{
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    EXPECT_EQ(prev.Canvas()->Font().Height(), -37); // 10.5 points in tenths of a millimetre
    prev.Canvas()->Font().SetHeight(20);
    prev.Canvas()->Font().SetName(u"IPAMincho");
    prev.Canvas()->Pen().SetColor(clRed);
    prev.Canvas()->Pen().SetWidth(3);
    prev.Canvas()->Brush().SetColor(clBlue);
    prev.NewPage();
    EXPECT_EQ(prev.Canvas()->Font().Height(), 20);
    EXPECT_EQ(prev.Canvas()->Font().Name(), u"IPAMincho");
    EXPECT_EQ(prev.Canvas()->Pen().Color(), clRed);
    EXPECT_EQ(prev.Canvas()->Pen().Width(), 3);
    EXPECT_EQ(prev.Canvas()->Brush().Color(), clBlue);
    EXPECT_EQ(prev.Canvas()->Brush().Style(), bsClear); // the mapping clears it again
    prev.EndDoc();
}

TEST(DocumentRecording, PageFontGetsAnExplicitWidthFromItsMetrics)
{
    PrinterFile printers(ProofPrinters());
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    const LOGFONTW font = prev.Canvas()->Font().LogFont();
    prev.NewPage(); // the next page starts with the same font, its width included
    EXPECT_EQ(prev.Canvas()->Font().LogFont().lfWidth, font.lfWidth);
    EXPECT_EQ(prev.Canvas()->Font().LogFont().lfHeight, -37);
    prev.EndDoc();
    EXPECT_EQ(font.lfHeight, -37);
    // The same font without a width, measured on the reference device (the printer) before
    // any mapping: width = 37 * average width div cell height.
    LOGFONTW free = font;
    free.lfWidth = 0;
    const HDC dc = Printer()->Handle();
    const HFONT measured = CreateFontIndirectW(&free);
    const HGDIOBJ old = SelectObject(dc, measured);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    SelectObject(dc, old);
    DeleteObject(measured);
    ASSERT_GT(metrics.tmHeight, 0);
    EXPECT_EQ(font.lfWidth, 37 * metrics.tmAveCharWidth / metrics.tmHeight);
    EXPECT_GT(font.lfWidth, 0);
}

TEST(DocumentRecording, CursorShowsWorkWhileRecordingAndDrawing)
{
    Screen->SetCursor(crDefault);
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    prev.NewPage();
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    prev.EndDoc();
    EXPECT_EQ(Screen->Cursor(), crDefault);

    TCursor during = crDefault;
    prev.SetCursor(crHandPoint);
    prev.SetProcName([&] { during = Screen->Cursor(); });
    prev.GetMetaImage(1);
    EXPECT_EQ(during, crHandPoint);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QVPREV_TEST_ASAN 1
#endif
#endif
// The address sanitizer reserves its own address space up front: no cap under it.
#if !defined(__SANITIZE_ADDRESS__) && !defined(QVPREV_TEST_ASAN)
// Address space capped a little above what the process uses, so that a large allocation
// fails at once instead of being granted.
class AddressSpaceCap {
public:
    AddressSpaceCap()
    {
        getrlimit(RLIMIT_AS, &saved_);
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit cap = saved_;
        cap.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20);
        setrlimit(RLIMIT_AS, &cap);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &saved_); }

private:
    rlimit saved_{};
};

TEST(DocumentRecording, EndDocThatFailsStillGivesTheCursorBack)
{
    Screen->SetCursor(crDefault);
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    ASSERT_EQ(Screen->Cursor(), crHourGlass);
    // A page number far beyond any document: the page list cannot grow to it.
    prev.SetPageNumber(std::numeric_limits<Integer>::max());
    {
        AddressSpaceCap cap;
        EXPECT_THROW(prev.EndDoc(), std::bad_alloc);
    }
    EXPECT_EQ(Screen->Cursor(), crDefault);
}
#endif

TEST(DocumentRecording, DocumentStartPutsTheInternalSettingsBackOnThePrinter)
{
    PrinterFile printers(ProofPrinters());
    TqvPrev prev(nullptr);
    ASSERT_TRUE(prev.qvSetPrinter()->SetOrientation(poLandscape));
    prev.BeginDoc(); // saves the settings as text and reads them back
    prev.EndDoc();
    EXPECT_EQ(prev.PaperWidth(), 2970);
    // Someone else switches the platform printer back to its defaults.
    Printer()->SetPrinterIndex(-1);
    prev.BeginDoc();
    prev.EndDoc();
    EXPECT_EQ(prev.qvSetPrinter()->Orientation(), poLandscape);
    EXPECT_EQ(prev.PaperWidth(), 2970);
}

TEST(DocumentRecording, BeginDocHidesThePrinterSetupButtonAndDiscardsTheOldDocument)
{
    TqvPrev prev(nullptr);
    prev.SetBtnOptions(prev.BtnOptions() + TqvPrevBtnOptions{boPrinterSetBtn});
    prev.BeginDoc();
    EXPECT_FALSE(prev.BtnOptions().Contains(boPrinterSetBtn));
    prev.NewPage();
    prev.NewPage();
    prev.EndDoc();
    ASSERT_EQ(prev.PageCount(), 3);
    prev.BeginDoc();
    prev.EndDoc();
    EXPECT_EQ(prev.PageCount(), 1);
}

TEST(DocumentRecording, ModeTransitions)
{
    TqvPrev prev(nullptr);
    int calls = 0;
    // dtNone -> dtStat: a canvas is open on a new working image.
    prev.SetProcName([&] { ++calls; });
    EXPECT_EQ(prev.DrawType(), dtStat);
    EXPECT_NE(prev.Canvas(), nullptr);
    EXPECT_EQ(calls, 0);
    // dtStat: NewPage and EndDoc do nothing.
    prev.SetPageCount(5);
    prev.NewPage();
    prev.EndDoc();
    EXPECT_EQ(CountersOf(prev), (Counters{1, 5, 0, 0}));
    EXPECT_EQ(prev.DrawType(), dtStat);
    // dtStat -> dtCont
    prev.BeginDoc();
    EXPECT_EQ(prev.DrawType(), dtCont);
    prev.NewPage();
    prev.EndDoc();
    EXPECT_EQ(prev.PageCount(), 2);
    // An unassigned procedure only clears the field.
    prev.SetProcName(nullptr);
    EXPECT_EQ(prev.DrawType(), dtCont);
    EXPECT_EQ(prev.PageCount(), 2);
    EXPECT_NE(prev.GetMetaImage(2), nullptr);
    // dtCont -> dtStat: the recorded pages are gone; the counters stay.
    prev.SetProcName([&] { ++calls; });
    EXPECT_EQ(prev.DrawType(), dtStat);
    EXPECT_EQ(prev.PageCount(), 2);
    // dtStat -> dtStat: the working image is replaced.
    prev.SetProcName([&] { ++calls; });
    EXPECT_EQ(prev.DrawType(), dtStat);
    EXPECT_NE(prev.GetMetaImage(1), nullptr);
}

TEST(DocumentRecording, PagesThatWereNeverRecordedAreBlank)
{
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    prev.SetPageNumber(3); // the application jumps ahead: pages 1 and 2 are never drawn
    prev.NewPage();
    prev.EndDoc();
    ASSERT_EQ(prev.PageCount(), 4);
    for (Integer page = 1; page <= 4; ++page)
        EXPECT_NE(prev.GetMetaImage(page), nullptr) << page;
}

// A page number below 1 set while recording: the page is stored as page 1, as EndDoc does.
TEST(DocumentRecording, APageNumberBelowOneStoresThePageAsTheFirst)
{
    for (const Integer number : {0, -1, -100000}) {
        SCOPED_TRACE(number);
        TqvPrev prev(nullptr);
        prev.BeginDoc();
        prev.Canvas()->Rectangle(10, 10, 100, 100);
        prev.SetPageNumber(number);
        prev.NewPage();
        EXPECT_EQ(prev.PageNumber(), 2);
        prev.EndDoc();
        ASSERT_EQ(prev.PageCount(), 2);
        EXPECT_NE(prev.GetMetaImage(1), nullptr);
        EXPECT_NE(prev.GetMetaImage(2), nullptr);
    }
}

TEST(DocumentRecording, StaticModeDrawsThePageAfreshOnEveryCall)
{
    TqvPrev prev(nullptr);
    std::vector<Integer> drawn;
    prev.SetProcName([&] {
        drawn.push_back(prev.PageNumber());
        ASSERT_NE(prev.Canvas(), nullptr);
        prev.Canvas()->Rectangle(100, 100, 200, 200);
    });
    prev.SetPageCount(3);
    for (Integer page : {2, 2, 0, 99, -4})
        EXPECT_NE(prev.GetMetaImage(page), nullptr);
    EXPECT_EQ(drawn, (std::vector<Integer>{2, 2, 1, 3, 1}));
    EXPECT_EQ(prev.PageNumber(), 1);
    EXPECT_EQ(prev.Canvas(), nullptr);
}

TEST(DocumentRecording, StaticProcedureFailureClosesTheCanvasAndPassesOn)
{
    TqvPrev prev(nullptr);
    prev.SetProcName([] { throw EInvalidOperation(u"drawing failed"); });
    EXPECT_THROW(prev.GetMetaImage(1), EInvalidOperation);
    EXPECT_EQ(prev.Canvas(), nullptr);
}

TEST(DocumentRecording, ContinuousGetMetaImageClampsWithoutMovingThePage)
{
    TqvPrev prev(nullptr);
    std::vector<Integer> viewed;
    std::vector<bool> canvasOpen;
    prev.OnBeforeView = [&](TObject* sender, Integer page) {
        EXPECT_EQ(sender, &prev);
        viewed.push_back(page);
        canvasOpen.push_back(prev.Canvas() != nullptr);
    };
    prev.BeginDoc();
    prev.NewPage();
    prev.NewPage();
    prev.EndDoc();
    prev.SetPageNumber(2);
    for (Integer page : {0, 99, 2, -1})
        EXPECT_NE(prev.GetMetaImage(page), nullptr);
    EXPECT_EQ(viewed, (std::vector<Integer>{1, 3, 2, 1}));
    EXPECT_EQ(canvasOpen, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(prev.PageNumber(), 2);
    EXPECT_EQ(prev.Canvas(), nullptr);
}

TEST(DocumentRecording, NoImageIsComposedWhileAPageIsBeingRecorded)
{
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    prev.Canvas()->Rectangle(10, 10, 20, 20);
    EXPECT_EQ(prev.GetMetaImage(1), nullptr);
    ASSERT_NE(prev.Canvas(), nullptr); // the open page is untouched
    prev.EndDoc();
}

} // namespace
