// SPDX-License-Identifier: MIT
// The window's commands beyond the view: printer setup, copying the page and the screen, the
// hard copy of a screen capture, and closing.
#include "WindowFixture.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Metafile.h"
#include "platform/rtl/Messages_p.h"
#include "platform/spool/Printers.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedDialogs.h"
#include "printer/qvSetPrinter.h"
#include "support/PdfTools.h"
#include "window/HardCopy_p.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace windowtest;

namespace {

// "Office A4" (default) beside "Office A5" (600 dpi, paper 11 "A5 148 x 210 mm").
std::string OfficePrinters()
{
    return R"({"printers": [
  {"name": "Office A4", "default": true, "xResolution": 600,
   "papers": [{"number": 9, "name": "A4 210 x 297 mm", "width": 4960, "height": 7016}], "output": "@OUT@"},
  {"name": "Office A5", "xResolution": 600,
   "papers": [{"number": 11, "name": "A5 148 x 210 mm", "width": 3496, "height": 4960}], "output": "@OUT@"}]})";
}

// A printer whose printable area is 5000 pixels wide, from (50, 60) of the sheet.
std::string WidePrinter()
{
    return R"({"printers": [
  {"name": "Wide", "default": true, "xResolution": 600,
   "papers": [{"number": 9, "name": "A4", "width": 5100, "height": 7200,
               "printable": {"left": 50, "top": 60, "width": 5000, "height": 7080}}], "output": "@OUT@"}]})";
}

Integer IndexOf(const String& name)
{
    const std::vector<String>& printers = Printer()->Printers();
    for (std::size_t i = 0; i < printers.size(); ++i)
        if (printers[i] == name)
            return Integer(i);
    return -1;
}

bool PrintAll(TPrintDialogRequest& r)
{
    r.PrintRange = prAllPages;
    return true;
}

// The first page's width in millimetres, from the PDF's size in points.
int PageWidthMm(const std::string& pdf)
{
    return int(std::lround(qvtest::PdfPageSize(pdf).width() * 25.4 / 72));
}

// The box of the pixels darker than `level` in a greyscale page.
QRect DarkBox(const QImage& page, int level)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < level)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(PrinterSetup, TheChosenPrinterServesLaterPrintsAndAPrintDialogsChoiceOnlyOne)
{
    Printers printers(OfficePrinters());
    TScriptedDialogs dialogs;
    auto w = ShownA4(2);
    TqvSetPrinter* sp = w->Prev->qvSetPrinter();
    std::vector<TObject*> setups;
    w->Prev->OnPrinterSetupDialog = [&](TObject* s) { setups.push_back(s); };

    // A print on the A5 printer chosen in the print dialog leaves the engine on A4.
    dialogs.AnswerPrintDialog([](TPrintDialogRequest& r) {
        r.PrinterIndex = IndexOf(u"Office A5");
        return PrintAll(r);
    });
    w->PrintBtnClick(w->PrintBtn);
    ASSERT_EQ(printers.Jobs().size(), 1u);
    EXPECT_EQ(PageWidthMm(printers.Jobs()[0]), 148);
    EXPECT_EQ(sp->PrinterName(), u"Office A4");

    // Setup cancelled: nothing changes.
    w->PrinterSetBtnClick(w->PrinterSetBtn);
    EXPECT_EQ(sp->PrinterName(), u"Office A4");
    EXPECT_TRUE(setups.empty());

    // Setup on the A5 printer: the view takes its paper, and later prints go there.
    dialogs.AnswerPrinterSetup([](TPrinterSetupRequest& r) {
        r.PrinterIndex = IndexOf(u"Office A5");
        return true;
    });
    w->PrinterSetBtnClick(w->PrinterSetBtn);
    EXPECT_EQ(sp->PrinterName(), u"Office A5");
    EXPECT_EQ(setups, (std::vector<TObject*>{w.get()}));
    EXPECT_EQ(w->Prev->ViewWidth(), w->Prev->PaperWidth());
    EXPECT_EQ(w->Prev->ViewHeight(), w->Prev->PaperHeight());
    EXPECT_NEAR(w->Prev->PaperWidth(), 1480, 2);
    EXPECT_EQ(w->Prev->ZoomType(), ztWholePage);
    EXPECT_TRUE(w->PrinterSetBtn->Enabled());
    EXPECT_NE(w->StatusBar->Panels()->Items(0)->Text().find(u"A5 148 x 210 mm"), String::npos);
    for (int i = 0; i < 2; ++i) {
        dialogs.AnswerPrintDialog(PrintAll);
        w->PrintBtnClick(w->PrintBtn);
    }
    ASSERT_EQ(printers.Jobs().size(), 3u);
    EXPECT_EQ(PageWidthMm(printers.Jobs()[1]), 148);
    EXPECT_EQ(PageWidthMm(printers.Jobs()[2]), 148);
    EXPECT_EQ(sp->PrinterName(), u"Office A5");

    // From code (no Sender) there is no dialog: the printer selected now is applied.
    Printer()->SetPrinterIndex(IndexOf(u"Office A4"));
    w->PrinterSetBtnClick(nullptr);
    EXPECT_EQ(sp->PrinterName(), u"Office A4");
    EXPECT_EQ(dialogs.Shown(dkPrinterSetupDialog).size(), 2u);
    EXPECT_EQ(setups.size(), 2u);
}

