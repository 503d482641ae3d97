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
#include "window/QVPREVFRMState_p.h"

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
    if (!FState->FPrev)
        return;
    bool canPrint = !FState->FPrev->NoPrinter();
    if (FState->FPrev->OnPrintButtonClick) {
        FState->FPrev->OnPrintButtonClick(this, canPrint);
        if (!canPrint)
            return;
    }
    if (FState->FPrev->NoPrinter()) {
        Application->MessageBox(u"プリンタがインストールされていないので印刷できません．　　", u"　印刷",
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    const Integer page = FState->FPrev->PageNumber();
    FState->FPrev->SetPrintFromPage(0);
    FState->FPrev->SetPrintToPage(0);
    PrintDialog1->SetOptions(TPrintDialogOptions{poPageNums});
    PrintDialog1->SetFromPage(page);
    PrintDialog1->SetMinPage(1);
    PrintDialog1->SetMaxPage(FState->FPrev->PageCount());
    PrintDialog1->SetToPage(page);
    if (!PrintDialog1->Execute())
        return;

    SetBtnEnabled(PrintBtn, false);
    Repaint();
    FState->FPrev->qvSetPrinter()->GetPrinterInfo(false);
    if (PrintDialog1->PrintRange() == prAllPages) {
        FState->FPrev->SetPrintFromPage(PrintDialog1->MinPage());
        FState->FPrev->SetPrintToPage(PrintDialog1->MaxPage());
    } else if (PrintDialog1->PrintRange() == prPageNums) {
        FState->FPrev->SetPrintFromPage(PrintDialog1->FromPage());
        FState->FPrev->SetPrintToPage(PrintDialog1->ToPage());
    }
    try {
        FState->FPrev->Print();
    } catch (const Exception& e) {
        // The window goes back to its state before the print; the user learns why nothing
        // (or not everything) was printed.
        Application->ShowException(e);
    }
    // The printer chosen in the dialog served this print only.
    FState->FPrev->RestorePrinterSettings();
    FState->FPrev->SetPageNumber(page);
    DrawMetaImage();
    Screen->SetCursor(crDefault);
    Repaint();
}

// --- Printer and paper setup ----------------------------------------------------------------

void TqvPrevForm::PrinterSetBtnClick(TObject* Sender)
{
    if (!FState->FPrev)
        return;
    if (FState->FPrev->NoPrinter()) {
        Application->MessageBox(u"プリンタがインストールされていないので設定できません．　　",
                                u"　プリンタと用紙の設定", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A call from code (no Sender) applies the printer selected now, without the dialog.
    if (Sender && !FState->FPrev->qvSetPrinter()->ShowSetupDialog())
        return;

    bool frozen = false;
    // Whatever happens on the way, the page ends fitted whole and the window paints again.
    RunThenFinish(
        [&] {
            SetBtnEnabled(PrinterSetBtn, false);
            FState->FPrev->qvSetPrinter()->GetPrinterInfo(false);
            // The new settings are the ones that printing and the hard copy come back to.
            FState->FPrev->SavePrinterSettings();
            FState->FPrev->RecalcPaperSize();
            FState->FPrev->SetViewWidth(FState->FPrev->PaperWidth());
            FState->FPrev->SetViewHeight(FState->FPrev->PaperHeight());
            if (FState->FPrev->OnPrinterSetupDialog)
                FState->FPrev->OnPrinterSetupDialog(this);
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
    if (!FState->FPrev)
        return;
    // The page as recorded, whatever the zoom: the clipboard offers it as a metafile, as an
    // image of its physical size and as a one-page PDF.
    TMetafile* page = FState->FPrev->GetMetaImage(FState->FPrev->PageNumber());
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
    if (!FState->FPrev)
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
            FState->FPrev->qvSetPrinter()->GetPrinterInfo(false);
            const TRect target = HardCopyRect(Printer()->PageWidth(), capture->Width(), capture->Height());
            if (FState->FPrev->AcrobatOut() || target.IsEmpty())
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
            FState->FPrev->RestorePrinterSettings();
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
    if (!FState->FPrev)
        return;
    if (FState->FPrev->OnFormCloseQuery)
        FState->FPrev->OnFormCloseQuery(this, CanClose);
    if (CanClose) {
        FState->FPrev->SetViewWidth(0);
        FState->FPrev->SetViewHeight(0);
    }
}

void TqvPrevForm::FormClose(TObject*, TCloseAction& Action)
{
    if (!FState->FPrev)
        return;
    if (FState->FPrev->OnFormClose)
        FState->FPrev->OnFormClose(this, Action);
    if (IsMDIChild())
        return;
    Shape1->SetVisible(false);
    Shape2->SetVisible(false);
    Image1->Picture()->SetGraphic(nullptr);
    if (FState->FPrev->WindowClosed())
        Action = caFree;
}

void TqvPrevForm::FormDestroy(TObject*)
{
    if (FState->FPrev && FState->FPrev->OnFormDestroy)
        FState->FPrev->OnFormDestroy(this);
}
