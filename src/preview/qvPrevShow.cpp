// SPDX-License-Identifier: MIT
// Showing and printing: finding or creating the preview window, modal and modeless shows,
// drawing one page in the window, printing a page range, closing, and the special handling
// of a printer named like ACROBAT.
#include "preview/qvPrev.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/spool/Printers.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "preview/qvPrevState_p.h"
#include "printer/qvSetPrinter.h"

#include <algorithm>

namespace {

constexpr const char16_t* kEngineCaption = u"印刷プレビュー制御コンポーネント";
constexpr const char16_t* kShownModalText =
    u"表示中のフォームをモーダル表示で開くことはできません(矛盾)．　　";
constexpr const char16_t* kNoDrawingText = u"Canvasへの描画コードが見つかりません．　　";
constexpr const char16_t* kNoPrinterText = u"プリンタがインストールされていないので印刷できません．　　";
constexpr const char16_t* kNoPrinterCaption = u" 印刷";
constexpr Byte kPressedAndToggled = 0x81;

String UpperAscii(String s)
{
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    return s;
}

TqvPrevWindow* AsPreviewWindow(TObject* object)
{
    return dynamic_cast<TqvPrevWindow*>(object);
}

} // namespace

bool TCustomqvPrev::ReadAcrobatOut() const
{
    return UpperAscii(FState->FqvSetPrinter->PrinterName()).find(u"ACROBAT") != String::npos;
}

bool TCustomqvPrev::State::FindOrCreateForm()
{
    FAutoCreateForm = false;
    if (!FFormName.empty()) {
        const String wanted = UpperAscii(FFormName);
        for (Integer i = 0; i < Application->ComponentCount(); ++i) {
            TComponent* component = Application->Components(i);
            if (UpperAscii(component->Name()) != wanted)
                continue;
            if (TqvPrevWindow* window = AsPreviewWindow(component)) {
                if (!FForm)
                    FForm = window->AsForm();
                if (TqvPrevWindow* bound = AsPreviewWindow(FForm))
                    bound->SetqvPrev(&FEngine);
                return true;
            }
            if (!FForm) {
                FForm = dynamic_cast<TForm*>(component);
                if (!FForm)
                    throw EConvertError(u"The component " + component->Name() +
                                        u" named by FormName is not a window");
            }
            return false;
        }
        return false;
    }
    if (FForm) {
        FFormName = FForm->Name();
        if (TqvPrevWindow* window = AsPreviewWindow(FForm)) {
            window->SetqvPrev(&FEngine);
            return true;
        }
        return false;
    }
    const TqvPrevWindowFactory factory = qvPrevWindowFactory();
    if (!factory)
        return false;
    TqvPrevWindow* window = factory(&FEngine);
    FForm = window->AsForm();
    FFormName = FForm->Name() + u"__" + FEngine.Name();
    window->SetqvPrev(&FEngine);
    FAutoCreateForm = true;
    return true;
}