TEST(PrinterSetup, WithoutAPrinterTheUserIsTold)
{
    Printers none(NoPrinters());
    TScriptedDialogs dialogs;
    auto w = ShownA4(1);
    w->PrinterSetBtnClick(w->PrinterSetBtn);
    const auto boxes = dialogs.Shown(dkMessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].MessageBox.Text, u"プリンタがインストールされていないので設定できません．　　");
    EXPECT_EQ(boxes[0].MessageBox.Caption, u"　プリンタと用紙の設定");
    EXPECT_EQ(boxes[0].MessageBox.Icon(), MB_ICONINFORMATION);
    EXPECT_TRUE(dialogs.Shown(dkPrinterSetupDialog).empty());
}

TEST(PageCopy, TheWholePageGoesOnTheClipboardWhateverTheZoom)
{
    TScriptedDialogs dialogs;
    auto w = ShownA4(2);
    ASSERT_TRUE(w->Prev->Display(2));
    ClickButton(w->ZoomUpBtn);
    ClickButton(w->ZoomUpBtn);
    // Through the pop-up menu's first item.
    dialogs.AnswerPopupMenu(0);
    w->Image1MouseDown(w->Image1, mbRight, {}, 10, 10);
    ASSERT_EQ(dialogs.Shown(dkPopupMenu).size(), 1u);

    ASSERT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("application/pdf"));
    TMetafile page;
    page.Assign(Clipboard());
    EXPECT_NEAR(page.MMWidth(), 20990, 10);
    EXPECT_NEAR(page.MMHeight(), 29690, 10);

    // The image is the page at its physical size on the screen, not the zoomed view.
    TBitmap image;
    image.Assign(Clipboard());
    const double dpi = Screen->PixelsPerInch();
    EXPECT_NEAR(image.Width(), page.MMWidth() * dpi / 2540, 1);
    EXPECT_NE(image.Width(), w->Image1->Width());
    // Page 2: squares 5 mm wide at 10 mm and 20 mm from the left, 10 mm from the top.
    auto dark = [&](double xMm, double yMm) {
        return GetRValue(ColorToRGB(image.Canvas().Pixel(int(xMm * dpi / 25.4), int(yMm * dpi / 25.4)))) < 64;
    };
    EXPECT_TRUE(dark(12.5, 12.5));
    EXPECT_FALSE(dark(17.5, 12.5));
    EXPECT_TRUE(dark(22.5, 12.5));
    EXPECT_FALSE(dark(32.5, 12.5));
}

