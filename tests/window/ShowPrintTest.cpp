// SPDX-License-Identifier: MIT
// The engine's showing and printing: finding or creating its window, modal and modeless
// shows, Display, Close, printing page ranges into PDFs, and a printer named like ACROBAT.
#include "WindowFixture.h"

#include "platform/spool/Printers.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace windowtest;

namespace {

// Drives the engine's show, close and print calls and reads the results back from scripted
// dialogs, event handlers and the PDF files that the test printers write. A modal show blocks its
// caller, so checks meant for that time are queued with WhileModal before ShowModal is called.
// PrintedPages gathers page numbers through OnPrint, and OwnsAWindow finds a window that the
// engine has let go but not yet freed. The printer tests set up their printers before creating an
// engine. Several tests end by showing or printing again, or by reading the state flags, to prove
// that the engine is idle after a refusal or failure.
constexpr const char16_t* kEngineCaption = u"印刷プレビュー制御コンポーネント";

// Searches the components the engine owns. Form() being null shows that the engine has let its
// window go, not that the window was freed, so the tests check both.
bool OwnsAWindow(const TComponent& engine)
{
    for (Integer i = 0; i < engine.ComponentCount(); ++i)
        if (dynamic_cast<TqvPrevForm*>(engine.Components(i)))
            return true;
    return false;
}

// Runs `inside` once the modal loop runs, then closes the window.
void WhileModal(TqvPrev& prev, std::function<void()> inside)
{
    // Must be queued before ShowModal, which does not return until the window closes. `inside` is
    // captured by copy because this function has returned by the time the call runs; `prev` is a
    // reference and has to outlive it.
    Application->QueueCall([&prev, inside] {
        inside();
        // Ends the modal loop; without it the caller's ShowModal would never return.
        prev.Form()->Close();
    });
}

// Prints and returns the page numbers in the order OnPrint reported them. The handler refers to
// the local vector, so it is removed before returning; an OnPrint set by the caller is replaced
// and not restored.
std::vector<Integer> PrintedPages(TqvPrev& prev)
{
    std::vector<Integer> pages;
    prev.OnPrint = [&](TObject*, Integer page) { pages.push_back(page); };
    prev.Print();
    prev.OnPrint = nullptr;
    return pages;
}

} // namespace

TEST(ShowModal, CreatesAWindowOfItsOwnAndFreesItAfterwards)
{
    TScriptedDialogs dialogs;
    TqvPrev prev(nullptr);
    // The window the engine creates derives its name from this one: "qvPrevForm__" followed by
    // "qvPrev1".
    prev.SetName(u"qvPrev1");
    RecordPages(prev, 2);
    // Set at the very end of the queued checks. A failed ASSERT returns from the lambda alone, so
    // this flag tells the outer test whether the checks ran through.
    bool checked = false;
    WhileModal(prev, [&] {
        ASSERT_NE(prev.Form(), nullptr);
        EXPECT_TRUE(prev.Form()->Visible());
        EXPECT_EQ(prev.FormName(), u"qvPrevForm__qvPrev1");
        EXPECT_EQ(prev.Form()->Owner(), &prev);
        // Busy while modal: no page drawn from outside, no second modal show.
        EXPECT_FALSE(prev.Display(1));
        // Has to return at once; the empty message box list checked later shows that it was also
        // silent.
        prev.ShowModal();
        checked = true;
    });
    prev.ShowModal();
    EXPECT_TRUE(checked);
    EXPECT_EQ(prev.Form(), nullptr);
    EXPECT_EQ(prev.FormName(), u"");
    // After a modal show the window is already freed on return, with no messages processed in
    // between.
    EXPECT_FALSE(OwnsAWindow(prev));

    // Busy, the second ShowModal did nothing at all.
    EXPECT_TRUE(dialogs.Shown(dkMessageBox).empty());

    // Idle again: a new modal show works.
    WhileModal(prev, [] {});
    prev.ShowModal();
    EXPECT_EQ(dialogs.Shown(dkModalForm).size(), 0u);

    // A modal show of the window shown modelessly only says why it cannot be.
    prev.Show();
    ASSERT_NE(prev.Form(), nullptr);
    // Unlike the silent refusal during a modal show, this one puts up a warning and leaves the
    // modeless window open.
    prev.ShowModal();
    EXPECT_TRUE(prev.Form()->Visible());
    const auto boxes = dialogs.Shown(dkMessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].MessageBox.Text, u"表示中のフォームをモーダル表示で開くことはできません(矛盾)．　　");
    EXPECT_EQ(boxes[0].MessageBox.Caption, kEngineCaption);
    EXPECT_EQ(boxes[0].MessageBox.Icon(), MB_ICONWARNING);

    // Closed, the window the engine made is let go and freed.
    prev.Close();
    EXPECT_EQ(prev.Form(), nullptr);
    EXPECT_EQ(prev.FormName(), u"");
    // Closing a modeless window lets it go at once, but its freeing may wait for the message loop,
    // so messages are processed before ownership is checked.
    Application->ProcessMessages();
    EXPECT_FALSE(OwnsAWindow(prev));
}

