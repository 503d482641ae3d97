// SPDX-License-Identifier: MIT
// Showing and printing: finding or creating the preview window, modal and modeless shows,
// drawing one page in the window, printing a page range, closing, and the special handling
// of a printer named like ACROBAT.
#include "preview/qvPrev.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/spool/Printers.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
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
    return UpperAscii(FqvSetPrinter->PrinterName()).find(u"ACROBAT") != String::npos;
}

bool TCustomqvPrev::FindOrCreateForm()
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
                    bound->SetqvPrev(this);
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
            window->SetqvPrev(this);
            return true;
        }
        return false;
    }
    const TqvPrevWindowFactory factory = qvPrevWindowFactory();
    if (!factory)
        return false;
    TqvPrevWindow* window = factory(this);
    FForm = window->AsForm();
    FFormName = FForm->Name() + u"__" + Name();
    window->SetqvPrev(this);
    FAutoCreateForm = true;
    return true;
}

void TCustomqvPrev::ShowModal()
{
    if (!fgDisplay)
        return;
    if (ReadAcrobatOut()) {
        if (FDrawType == dtCont)
            Print();
        return;
    }
    if (FIsPrevFormShow) {
        Application->MessageBox(kShownModalText, kEngineCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    fgDisplay = false;
    TScopeGuard idle([this] { fgDisplay = true; });

    if (FindOrCreateForm()) {
        Prepare();
        FIsPrevFormShow = true;
        TForm* window = FForm;
        window->ShowModal();
        if (FAutoCreateForm) {
            // The window frees itself once closed; free it now unless that happened already.
            for (Integer i = 0; i < ComponentCount(); ++i)
                if (Components(i) == window) {
                    window->Free();
                    break;
                }
            FForm = nullptr;
            FFormName.clear();
        }
    } else if (FForm) {
        Prepare();
        FIsPrevFormShow = true;
        // A failure of the window's modal show reaches the caller; the engine is idle again
        // either way, so a later show is not refused.
        TScopeGuard shown([this] {
            FViewWidth = 0;
            FViewHeight = 0;
            FIsPrevFormShow = false;
        });
        FForm->ShowModal();
    }
}

void TCustomqvPrev::Show()
{
    if (!fgDisplay)
        return;
    if (ReadAcrobatOut()) {
        if (FDrawType == dtCont)
            Print();
        return;
    }
    fgDisplay = false;
    TScopeGuard idle([this] { fgDisplay = true; });

    if (FIsPrevFormShow) {
        if (TqvPrevWindow* window = AsPreviewWindow(FForm))
            window->Show();
    } else if (FindOrCreateForm()) {
        Prepare();
        if (TqvPrevWindow* window = AsPreviewWindow(FForm))
            window->Show();
        FIsPrevFormShow = true;
    }
}

bool TCustomqvPrev::Display(Integer Page)
{
    TqvPrevWindow* window = AsPreviewWindow(FForm);
    if (!window || !FForm->Visible() || !fgDisplay || Page < 1 || Page > FPageCount)
        return false;
    fgDisplay = false;
    TScopeGuard idle([this] { fgDisplay = true; });
    FPageNumber = Page;
    window->DrawMetaImage();
    return true;
}

void TCustomqvPrev::Print()
{
    if (!FForm || !FForm->Visible())
        Prepare();
    if (FDrawType == dtNone) {
        Application->MessageBox(kNoDrawingText, kEngineCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    TPrinter* printer = Printer();
    if (FNoPrinter || printer->Printers().empty()) {
        Application->MessageBox(kNoPrinterText, kNoPrinterCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CalcPaperSize();

    Integer first = std::min(FPrintFromPage, FPrintToPage);
    Integer last = std::max(FPrintFromPage, FPrintToPage);
    if (first > FPageCount)
        first = FPageCount;
    if (last > FPageCount)
        last = FPageCount;
    if (first <= 0)
        first = 1;
    if (last <= 0)
        last = FPageCount;

    // A printer named like ACROBAT is told that the Ctrl key is held for the job.
    const bool acrobat = ReadAcrobatOut();
    if (acrobat) {
        TKeyboardState keys{};
        GetKeyboardState(keys);
        DefaultKeyState = keys[VK_CONTROL];
        keys[VK_CONTROL] = kPressedAndToggled;
        SetKeyboardState(keys);
    }
    TScopeGuard keyboard([&] {
        if (!acrobat)
            return;
        TKeyboardState keys{};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = DefaultKeyState;
        SetKeyboardState(keys);
    });

    printer->SetTitle(!FTitle.empty() ? FTitle : Application->Title() + u"印刷");
    printer->BeginDoc();
    FPrinting = true;
    Screen->SetCursor(FCursor);
    // However the pages end, the job ends first, then the printing state and the cursor come
    // back, then the keyboard. A failure of ending the job (the spooler refusing it) reaches
    // the caller, unless a failure of the pages came first.
    TScopeGuard idle([this] {
        FPrinting = false;
        Screen->SetCursor(SaveCursor);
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
    if (TqvPrevWindow* window = AsPreviewWindow(FForm))
        window->CloseBtnClick(FForm);
}

void TCustomqvPrev::PrintWithDialog()
{
    if (TqvPrevWindow* window = AsPreviewWindow(FForm))
        window->PrintBtnClick(this);
}

void TCustomqvPrev::StoreImageVisible(bool Value)
{
    if (Value == FImageVisible)
        return;
    FImageVisible = Value;
    TqvPrevWindow* window = AsPreviewWindow(FForm);
    if (!window)
        return;
    if (Value) {
        window->SetPageImageVisible(true, FImageShade);
        Display(FPageNumber);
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
    FIsPrevFormShow = false;
    if (!FAutoCreateForm)
        return false;
    FForm = nullptr;
    FFormName.clear();
    return true;
}
