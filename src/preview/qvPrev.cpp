// SPDX-License-Identifier: MIT
// Construction, the printer-settings link, the property setters and the paper geometry.
#include "preview/qvPrev.h"

#include "platform/rtl/TypInfo.h"
#include "platform/ui/Screen.h"
#include "preview/PaperGeometry_p.h"
#include "preview/WidthConversion.h"
#include "preview/qvPrevState_p.h"
#include "printer/qvSetPrinter.h"

#include <limits>

QVPREV_REGISTER_CLASS(TCustomqvPrev)

namespace {

// The name of the platform printer's current printer.
String CurrentPrinterName()
{
    TPrinter* printer = Printer();
    const Integer index = printer->PrinterIndex();
    const std::vector<String>& names = printer->Printers();
    return index >= 0 && std::size_t(index) < names.size() ? names[std::size_t(index)] : String();
}

} // namespace

TCustomqvPrev::TCustomqvPrev(TComponent* AOwner) : TComponent(AOwner), FState(std::make_unique<State>(*this))
{
    // The constant defaults are the members' initializers; here only what depends on the
    // machine: the printers, the screen and its cursor.
    FState->FTempSetPrinter = new TqvSetPrinter(this);
    FState->FTempSetPrinter->SetName(u"Default");
    FState->FNoPrinter = FState->FTempSetPrinter->PrintersCount() == 0;
    if (!FState->FNoPrinter)
        FState->FTempSetPrinter->SetPrinterName(CurrentPrinterName());

    FState->FFormWidth = Screen->Width() * 2 / 3;
    FState->FFormHeight = Screen->Height() * 2 / 3;
    FState->FFormIcon = std::make_unique<TIcon>();
    FState->SaveCursor = Screen->Cursor();

    LinkSetPrinter(nullptr);
}

TCustomqvPrev::~TCustomqvPrev()
{
    FState->FFormIcon.reset();
    FState->ClearMetaImages();
}

bool TCustomqvPrev::Prepare()
{
    return true;
}

void TCustomqvPrev::LinkSetPrinter(TqvSetPrinter* Value)
{
    if (!Value || FState->FNoPrinter) {
        FState->FqvSetPrinter = FState->FTempSetPrinter;
    } else {
        FState->FqvSetPrinter = Value;
        Value->FreeNotification(this);
    }
    FState->FViewWidth = 0;
    FState->FViewHeight = 0;
    FState->CalcPaperSize();
}

void TCustomqvPrev::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (ComponentState().Contains(csDestroying))
        return;
    if (Operation == opRemove) {
        // A component being deleted may already have lost its class (plain delete), so the
        // linked one is recognised by its address too.
        if (AComponent == FState->FqvSetPrinter || AComponent->InheritsFrom(TqvSetPrinter::StaticClass()))
            FState->FqvSetPrinter = FState->FTempSetPrinter;
        // The bound window went away: nothing is bound or shown any more.
        if (AComponent == FState->FForm) {
            FState->FForm = nullptr;
            FState->FIsPrevFormShow = false;
        }
    } else if (ComponentState().Contains(csDesigning) &&
               AComponent->InheritsFrom(TqvSetPrinter::StaticClass())) {
        FState->FqvSetPrinter = static_cast<TqvSetPrinter*>(AComponent);
    }
}

void TCustomqvPrev::Loaded()
{
    inherited::Loaded();
    FState->FSavePrinterNameStr = FState->GetPrinterSettingsText();
}

void TCustomqvPrev::StoreMargin(Integer Index, Integer Value)
{
    const bool designing = ComponentState().Contains(csDesigning);
    if (designing)
        FState->CalcPaperSize();
    Integer* margin = nullptr;
    switch (Index) {
    case 1:
        margin = &FState->FTopMargin;
        break;
    case 2:
        margin = &FState->FBottomMargin;
        break;
    case 3:
        margin = &FState->FLeftMargin;
        break;
    case 4:
        margin = &FState->FRightMargin;
        break;
    case 5:
        margin = &FState->FHeaderMargin;
        break;
    case 6:
        margin = &FState->FFooterMargin;
        break;
    default:
        return;
    }
    if (*margin == Value)
        return;
    *margin = Value;
    if (!designing)
        return;
    switch (Index) {
    case 1:
        if (Value < FState->FGeometry.topOffset)
            FState->FTopMargin = FState->FGeometry.topOffset;
        if (FState->FTopMargin < FState->FHeaderMargin)
            FState->FHeaderMargin = FState->FTopMargin;
        break;
    case 2:
        if (Value < FState->FGeometry.paperHeight - FState->FGeometry.bottomOffset)
            FState->FBottomMargin = FState->FGeometry.paperHeight - FState->FGeometry.bottomOffset;
        if (FState->FBottomMargin < FState->FFooterMargin)
            FState->FFooterMargin = FState->FBottomMargin;
        break;
    case 3:
        if (Value < FState->FGeometry.leftOffset)
            FState->FLeftMargin = FState->FGeometry.leftOffset;
        break;
    case 4:
        if (Value < FState->FGeometry.paperWidth - FState->FGeometry.rightOffset)
            FState->FRightMargin = FState->FGeometry.paperWidth - FState->FGeometry.rightOffset;
        break;
    case 5:
        if (FState->FTopMargin < Value)
            FState->FHeaderMargin = FState->FTopMargin;
        break;
    case 6:
        if (FState->FBottomMargin < Value)
            FState->FFooterMargin = FState->FBottomMargin;
        break;
    }
}