TEST(Show, FindsTheApplicationsWindowByNameInAnyCaseAndShowsItOnce)
{
    TScriptedDialogs dialogs;
    // Owned by the application and not by the engine, which is why the engine must find it by name
    // and may not free it on Close.
    TqvPrevForm* window = TCustomForm::Create<TqvPrevForm>(Application);
    window->SetName(u"qvPrevForm1");
    TqvPrev prev(nullptr);
    RecordPages(prev, 3);
    prev.SetFormName(u"QVPREVFORM1");
    prev.Show();
    EXPECT_EQ(prev.Form(), window);
    EXPECT_EQ(window->qvPrev(), &prev);
    EXPECT_TRUE(window->Visible());
    prev.Show(); // brings it forward only
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(prev.Display(3));
    // Page 3 is the reference for the refused calls below: none of them may change it.
    EXPECT_EQ(prev.PageNumber(), 3);

    // Out of range, or hidden: false, and the page stays.
    EXPECT_FALSE(prev.Display(0));
    EXPECT_FALSE(prev.Display(4));
    prev.Close(); // the host's window is hidden, not freed, and stays bound
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(prev.Form(), window);
    EXPECT_FALSE(prev.Display(2));
    EXPECT_EQ(prev.PageNumber(), 3);

    // Shown again after closing: drawn anew.
    prev.Show();
    EXPECT_TRUE(window->Visible());
    // The page image is hidden in the design, so its being visible shows that a page was drawn.
    EXPECT_TRUE(window->Image1->Visible());
    // The engine outlives the window here, so it must drop its pointer when the window is
    // destroyed.
    delete window;
    EXPECT_EQ(prev.Form(), nullptr);
}

TEST(ShowModal, APlainWindowIsShownModallyAndNeverModelessly)
{
    TScriptedDialogs dialogs;
    TForm* plain = TCustomForm::Create<TForm>(Application);
    plain->SetName(u"PlainForm");
    TqvPrev prev(nullptr);
    RecordPages(prev, 1);
    // Values other than zero, so that the reset by the modal show can be seen.
    prev.SetViewWidth(1000);
    prev.SetViewHeight(2000);
    prev.SetFormName(u"plainform");
    // The plain form is found and bound, ignoring case, but Show does not make it visible.
    prev.Show();
    EXPECT_EQ(prev.Form(), plain);
    EXPECT_FALSE(plain->Visible());

    bool shown = false;
    // Visibility has to be noted inside the loop; once ShowModal returns the form is closed.
    WhileModal(prev, [&] { shown = plain->Visible(); });
    prev.ShowModal();
    EXPECT_TRUE(shown);
    EXPECT_EQ(prev.ViewWidth(), 0);
    EXPECT_EQ(prev.ViewHeight(), 0);
    delete plain;
}