TEST(PageCopy, WithoutAPageImageTheClipboardIsLeftAlone)
{
    auto w = MakeHostedWindow();
    Clipboard()->SetAsText(u"kept");
    w->ActionPageCopyExecute(w->N1);
    EXPECT_EQ(Clipboard()->AsText(), u"kept");
}

TEST(ScreenCopy, DockedTheCaptureIsOfTheHostsWindow)
{
    std::unique_ptr<TForm> host(TCustomForm::Create<TForm>(nullptr));
    host->SetBounds(100, 100, 730, 467);
    auto* panel = new TPanel(host.get());
    panel->SetParent(host.get());
    panel->SetBounds(153, 0, 577, 467);
    host->Show();
    auto w = MakeHostedWindow([&](CountingPrev& p) {
        RecordPages(p, 1);
        p.SetFormParent(panel);
    });
    w->Show();
    Clipboard()->Clear();
    w->ActionDispCopyExecute(w->N2);
    TBitmap capture;
    capture.Assign(Clipboard());
    EXPECT_EQ(capture.Width(), 730);
    EXPECT_EQ(capture.Height(), 467);
    // Alt and Print Screen were let go again.
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    EXPECT_GE(GetKeyState(VK_LMENU), 0);
    EXPECT_GE(GetKeyState(VK_SNAPSHOT), 0);
}

TEST(HardCopy, TheCaptureFillsTheMiddleOfThePageWidthInItsProportions)
{
    struct Case {
        Integer pageWidth, width, height;
        TRect expected;
    };
    const Case cases[] = {
        {4760, 1024, 768, Rect(476, 238, 4284, 3094)},
        {5000, 1000, 500, Rect(500, 250, 4500, 2250)},
        // 800 x 1 / 1600 is a half: to the even neighbour, 0; 800 x 3 / 1600 = 1.5 gives 2.
        {1000, 1600, 1, Rect(100, 50, 900, 50)},
        {1000, 1600, 3, Rect(100, 50, 900, 52)},
        {1000, 0, 0, TRect{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageWidth);
        EXPECT_EQ(HardCopyRect(c.pageWidth, c.width, c.height), c.expected);
    }
}

TEST(HardCopy, ACaptureOfTheWindowIsPrintedWhereTheArithmeticSays)
{
    Printers printers(WidePrinter());
    TScriptedDialogs dialogs;
    auto w = ShownA4(1);
    w->SetBounds(0, 0, 1000, 500);
    w->ActionDispCopyExecute(w->N2);
    TBitmap capture;
    capture.Assign(Clipboard());
    ASSERT_EQ(capture.Width(), 1000);
    ASSERT_EQ(capture.Height(), 500);

    // Cancelled: nothing printed.
    w->ActionHardCopyExecute(w->N3);
    EXPECT_TRUE(printers.Jobs().empty());

    dialogs.AnswerPrintDialog([](TPrintDialogRequest&) { return true; });
    w->ActionHardCopyExecute(w->N3);
    ASSERT_EQ(printers.Jobs().size(), 1u);
    // At half the printer's resolution, one pixel is two of the printer's.
    const QImage page = qvtest::RenderPdfPage(printers.Jobs()[0], 1, 300);
    ASSERT_EQ(page.width(), 2550);
    // (500, 250, 4500, 2250) of the printable area, which begins at (50, 60) of the sheet.
    const QRect box = DarkBox(page, 250);
    EXPECT_NEAR(box.left(), 550 / 2, 1);
    EXPECT_NEAR(box.top(), 310 / 2, 1);
    EXPECT_NEAR(box.right() + 1, 4550 / 2, 1);
    EXPECT_NEAR(box.bottom() + 1, 2310 / 2, 1);
    EXPECT_TRUE(w->PrintBtn->Enabled());
}

TEST(HardCopy, AnAcrobatPrinterPrintsNothingAndTheEnginesPrinterComesBack)
{
    Printers printers(AcrobatPrinters());
    TScriptedDialogs dialogs;
    auto w = ShownA4(1);
    ASSERT_EQ(w->Prev->qvSetPrinter()->PrinterName(), u"Acrobat Distiller");
    dialogs.AnswerPrintDialog([](TPrintDialogRequest&) { return true; });
    w->ActionHardCopyExecute(w->N3);
    EXPECT_TRUE(printers.Jobs().empty());

    // Another printer chosen for the hard copy serves that one only.
    dialogs.AnswerPrintDialog([](TPrintDialogRequest& r) {
        r.PrinterIndex = IndexOf(u"Office A4");
        return true;
    });
    w->ActionHardCopyExecute(w->N3);
    EXPECT_EQ(printers.Jobs().size(), 1u);
    EXPECT_EQ(w->Prev->qvSetPrinter()->PrinterName(), u"Acrobat Distiller");
}

TEST(Closing, TheApplicationMayRefuseAndAHostsWindowIsOnlyHidden)
{
    auto w = ShownA4(1);
    std::vector<std::string> events;
    bool allow = false;
    w->Prev->OnFormCloseQuery = [&](TObject* s, bool& canClose) {
        events.push_back(s == w.get() ? "query" : "?");
        canClose = allow;
    };
    w->Prev->OnFormClose = [&](TObject* s, TCloseAction&) { events.push_back(s == w.get() ? "close" : "?"); };

    w->CloseBtnClick(w->CloseBtn);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Prev->ViewWidth(), 2099);
    EXPECT_EQ(events, (std::vector<std::string>{"query"}));

    allow = true;
    w->CloseBtnClick(w->CloseBtn);
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->Prev->ViewWidth(), 0);
    EXPECT_EQ(w->Prev->ViewHeight(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"query", "query", "close"}));
    EXPECT_FALSE(w->Shape1->Visible());
    EXPECT_EQ(w->Image1->Picture()->Graphic(), nullptr);
    EXPECT_EQ(w->Prev->Form(), w.get());
    EXPECT_FALSE(w->Prev->Display(1)); // not shown any more

    // Shown again, it is drawn anew.
    w->Show();
    EXPECT_NE(w->Image1->Picture()->Graphic(), nullptr);
    EXPECT_TRUE(w->Shape1->Visible());

    // Destroyed, it says so once, while its engine is still there.
    TqvPrevForm* window = w.get();
    int destroyed = 0;
    w->Prev->OnFormDestroy = [&](TObject* s) { destroyed += s == window ? 1 : 100; };
    w.reset();
    EXPECT_EQ(destroyed, 1);
}

