// SPDX-License-Identifier: MIT
// The preview window's commands that reach beyond the view: printing through the print
// dialog, printer and paper setup, copying the page or the screen to the clipboard, printing
// a screen capture, and closing the window with the engine's window state reset.
#include "window/QVPREVFRM.h"

#include "platform/graphics/Bitmap.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/spool/Printers.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiServices.h"
#include "printer/qvSetPrinter.h"
#include "window/HardCopy_p.h"

#include <memory>

namespace {

// Alt+Print Screen, pressed and let go (Alt first): the platform puts a picture of the
// active window on the clipboard.
void SendAltPrintScreen()
{
    keybd_event(VK_LMENU, 0x56, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_SNAPSHOT, 0x79, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_LMENU, 0x56, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
    keybd_event(VK_SNAPSHOT, 0x79, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

} // namespace

// --- Printing -------------------------------------------------------------------------------

void TqvPrevForm::PrintBtnClick(TObject*)
{
    if (!FPrev)
        return;
    bool canPrint = !FPrev->NoPrinter();
    if (FPrev->OnPrintButtonClick) {
        FPrev->OnPrintButtonClick(this, canPrint);
        if (!canPrint)
            return;
    }
    if (FPrev->NoPrinter()) {
        Application->MessageBox(u"プリンタがインストールされていないので印刷できません．　　", u"　印刷",
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    const Integer page = FPrev->PageNumber();
    FPrev->SetPrintFromPage(0);
    FPrev->SetPrintToPage(0);
    PrintDialog1->SetOptions(TPrintDialogOptions{poPageNums});
    PrintDialog1->SetFromPage(page);
    PrintDialog1->SetMinPage(1);
    PrintDialog1->SetMaxPage(FPrev->PageCount());
    PrintDialog1->SetToPage(page);
    if (!PrintDialog1->Execute())
        return;

    SetBtnEnabled(PrintBtn, false);
    Repaint();
    FPrev->qvSetPrinter()->GetPrinterInfo(false);
    if (PrintDialog1->PrintRange() == prAllPages) {
        FPrev->SetPrintFromPage(PrintDialog1->MinPage());
        FPrev->SetPrintToPage(PrintDialog1->MaxPage());
    } else if (PrintDialog1->PrintRange() == prPageNums) {
        FPrev->SetPrintFromPage(PrintDialog1->FromPage());
        FPrev->SetPrintToPage(PrintDialog1->ToPage());
    }
    try {
        FPrev->Print();
    } catch (const Exception& e) {
        // The window goes back to its state before the print; the user learns why nothing
        // (or not everything) was printed.
        Application->ShowException(e);
    }
    // The printer chosen in the dialog served this print only.
    FPrev->RestorePrinterSettings();
    FPrev->SetPageNumber(page);
    DrawMetaImage();
    Screen->SetCursor(crDefault);
    Repaint();
}

// --- Printer and paper setup ----------------------------------------------------------------

void TqvPrevForm::PrinterSetBtnClick(TObject* Sender)
{
    if (!FPrev)
        return;
    if (FPrev->NoPrinter()) {
        Application->MessageBox(u"プリンタがインストールされていないので設定できません．　　",
                                u"　プリンタと用紙の設定", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A call from code (no Sender) applies the printer selected now, without the dialog.
    if (Sender && !FPrev->qvSetPrinter()->ShowSetupDialog())
        return;

    bool frozen = false;
    // Whatever happens on the way, the page ends fitted whole and the window paints again.
    RunThenFinish(
        [&] {
            SetBtnEnabled(PrinterSetBtn, false);
            FPrev->qvSetPrinter()->GetPrinterInfo(false);
            // The new settings are the ones that printing and the hard copy come back to.
            FPrev->SavePrinterSettings();
            FPrev->RecalcPaperSize();
            FPrev->SetViewWidth(FPrev->PaperWidth());
            FPrev->SetViewHeight(FPrev->PaperHeight());
            if (FPrev->OnPrinterSetupDialog)
                FPrev->OnPrinterSetupDialog(this);
            frozen = LockWindowUpdate(Handle()) != 0;
            DrawMetaImage();
        },
        [&] {
            PageWholeBtnClick(nullptr);
            if (frozen)
                LockWindowUpdate(0);
        });
}

// --- Copying ------------------------------------------------------------------------------

void TqvPrevForm::ActionPageCopyExecute(TObject*)
{
    if (!FPrev)
        return;
    // The page as recorded, whatever the zoom: the clipboard offers it as a metafile, as an
    // image of its physical size and as a one-page PDF.
    TMetafile* page = FPrev->GetMetaImage(FPrev->PageNumber());
    if (!page)
        return;
    Clipboard()->Clear();
    Clipboard()->Assign(page);
    Application->ProcessMessages();
}

void TqvPrevForm::ActionDispCopyExecute(TObject*)
{
    SendAltPrintScreen();
    Application->ProcessMessages();
}

void TqvPrevForm::ActionHardCopyExecute(TObject*)
{
    if (!FPrev)
        return;
    SendAltPrintScreen();
    Application->ProcessMessages();
    auto capture = std::make_unique<TBitmap>();
    capture->Assign(Clipboard());

    // However the copy ends, the printer settings and the page come back.
    RunThenFinish(
        [&] {
            if (!PrintDialog1->Execute())
                return;
            FPrev->qvSetPrinter()->GetPrinterInfo(false);
            const TRect target = HardCopyRect(Printer()->PageWidth(), capture->Width(), capture->Height());
            if (FPrev->AcrobatOut() || target.IsEmpty())
                return;
            Printer()->BeginDoc();
            // Nothing half drawn goes to the printer.
            TScopeGuard abandon([] { Printer()->Abort(); });
            Printer()->Canvas()->StretchDraw(target, capture.get());
            Application->ProcessMessages();
            abandon.Dismiss();
            Printer()->EndDoc();
        },
        [&] {
            capture.reset();
            FPrev->RestorePrinterSettings();
            DrawMetaImage();
            Application->ProcessMessages();
        });
}

// --- Closing --------------------------------------------------------------------------------

void TqvPrevForm::CloseBtnClick(TObject*)
{
    Close();
}

void TqvPrevForm::FormCloseQuery(TObject*, bool& CanClose)
{
    if (!FPrev)
        return;
    if (FPrev->OnFormCloseQuery)
        FPrev->OnFormCloseQuery(this, CanClose);
    if (CanClose) {
        FPrev->SetViewWidth(0);
        FPrev->SetViewHeight(0);
    }
}

void TqvPrevForm::FormClose(TObject*, TCloseAction& Action)
{
    if (!FPrev)
        return;
    if (FPrev->OnFormClose)
        FPrev->OnFormClose(this, Action);
    if (IsMDIChild())
        return;
    Shape1->SetVisible(false);
    Shape2->SetVisible(false);
    Image1->Picture()->SetGraphic(nullptr);
    if (FPrev->WindowClosed())
        Action = caFree;
}

void TqvPrevForm::FormDestroy(TObject*)
{
    if (FPrev && FPrev->OnFormDestroy)
        FPrev->OnFormDestroy(this);
}