TEST(ShowModal, APlainWindowWhoseShowFailsReportsItAndLeavesTheEngineIdle)
{
    struct FailingForm : TForm {
        using TForm::TForm;
        // The engine calls this through the base class, so the exception arises in the middle of
        // its own modal show.
        TModalResult ShowModal() override { throw EInvalidOperation(u"cannot show"); }
    };
    TScriptedDialogs dialogs;
    auto* failing = TCustomForm::Create<FailingForm>(Application);
    TqvPrev prev(nullptr);
    RecordPages(prev, 1);
    prev.SetForm(failing);
    // The engine passes the exception on to its caller and does not turn it into a message box.
    EXPECT_THROW(prev.ShowModal(), EInvalidOperation);
    delete failing;

    // Not left "shown": the next show is not refused.
    prev.SetForm(nullptr);
    prev.SetFormName(u"");
    bool shown = false;
    WhileModal(prev, [&] { shown = prev.Form()->Visible(); });
    prev.ShowModal();
    EXPECT_TRUE(shown);
    // An engine left busy would skip the show silently, and one left "shown" would put up a
    // warning. Together with the flag above, this rules out both.
    EXPECT_TRUE(dialogs.Shown(dkMessageBox).empty());
}

TEST(Print, ThePageRangeRules)
{
    Printers printers(OfficePrinter());
    struct Case {
        int pages;
        Integer from, to;
        std::vector<Integer> printed;
    };
    // Zero for both ends means the whole document. Reversed ends are swapped, so 5 and 2 print 2
    // to 5; an end past the document is cut, so 3 to 99 of four pages prints 3 and 4; and a start
    // below 1 becomes 1.
    const Case cases[] = {
        {5, 0, 0, {1, 2, 3, 4, 5}}, {5, 5, 2, {2, 3, 4, 5}}, {4, 3, 99, {3, 4}},
        {4, -1, 0, {1, 2, 3, 4}},   {4, 2, 2, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " .. " + std::to_string(c.to));
        CountingPrev prev(nullptr);
        RecordPages(prev, c.pages);
        prev.SetPrintFromPage(c.from);
        prev.SetPrintToPage(c.to);
        EXPECT_EQ(PrintedPages(prev), c.printed);
        EXPECT_EQ(prev.PrintFromPage(), c.from); // Print leaves the range as it was
        EXPECT_EQ(prev.PrepareCalls, 1);         // no window: the document is prepared
        EXPECT_FALSE(prev.Printing());
    }
    // One job for each case: a range is printed as one document, not page by page.
    EXPECT_EQ(printers.Jobs().size(), std::size(cases));
}

TEST(Print, WithoutADocumentOrAPrinterItOnlySaysWhy)
{
    TScriptedDialogs dialogs;
    {
        // The inner blocks end one printer setup before the next begins, while the dialogs outside
        // them collect the boxes of both.
        Printers printers(OfficePrinter());
        TqvPrev prev(nullptr);
        // No pages were recorded, so although a printer exists, the engine warns and starts no
        // job.
        prev.Print();
        EXPECT_TRUE(printers.Jobs().empty());
    }
    {
        Printers none(NoPrinters());
        TqvPrev prev(nullptr);
        RecordPages(prev, 1);
        prev.Print();
    }
    const auto boxes = dialogs.Shown(dkMessageBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].MessageBox.Text, u"Canvasへの描画コードが見つかりません．　　");
    EXPECT_EQ(boxes[0].MessageBox.Caption, kEngineCaption);
    EXPECT_EQ(boxes[0].MessageBox.Icon(), MB_ICONWARNING);
    EXPECT_EQ(boxes[1].MessageBox.Text, u"プリンタがインストールされていないので印刷できません．　　");
    EXPECT_EQ(boxes[1].MessageBox.Caption, u" 印刷");
    EXPECT_EQ(boxes[1].MessageBox.Icon(), MB_ICONINFORMATION);
}

TEST(Print, TheJobIsTitledAfterTheDocumentOrTheApplication)
{
    Printers printers(OfficePrinter());
    // The application title is shared with other tests, so it is saved here and put back before
    // the assertion that could end the test.
    const String savedTitle = Application->Title();
    Application->SetTitle(u"Farrowin");
    TqvPrev prev(nullptr);
    RecordPages(prev, 1);
    prev.SetTitle(u"");
    prev.Print();
    // With an empty document title the job is named after the application, with 印刷 appended.
    EXPECT_EQ(Printer()->Title(), u"Farrowin印刷");
    prev.SetTitle(u"Invoices");
    prev.Print();
    EXPECT_EQ(Printer()->Title(), u"Invoices");
    Application->SetTitle(savedTitle);
    const auto jobs = printers.Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    // The job title also becomes the name of the PDF file.
    EXPECT_EQ(std::filesystem::path(jobs[0]).filename().string(), "Farrowin印刷.pdf");
}