void TCustomqvPrev::StorePageCount(Integer Value)
{
    if (Value > 0 && FState->FDrawType != dtCont)
        FState->FPageCount = Value;
}

void TCustomqvPrev::StoreFormIcon(const TIcon* Value)
{
    if (Value)
        FState->FFormIcon->Assign(Value);
    else
        FState->FFormIcon = std::make_unique<TIcon>();
}

void TCustomqvPrev::StoreInversePrint(bool Value)
{
    if (Value == FState->FInversePrint)
        return;
    FState->FInversePrint = Value;
    FState->CalcPaperSize();
}

void TCustomqvPrev::StoreViewWidth(Integer Value)
{
    if (Value >= 0)
        FState->FViewWidth = Value;
}

void TCustomqvPrev::StoreViewHeight(Integer Value)
{
    if (Value >= 0)
        FState->FViewHeight = Value;
}

// --- Geometry ----------------------------------------------------------------------------------

void TCustomqvPrev::State::CalcPaperSize()
{
    const bool useDesigned = FDesignedPaperWidth > 0 && FDesignedPaperHeight > 0 && FDrawType == dtStat;
    if (!FNoPrinter) {
        const TqvSetPrinter& sp = *FqvSetPrinter;
        const qvprev::PrinterPixelMetrics metrics{
            sp.PaperWidth(), sp.PaperHeight(), sp.PageWidth(),    sp.PageHeight(),  sp.LeftOffset(),
            sp.TopOffset(),  sp.RightOffset(), sp.BottomOffset(), sp.XResolution(), sp.YResolution()};
        TSize designed{FDesignedPaperWidth, FDesignedPaperHeight};
        // The linked component reads the orientation of the platform printer's record.
        if (useDesigned && sp.Orientation() == poLandscape)
            designed = TSize{FDesignedPaperHeight, FDesignedPaperWidth};
        FGeometry = qvprev::ComputePaperGeometry(metrics, FInversePrint, useDesigned ? &designed : nullptr);
    }
    // Without any paper size (no printer and no paper record yet) the ratio is A4's.
    FPaperRatio = qvprev::PaperRatio(FGeometry.paperWidth, FGeometry.paperHeight);
    if (FEngine.ComponentState().Contains(csDesigning)) {
        if (FGeometry.topOffset > FTopMargin)
            FTopMargin = FGeometry.topOffset;
        if (FGeometry.leftOffset > FLeftMargin)
            FLeftMargin = FGeometry.leftOffset;
        if (FGeometry.paperWidth - FGeometry.rightOffset > FRightMargin)
            FRightMargin = FGeometry.paperWidth - FGeometry.rightOffset;
        if (FGeometry.paperHeight - FGeometry.bottomOffset > FBottomMargin)
            FBottomMargin = FGeometry.paperHeight - FGeometry.bottomOffset;
        if (FTopMargin < FHeaderMargin)
            FHeaderMargin = FTopMargin;
        if (FBottomMargin < FFooterMargin)
            FFooterMargin = FBottomMargin;
    }
}

void TCustomqvPrev::RecalcPaperSize()
{
    FState->CalcPaperSize();
}

double TCustomqvPrev::ReadViewPaperRatio() const
{
    if (Int64(FState->FViewWidth) * FState->FViewHeight > 0)
        return double(FState->FViewHeight) / double(FState->FViewWidth);
    return qvprev::PaperRatio(FState->FGeometry.paperWidth, FState->FGeometry.paperHeight);
}

