// SPDX-License-Identifier: MIT
// Document recording: the working page image and the page list, continuous and static
// documents, and the image of one page for the preview and for printing.
#include "preview/qvPrev.h"

#include "platform/rtl/ObjectText.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/text/GdiText.h"
#include "platform/ui/Screen.h"
#include "preview/qvPrevState_p.h"
#include "printer/qvSetPrinter.h"

#include <algorithm>
#include <limits>

namespace {

// A 10.5-point font in tenths of a millimetre, as a character height without leading.
constexpr double kDefaultFontPoints = 10.5;

// The paper drawn when there is no paper size at all (no printer and no paper record):
// an A4 sheet, so that a page image never has a zero size.
constexpr Integer kFallbackPaperWidth = 2100;
constexpr Integer kFallbackPaperHeight = 2970;

// A length in the paper unit as the page image's physical unit; a size beyond what that can
// hold (only a damaged paper record gives one) saturates.
Integer HundredthsOfMillimetre(Integer tenths)
{
    return Integer(std::clamp<Int64>(Int64(tenths) * 10, std::numeric_limits<Integer>::min(),
                                     std::numeric_limits<Integer>::max()));
}

// What carries over from one page canvas to the next.
struct CanvasState {
    TFont font_;
    TPen pen_;
    TBrush brush_;
    TCopyMode copyMode_ = cmSrcCopy;
    Integer textFlags_ = 0;

    void TakeFrom(TCanvas& canvas)
    {
        // At the page font's resolution the copy is exact, an explicit width included.
        font_.SetPixelsPerInch(canvas.Font().PixelsPerInch());
        font_.Assign(&canvas.Font());
        // The height again, so that it stays exact in page units whatever resolution
        // the fonts carry.
        font_.SetHeight(canvas.Font().Height());
        pen_.Assign(&canvas.Pen());
        brush_.Assign(&canvas.Brush());
        copyMode_ = canvas.CopyMode();
        textFlags_ = canvas.TextFlags();
    }
    void GiveTo(TCanvas& canvas) const
    {
        canvas.Font().Assign(&font_);
        canvas.Font().SetHeight(font_.Height());
        canvas.Pen().Assign(&pen_);
        canvas.Brush().Assign(&brush_);
        canvas.SetCopyMode(copyMode_);
        canvas.SetTextFlags(textFlags_);
    }
};

} // namespace

TCanvas* TCustomqvPrev::Canvas() const
{
    return FState->FCanvas.get();
}

// Applies the linked printer settings to the platform printer before a document: the
// design-time paper when asked for, an external component's own settings otherwise, and in
// both cases the saved settings text read back. Then the geometry is computed afresh.
void TCustomqvPrev::State::ApplyPrinterSettings()
{
    if (!FNoPrinter) {
        if (FUseOriginPaperSize) {
            FqvSetPrinter->SetPaperNumber(FPaperNumber);
            FqvSetPrinter->SetOrientation(FOrientation != 0 ? poLandscape : poPortrait);
        } else if (FqvSetPrinter->Name() != u"Default") {
            FqvSetPrinter->CallSetting();
        }
        FSavePrinterNameStr = GetPrinterSettingsText();
    }
    if (!FSavePrinterNameStr.empty())
        SetPrinterSettingsText(FSavePrinterNameStr);
    CalcPaperSize();
}

void TCustomqvPrev::BeginDoc()
{
    Screen->SetCursor(FState->FCursor);
    TScopeGuard failed([this] { Screen->SetCursor(FState->SaveCursor); });
    FState->ApplyPrinterSettings();
    failed.Dismiss();
    FState->FBtnOptions.Exclude(boPrinterSetBtn);
    FState->ClearMetaImages();
    FState->FDrawType = dtCont;
    FState->FPageNumber = 1;
    FState->FPageCount = 1;
    FState->FPrintFromPage = 1;
    FState->CreatePageCanvas(true);
    FState->SetCanvasMapping(FState->FCanvas.get(), false);
}