TEST(Print, PagesLandOnThePaperWhereTheyWereDrawn)
{
    Printers printers(OfficePrinter());
    for (const bool inverse : {false, true}) {
        SCOPED_TRACE(inverse);
        TqvPrev prev(nullptr);
        RecordPages(prev, 3);
        prev.SetInversePrint(inverse);
        std::vector<Integer> before;
        prev.OnBeforeView = [&](TObject*, Integer page) { before.push_back(page); };
        EXPECT_EQ(PrintedPages(prev), (std::vector<Integer>{1, 2, 3}));
        // OnBeforeView fires for printed pages too, once per page and in page order.
        EXPECT_EQ(before, (std::vector<Integer>{1, 2, 3}));

        // The printers are shared by both rounds, so the latest job is the one from this round.
        const std::string pdf = printers.Jobs().back();
        ASSERT_EQ(qvtest::PdfPages(pdf), 3);
        // 254 dpi: one pixel is a tenth of a millimetre, so the picture is in paper units.
        const QImage page = qvtest::RenderPdfPage(pdf, 2, 254);
        ASSERT_FALSE(page.isNull());
        ASSERT_NEAR(page.width(), 2100, 2);
        ASSERT_NEAR(page.height(), 2970, 2);
        // Inverse printing turns the page by 180 degrees. Mirroring both coordinates lets the same
        // probes serve both rounds: on a page 2100 wide, x = 103 is read at 2099 - 103 = 1996.
        auto dark = [&](int x, int y) {
            if (inverse) {
                x = page.width() - 1 - x;
                y = page.height() - 1 - y;
            }
            return qGray(page.pixel(x, y)) < 64;
        };
        // Page 2's squares: 5 mm wide at 10 mm from the paper's left and top edges, and 20 mm.
        EXPECT_TRUE(dark(103, 103));
        // The first square covers 100 to 150. The probes stay three or four pixels off its edges,
        // so 103 and 147 must be dark while 96 and 154 must not, and softened edges do not matter.
        EXPECT_TRUE(dark(147, 147));
        EXPECT_FALSE(dark(96, 125));
        EXPECT_FALSE(dark(125, 96));
        EXPECT_FALSE(dark(154, 125));
        EXPECT_TRUE(dark(225, 125));
        EXPECT_FALSE(dark(325, 125)); // page 3's third square is not on page 2
    }
}

TEST(AcrobatOut, APrinterNamedLikeAcrobatPrintsWithoutAWindowAndHoldsCtrl)
{
    Printers printers(AcrobatPrinters());
    TScriptedDialogs dialogs;
    TqvPrev prev(nullptr);
    ASSERT_TRUE(prev.AcrobatOut());
    RecordPages(prev, 2);

    TKeyboardState keys{};
    GetKeyboardState(keys);
    // Ctrl starts as released, so that a pressed key during the job and its release afterwards can
    // both be told apart from the starting state.
    keys[VK_CONTROL] = 0x00;
    SetKeyboardState(keys);
    std::vector<int> ctrlDuringJob;
    prev.OnPrint = [&](TObject*, Integer) {
        TKeyboardState now{};
        GetKeyboardState(now);
        ctrlDuringJob.push_back(now[VK_CONTROL]);
    };
    // No close is queued: with this printer ShowModal prints and returns without opening a window.
    prev.ShowModal();
    EXPECT_EQ(prev.Form(), nullptr);
    // One entry per page. In a Windows key state 0x80 means down and 0x01 toggled, so 0x81 is a
    // held key.
    EXPECT_EQ(ctrlDuringJob, (std::vector<int>{0x81, 0x81}));
    GetKeyboardState(keys);
    EXPECT_EQ(keys[VK_CONTROL], 0x00);
    ASSERT_EQ(printers.Jobs().size(), 1u);
    EXPECT_EQ(qvtest::PdfPages(printers.Jobs()[0]), 2);

    prev.Show();
    // A modeless show prints as well, which adds the second job.
    EXPECT_EQ(printers.Jobs().size(), 2u);
    prev.Close(); // nothing to close, nothing happens
    EXPECT_TRUE(dialogs.Shown().empty());

    // Another printer: no special handling.
    Printer()->SetPrinterIndex(1);
    TqvPrev office(nullptr);
    EXPECT_FALSE(office.AcrobatOut());
}