void TCustomqvPrev::DesignedPaperSize(Integer W, Integer H)
{
    if (Int64(W) * H != 0) {
        FState->FDesignedPaperWidth = W;
        FState->FDesignedPaperHeight = H;
    }
}

Integer TCustomqvPrev::Roundoff(double X)
{
    return qvprev::Roundoff(X);
}

String TCustomqvPrev::ToZenkaku(const String& S)
{
    return qvprev::ToZenkaku(S);
}

String TCustomqvPrev::ToHankaku(const String& S)
{
    return qvprev::ToHankaku(S);
}

String TCustomqvPrev::AlpToHank(const String& S)
{
    return qvprev::AlpToHank(S);
}

void TCustomqvPrev::State::SetCanvasMapping(TCanvas* ACanvas, bool PaintPaperToo)
{
    const HDC dc = ACanvas->Handle();
    SetMapMode(dc, MM_ANISOTROPIC);
    if (!FNoPrinter && ACanvas == Printer()->Canvas()) {
        SetWindowExtEx(dc, FGeometry.paperWidth, FGeometry.paperHeight, nullptr);
        SetViewportExtEx(dc, FGeometry.qvPaperWidth, FGeometry.qvPaperHeight, nullptr);
        // The printer's device origin is the corner of its printable area: the viewport
        // origin puts logical (0, 0) on the paper's corner.
        if (!FInversePrint) {
            SetWindowOrgEx(dc, -FPrintOffsetX, -FPrintOffsetY, nullptr);
            SetViewportOrgEx(dc, -FGeometry.paperLO, -FGeometry.paperTO, nullptr);
        } else {
            SetWindowOrgEx(dc, FPrintOffsetX, FPrintOffsetY, nullptr);
            SetViewportOrgEx(dc, FGeometry.qvPageWidth + FGeometry.paperLO - FGeometry.qvPaperWidth,
                             FGeometry.qvPageHeight + FGeometry.paperTO - FGeometry.qvPaperHeight, nullptr);
        }
    } else {
        SetWindowExtEx(dc, FViewWidth, FViewHeight, nullptr);
        SetViewportExtEx(dc, MetaW, MetaH, nullptr);
        if (PaintPaperToo)
            PaintPaper(ACanvas, FViewWidth, FViewHeight);
        // Without any paper geometry (no printer, no paper record) there is no printable
        // area to clip to.
        if (FViewClip && FGeometry.rightOffset > FGeometry.leftOffset &&
            FGeometry.bottomOffset > FGeometry.topOffset)
            IntersectClipRect(dc, FGeometry.leftOffset, FGeometry.topOffset, FGeometry.rightOffset,
                              FGeometry.bottomOffset);
    }
    ACanvas->Brush().SetStyle(bsClear);
}

void TCustomqvPrev::State::PaintPaper(TCanvas* ACanvas, Integer W, Integer H)
{
    if (FPrinting)
        return;
    ACanvas->Brush().SetColor(FPaperColor);
    ACanvas->FillRect(Rect(0, 0, W, H));
    if (FEngine.OnNoPrintDraw)
        FEngine.OnNoPrintDraw(&FEngine, FPageNumber);
    if (!FNoPrinter)
        FBinName = FqvSetPrinter->BinName();
    if (qvprev::ToZenkaku(FBinName).find(u"トラクタ") == String::npos)
        return;
    // Tractor-feed paper: sprocket holes 4 mm across, 4 mm from each side edge, every half
    // inch from 4 mm below the top, and the perforations half an inch from the side edges.
    TPen& pen = ACanvas->Pen();
    pen.SetWidth(0);
    pen.SetColor(clSilver);
    for (Integer y = 40;; y += 127) {
        ACanvas->Brush().SetColor(clBtnFace);
        ACanvas->Ellipse(40, y, 80, y + 40);
        ACanvas->Ellipse(W - 40, y, W - 80, y + 40);
        if (y >= H || y > std::numeric_limits<Integer>::max() - 127)
            break;
    }
    pen.SetStyle(psDot);
    ACanvas->MoveTo(127, 0);
    ACanvas->LineTo(127, H);
    ACanvas->MoveTo(W - 127, 0);
    ACanvas->LineTo(W - 127, H);
    ACanvas->Brush().SetColor(FPaperColor);
}

// --- TqvPrev -------------------------------------------------------------------------------

QVPREV_REGISTER_CLASS(TqvPrev)

TqvPrev::TqvPrev(TComponent* AOwner) : TCustomqvPrev(AOwner)
{
    FState->FAboutVCL = u"Version 9.03";
}