void TCustomqvPrev::ShowModal()
{
    if (!FState->fgDisplay)
        return;
    if (ReadAcrobatOut()) {
        if (FState->FDrawType == dtCont)
            Print();
        return;
    }
    if (FState->FIsPrevFormShow) {
        Application->MessageBox(kShownModalText, kEngineCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    FState->fgDisplay = false;
    TScopeGuard idle([this] { FState->fgDisplay = true; });

    if (FState->FindOrCreateForm()) {
        Prepare();
        FState->FIsPrevFormShow = true;
        TForm* window = FState->FForm;
        window->ShowModal();
        if (FState->FAutoCreateForm) {
            // The window frees itself once closed; free it now unless that happened already.
            for (Integer i = 0; i < ComponentCount(); ++i)
                if (Components(i) == window) {
                    window->Free();
                    break;
                }
            FState->FForm = nullptr;
            FState->FFormName.clear();
        }
    } else if (FState->FForm) {
        Prepare();
        FState->FIsPrevFormShow = true;
        // A failure of the window's modal show reaches the caller; the engine is idle again
        // either way, so a later show is not refused.
        TScopeGuard shown([this] {
            FState->FViewWidth = 0;
            FState->FViewHeight = 0;
            FState->FIsPrevFormShow = false;
        });
        FState->FForm->ShowModal();
    }
}

void TCustomqvPrev::Show()
{
    if (!FState->fgDisplay)
        return;
    if (ReadAcrobatOut()) {
        if (FState->FDrawType == dtCont)
            Print();
        return;
    }
    FState->fgDisplay = false;
    TScopeGuard idle([this] { FState->fgDisplay = true; });

    if (FState->FIsPrevFormShow) {
        if (TqvPrevWindow* window = AsPreviewWindow(FState->FForm))
            window->Show();
    } else if (FState->FindOrCreateForm()) {
        Prepare();
        if (TqvPrevWindow* window = AsPreviewWindow(FState->FForm))
            window->Show();
        FState->FIsPrevFormShow = true;
    }
}

bool TCustomqvPrev::Display(Integer Page)
{
    TqvPrevWindow* window = AsPreviewWindow(FState->FForm);
    if (!window || !FState->FForm->Visible() || !FState->fgDisplay || Page < 1 || Page > FState->FPageCount)
        return false;
    FState->fgDisplay = false;
    TScopeGuard idle([this] { FState->fgDisplay = true; });
    FState->FPageNumber = Page;
    window->DrawMetaImage();
    return true;
}

void TCustomqvPrev::Print()
{
    if (!FState->FForm || !FState->FForm->Visible())
        Prepare();
    if (FState->FDrawType == dtNone) {
        Application->MessageBox(kNoDrawingText, kEngineCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    TPrinter* printer = Printer();
    if (FState->FNoPrinter || printer->Printers().empty()) {
        Application->MessageBox(kNoPrinterText, kNoPrinterCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    FState->CalcPaperSize();

    Integer first = std::min(FState->FPrintFromPage, FState->FPrintToPage);
    Integer last = std::max(FState->FPrintFromPage, FState->FPrintToPage);
    if (first > FState->FPageCount)
        first = FState->FPageCount;
    if (last > FState->FPageCount)
        last = FState->FPageCount;
    if (first <= 0)
        first = 1;
    if (last <= 0)
        last = FState->FPageCount;

    // A printer named like ACROBAT is told that the Ctrl key is held for the job.
    const bool acrobat = ReadAcrobatOut();
    if (acrobat) {
        TKeyboardState keys{};
        GetKeyboardState(keys);
        FState->DefaultKeyState = keys[VK_CONTROL];
        keys[VK_CONTROL] = kPressedAndToggled;
        SetKeyboardState(keys);
    }
    TScopeGuard keyboard([&] {
        if (!acrobat)
            return;
        TKeyboardState keys{};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = FState->DefaultKeyState;
        SetKeyboardState(keys);
    });

    printer->SetTitle(!FState->FTitle.empty() ? FState->FTitle : Application->Title() + u"印刷");
    printer->BeginDoc();
    FState->FPrinting = true;
    Screen->SetCursor(FState->FCursor);
    // However the pages end, the job ends first, then the printing state and the cursor come
    // back, then the keyboard. A failure of ending the job (the spooler refusing it) reaches
    // the caller, unless a failure of the pages came first.
    TScopeGuard idle([this] {
        FState->FPrinting = false;
        Screen->SetCursor(FState->SaveCursor);
    });
    RunThenFinish(
        [&] {
            for (Integer page = first; page <= last; ++page) {
                DrawPageOnPrinter(page);
                Application->ProcessMessages();
                if (OnPrint)
                    OnPrint(this, page);
                if (page < last)
                    printer->NewPage();
            }
        },
        [printer] {
            SetMapMode(printer->Canvas()->Handle(), MM_TEXT);
            printer->EndDoc();
            Application->ProcessMessages();
        });
}

void TCustomqvPrev::Close()
{
    if (ReadAcrobatOut())
        return;
    if (TqvPrevWindow* window = AsPreviewWindow(FState->FForm))
        window->CloseBtnClick(FState->FForm);
}

void TCustomqvPrev::PrintWithDialog()
{
    if (TqvPrevWindow* window = AsPreviewWindow(FState->FForm))
        window->PrintBtnClick(this);
}

void TCustomqvPrev::StoreImageVisible(bool Value)
{
    if (Value == FState->FImageVisible)
        return;
    FState->FImageVisible = Value;
    TqvPrevWindow* window = AsPreviewWindow(FState->FForm);
    if (!window)
        return;
    if (Value) {
        window->SetPageImageVisible(true, FState->FImageShade);
        Display(FState->FPageNumber);
    } else {
        window->SetPageImageVisible(false, false);
    }
}

bool TCustomqvPrev::CallPrepare()
{
    return Prepare();
}

bool TCustomqvPrev::WindowClosed()
{
    FState->FIsPrevFormShow = false;
    if (!FState->FAutoCreateForm)
        return false;
    FState->FForm = nullptr;
    FState->FFormName.clear();
    return true;
}