TEST(AcrobatOut, AFailedJobGivesBackTheCtrlKeyThePrintingStateAndTheCursor)
{
    struct Case {
        const char* what;
        std::string output;
        bool pageFails;
    };
    const Case cases[] = {
        {"a page fails", "@OUT@", true},
        {"the job cannot be written", "/proc/qvprev-nowhere", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The JSON is split around the output path so that each case can insert its own.
        Printers printers(R"({"printers": [
  {"name": "Acrobat Distiller", "xResolution": 600,
   "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 7016}],
   "output": ")" + c.output +
                          R"("}]})");
        TqvPrev prev(nullptr);
        ASSERT_TRUE(prev.AcrobatOut());
        RecordPages(prev, 2);
        ::Screen->SetCursor(crDefault);
        TKeyboardState keys{};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x00;
        SetKeyboardState(keys);
        Byte ctrlDuringJob = 0;
        prev.OnPrint = [&](TObject*, Integer) {
            TKeyboardState now{};
            GetKeyboardState(now);
            // Noted before the possible throw, so the value is there in both cases.
            ctrlDuringJob = now[VK_CONTROL];
            if (c.pageFails)
                throw EInvalidOperation(u"drawing failed");
        };

        // The cases fail in different places, one in the handler and one in writing the job, so
        // the type of exception is left open.
        EXPECT_ANY_THROW(prev.Print());
        // Shows that Ctrl really was held. Without this, the 0x00 below could just mean that the
        // key was never pressed.
        EXPECT_EQ(ctrlDuringJob, 0x81);
        GetKeyboardState(keys);
        EXPECT_EQ(keys[VK_CONTROL], 0x00);
        // The engine and the printer each keep a printing flag, and both have to be cleared after
        // a failure.
        EXPECT_FALSE(prev.Printing());
        EXPECT_FALSE(Printer()->Printing());
        EXPECT_EQ(::Screen->Cursor(), crDefault);
    }
}

TEST(PrintCommand, TheDialogOffersTheCurrentPageAndThePageComesBackAfterwards)
{
    Printers printers(OfficePrinter());
    TScriptedDialogs dialogs;
    auto w = MakeHostedWindow([](CountingPrev& p) { RecordPages(p, 10); });
    w->Show();
    ASSERT_TRUE(w->Prev->Display(3));
    std::vector<Integer> printed;
    w->Prev->OnPrint = [&](TObject*, Integer page) { printed.push_back(page); };

    // The answers are used up in order, one per dialog: all pages, then pages 4 to 6, then cancel.
    dialogs.AnswerPrintDialog([](TPrintDialogRequest& r) {
        r.PrintRange = prAllPages;
        return true;
    });
    dialogs.AnswerPrintDialog([](TPrintDialogRequest& r) {
        r.PrintRange = prPageNums;
        r.FromPage = 4;
        r.ToPage = 6;
        return true;
    });
    // Returning false stands for the user cancelling the dialog.
    dialogs.AnswerPrintDialog([](TPrintDialogRequest&) { return false; });
    for (int i = 0; i < 3; ++i)
        w->Prev->PrintWithDialog();

    const auto shown = dialogs.Shown(dkPrintDialog);
    ASSERT_EQ(shown.size(), 3u);
    // Both ends are preset to the page on display, 3, while the limits span the whole document, 1
    // to 10.
    EXPECT_EQ(shown[0].Print.FromPage, 3);
    EXPECT_EQ(shown[0].Print.ToPage, 3);
    EXPECT_EQ(shown[0].Print.MinPage, 1);
    EXPECT_EQ(shown[0].Print.MaxPage, 10);
    EXPECT_TRUE(shown[0].Print.Options.Contains(poPageNums));
    // Ten pages from the first job and three from the second; the cancelled dialog adds none.
    EXPECT_EQ(printed, (std::vector<Integer>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4, 5, 6}));
    // Printing runs through other pages, so the engine has to return to the one the user was
    // viewing.
    EXPECT_EQ(w->Prev->PageNumber(), 3);
    EXPECT_TRUE(w->PrintBtn->Enabled());
    // The cancelled dialog leaves the range cleared and prints nothing.
    EXPECT_EQ(w->Prev->PrintFromPage(), 0);
    EXPECT_EQ(w->Prev->PrintToPage(), 0);
    EXPECT_EQ(printers.Jobs().size(), 2u);
}