void TCustomqvPrev::NewPage()
{
    if (FState->FDrawType == dtStat || !FState->FCanvas)
        return;
    CanvasState state;
    state.TakeFrom(*FState->FCanvas);
    FState->FCanvas.reset(); // finishes the page in the working image
    // A page number below 1 (set by the application) stores the page as page 1, as EndDoc does.
    const std::size_t page = std::size_t(std::max<Integer>(FState->FPageNumber, 1));
    FState->MetaImageList.resize(page);
    FState->MetaImageList[page - 1] = FState->CopyMetaImage(FState->FMetaImage.get());
    FState->FPageNumber = Integer(page) + 1;
    FState->CreatePageCanvas(false);
    state.GiveTo(*FState->FCanvas);
    FState->SetCanvasMapping(FState->FCanvas.get(), false);
}

void TCustomqvPrev::EndDoc()
{
    if (FState->FDrawType == dtStat)
        return;
    TScopeGuard idle([this] { Screen->SetCursor(FState->SaveCursor); });
    FState->FCanvas.reset();
    const std::size_t pages = std::size_t(std::max<Integer>(FState->FPageNumber, 1));
    FState->MetaImageList.resize(pages);
    FState->MetaImageList[pages - 1] = FState->CopyMetaImage(FState->FMetaImage.get());
    FState->FPageCount = Integer(pages);
    FState->FPageNumber = 1;
    FState->FPrintToPage = FState->FPageCount;
}

void TCustomqvPrev::StoreProcName(TPrevProc Value)
{
    FState->FProcName = std::move(Value);
    if (!FState->FProcName)
        return;
    FState->ApplyPrinterSettings();
    FState->ClearMetaImages();
    FState->FDrawType = dtStat;
    FState->CreatePageCanvas(true);
    FState->SetCanvasMapping(FState->FCanvas.get(), true);
}

TMetafile* TCustomqvPrev::GetMetaImage(Integer Page)
{
    switch (FState->FDrawType) {
    case dtNone:
        return nullptr;
    case dtCont: {
        // While a page is being recorded there is nothing to compose yet, and opening a
        // canvas on the working image would lose that page.
        if (FState->FCanvas)
            return nullptr;
        const Integer p = Page <= 0 ? 1 : (Page >= FState->FPageCount ? FState->FPageCount : Page);
        FState->CreatePageCanvas(false);
        TScopeGuard composed([this] { FState->FCanvas.reset(); });
        FState->SetCanvasMapping(FState->FCanvas.get(), !FState->FPrinting);
        // A page whose image could not be copied, or that was never recorded, is blank.
        const std::size_t index = std::size_t(std::max(p, 1) - 1);
        if (index < FState->MetaImageList.size() && FState->MetaImageList[index])
            FState->FCanvas->StretchDraw(Rect(0, 0, FState->FViewWidth, FState->FViewHeight),
                                         FState->MetaImageList[index].get());
        if (OnBeforeView)
            OnBeforeView(this, p);
        return FState->FMetaImage.get();
    }
    case dtStat: {
        FState->FPageNumber = Page <= 0 ? 1 : std::min(Page, FState->FPageCount);
        FState->FCanvas.reset();
        Screen->SetCursor(FState->FCursor);
        TScopeGuard drawn([this] {
            FState->FCanvas.reset();
            Screen->SetCursor(FState->SaveCursor);
        });
        FState->CalcPaperSize();
        FState->CreatePageCanvas(false);
        FState->SetCanvasMapping(FState->FCanvas.get(), true);
        Application->ProcessMessages();
        if (FState->FProcName)
            FState->FProcName();
        return FState->FMetaImage.get();
    }
    }
    return nullptr;
}