// A print that fails tells the user why, in the language of the locale.
TEST(PrintFailure, IsToldInTheLocalesLanguage)
{
    // The printer's output folder lies under a plain file: it cannot be made.
    const std::string blocker = (std::filesystem::temp_directory_path() / "qvprev-print-blocker").string();
    {
        std::ofstream(blocker) << "not a folder";
    }
    std::string json = OfficePrinter();
    json.replace(json.find("@OUT@"), 5, blocker + "/jobs");
    Printers printers(json);
    for (const char* locale : {"ja_JP.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        platform::UseMessageLocale(locale);
        TScriptedDialogs dialogs;
        auto w = ShownA4(1);
        dialogs.AnswerPrintDialog(PrintAll);
        w->PrintBtnClick(w->PrintBtn);
        const auto boxes = dialogs.Shown(dkMessageBox);
        ASSERT_EQ(boxes.size(), 1u);
        const String want =
            std::string(locale) == "C" ? u"Cannot create the output folder " : u"出力フォルダ ";
        EXPECT_EQ(boxes[0].MessageBox.Text.substr(0, want.size()), want) << ToUtf8(boxes[0].MessageBox.Text);
        EXPECT_EQ(boxes[0].MessageBox.Icon(), MB_ICONSTOP);
        EXPECT_TRUE(printers.Jobs().empty());
    }
    platform::UseMessageLocale("C");
    std::filesystem::remove(blocker);
}