TEST(PrintCommand, TheApplicationMayRefuseAndWithoutAPrinterTheUserIsTold)
{
    TScriptedDialogs dialogs;
    Printers none(NoPrinters());
    auto w = MakeHostedWindow([](CountingPrev& p) { RecordPages(p, 1); });
    // Without a handler the command goes ahead and reports the missing printer.
    w->PrintBtnClick(w->PrintBtn);
    // The handler answers through its reference parameter. A refusal ends the command silently, so
    // three clicks give two boxes.
    w->Prev->OnPrintButtonClick = [](TObject*, bool& canPrint) { canPrint = false; };
    w->PrintBtnClick(w->PrintBtn);
    w->Prev->OnPrintButtonClick = [](TObject*, bool& canPrint) { canPrint = true; };
    w->PrintBtnClick(w->PrintBtn);
    const auto boxes = dialogs.Shown(dkMessageBox);
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.MessageBox.Text, u"プリンタがインストールされていないので印刷できません．　　");
        // This caption begins with a full-width space, whereas the box from the engine's own Print
        // has an ordinary one. The two texts are not interchangeable.
        EXPECT_EQ(box.MessageBox.Caption, u"　印刷");
        EXPECT_EQ(box.MessageBox.Icon(), MB_ICONINFORMATION);
    }
    // The missing printer is reported before any print dialog would open.
    EXPECT_TRUE(dialogs.Shown(dkPrintDialog).empty());
}

TEST(Print, AJobThatFailsEndsCleanlyAndThePrintCommandSaysWhy)
{
    // A printer whose jobs cannot be written anywhere.
    Printers broken(R"({"printers": [
  {"name": "Nowhere", "xResolution": 300,
   "papers": [{"number": 9, "name": "A4", "width": 2480, "height": 3508}],
   "output": "/proc/qvprev-nowhere"}]})");
    TScriptedDialogs dialogs;
    auto w = MakeHostedWindow([](CountingPrev& p) { RecordPages(p, 3); });
    w->Show();
    ASSERT_TRUE(w->Prev->Display(2));

    // Called directly, Print lets the exception out; the print button's handler below catches the
    // same failure and shows an error box.
    EXPECT_ANY_THROW(w->Prev->Print());
    EXPECT_FALSE(w->Prev->Printing());
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(::Screen->Cursor(), crDefault);

    dialogs.AnswerPrintDialog([](TPrintDialogRequest& r) {
        r.PrintRange = prAllPages;
        return true;
    });
    w->PrintBtnClick(w->PrintBtn);
    const auto boxes = dialogs.Shown(dkMessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].MessageBox.Icon(), MB_ICONERROR);
    // The displayed page and the button are restored after a failed job just as after a successful
    // one.
    EXPECT_EQ(w->Prev->PageNumber(), 2);
    EXPECT_TRUE(w->PrintBtn->Enabled());
}

TEST(Show, AFormNameOfSomethingThatIsNoWindowFailsAndLeavesTheEngineIdle)
{
    TScriptedDialogs dialogs;
    // Owned by the application, so the search by name does find it; it is the conversion to a form
    // that fails.
    auto* notAWindow = new TComponent(Application);
    notAWindow->SetName(u"NotAWindow");
    TqvPrev prev(nullptr);
    RecordPages(prev, 1);
    prev.SetFormName(u"NotAWindow");
    EXPECT_THROW(prev.Show(), EConvertError);
    // The failed lookup must not leave the engine bound to the wrong component.
    EXPECT_EQ(prev.Form(), nullptr);
    delete notAWindow;

    // Still idle: the engine shows its own window now.
    prev.SetFormName(u"");
    prev.Show();
    ASSERT_NE(prev.Form(), nullptr);
    EXPECT_TRUE(prev.Form()->Visible());
    prev.Close();
    // Gives the closed window the chance to be freed before the engine that owns it is destroyed.
    Application->ProcessMessages();
}