void TCustomqvPrev::State::CreatePageCanvas(bool NewImage)
{
    if (NewImage || !FMetaImage) {
        // The old image goes first: a canvas still open on it is abandoned and its recording
        // discarded.
        FMetaImage = std::make_unique<TMetafile>();
        FCanvas.reset();
        if (FViewWidth == 0)
            FViewWidth = FGeometry.paperWidth;
        if (FViewHeight == 0)
            FViewHeight = FGeometry.paperHeight;
        if (FViewWidth <= 0 || FViewHeight <= 0) {
            FViewWidth = kFallbackPaperWidth;
            FViewHeight = kFallbackPaperHeight;
        }
    }
    FMetaImage->SetMMWidth(HundredthsOfMillimetre(FViewWidth));
    FMetaImage->SetMMHeight(HundredthsOfMillimetre(FViewHeight));
    const HDC reference = FNoPrinter ? HDC(nullptr) : Printer()->Handle();
    FCanvas.reset();
    {
        TMetafileCanvas empty(*FMetaImage, reference);
    }
    MetaW = FMetaImage->Width();
    MetaH = FMetaImage->Height();
    FCanvas = std::make_unique<TMetafileCanvas>(*FMetaImage, reference);
    FCanvas->Font().SetPixelsPerInch(FGeometry.xResolution);
    FCanvas->Font().SetHeight(-Roundoff(kDefaultFontPoints * 254 / 72));
    FixFontWidth(FCanvas.get());
    Application->ProcessMessages();
}

void TCustomqvPrev::State::FixFontWidth(TCanvas* ACanvas)
{
    LOGFONTW font{};
    if (GetObjectW(ACanvas->Font().Handle(), sizeof font, &font) == 0 || font.lfWidth != 0)
        return;
    TEXTMETRICW metrics{};
    const HDC dc = ACanvas->Handle();
    const HGDIOBJ old = SelectObject(dc, ACanvas->Font().Handle());
    const bool measured = GetTextMetricsW(dc, &metrics) != 0;
    SelectObject(dc, old);
    // A font without a cell height cannot be measured; it keeps its free width.
    if (!measured || metrics.tmHeight == 0)
        return;
    font.lfWidth = (-font.lfHeight * metrics.tmAveCharWidth) / metrics.tmHeight;
    ACanvas->Font().SetHandle(CreateFontIndirectW(&font));
}

std::unique_ptr<TMetafile> TCustomqvPrev::State::CopyMetaImage(const TMetafile* Source)
{
    try {
        auto copy = std::make_unique<TMetafile>();
        if (Source)
            copy->Assign(Source);
        return copy;
    } catch (const Exception&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void TCustomqvPrev::State::ClearMetaImages()
{
    // A long document's pages go back to the system, not only to the heap.
    constexpr std::size_t kManyPages = 256;
    const bool many = MetaImageList.size() >= kManyPages;
    if (FDrawType == dtCont)
        MetaImageList.clear();
    // The image goes before its canvas: a canvas still open on it is abandoned and its
    // recording discarded.
    FMetaImage.reset();
    FCanvas.reset();
    if (many && MetaImageList.empty())
        ReleaseFreedMemory();
}

String TCustomqvPrev::State::GetPrinterSettingsText() const
{
    try {
        return ComponentToText(FqvSetPrinter);
    } catch (...) {
        // Settings that cannot be put into text give no snapshot; the empty text means
        // nothing to restore, so the settings in use stay as they are.
        return String();
    }
}

void TCustomqvPrev::State::SetPrinterSettingsText(const String& Text)
{
    TextToComponent(Text, FqvSetPrinter);
}

void TCustomqvPrev::SavePrinterSettings()
{
    FState->FSavePrinterNameStr = FState->GetPrinterSettingsText();
}

void TCustomqvPrev::RestorePrinterSettings()
{
    if (!FState->FSavePrinterNameStr.empty())
        FState->SetPrinterSettingsText(FState->FSavePrinterNameStr);
}

void TCustomqvPrev::DrawPageOnPrinter(Integer Page)
{
    TCanvas* canvas = Printer()->Canvas();
    FState->SetCanvasMapping(canvas, false);
    TMetafile* image = GetMetaImage(Page);
    const TRect view = FState->FInversePrint ? Rect(FState->FViewWidth, FState->FViewHeight, 0, 0)
                                             : Rect(0, 0, FState->FViewWidth, FState->FViewHeight);
    canvas->StretchDraw(view, image);
}
