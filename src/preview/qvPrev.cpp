// SPDX-License-Identifier: MIT
// Construction, the printer-settings link, the property setters and the paper geometry.
#include "preview/qvPrev.h"

#include "platform/rtl/TypInfo.h"
#include "platform/ui/Screen.h"
#include "preview/PaperGeometry.h"
#include "preview/WidthConversion.h"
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

TCustomqvPrev::TCustomqvPrev(TComponent* AOwner) : TComponent(AOwner)
{
    // The constant defaults are the members' initializers; here only what depends on the
    // machine: the printers, the screen and its cursor.
    FTempSetPrinter = new TqvSetPrinter(this);
    FTempSetPrinter->SetName(u"Default");
    FNoPrinter = FTempSetPrinter->PrintersCount() == 0;
    if (!FNoPrinter)
        FTempSetPrinter->SetPrinterName(CurrentPrinterName());

    FFormWidth = Screen->Width() * 2 / 3;
    FFormHeight = Screen->Height() * 2 / 3;
    FFormIcon = std::make_unique<TIcon>();
    SaveCursor = Screen->Cursor();

    LinkSetPrinter(nullptr);
}

TCustomqvPrev::~TCustomqvPrev()
{
    FFormIcon.reset();
    ClearMetaImages();
}

bool TCustomqvPrev::Prepare()
{
    return true;
}

void TCustomqvPrev::LinkSetPrinter(TqvSetPrinter* Value)
{
    if (!Value || FNoPrinter) {
        FqvSetPrinter = FTempSetPrinter;
    } else {
        FqvSetPrinter = Value;
        Value->FreeNotification(this);
    }
    FViewWidth = 0;
    FViewHeight = 0;
    CalcPaperSize();
}

void TCustomqvPrev::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (ComponentState().Contains(csDestroying))
        return;
    if (Operation == opRemove) {
        // A component being deleted may already have lost its class (plain delete), so the
        // linked one is recognised by its address too.
        if (AComponent == FqvSetPrinter || AComponent->InheritsFrom(TqvSetPrinter::StaticClass()))
            FqvSetPrinter = FTempSetPrinter;
        // The bound window went away: nothing is bound or shown any more.
        if (AComponent == FForm) {
            FForm = nullptr;
            FIsPrevFormShow = false;
        }
    } else if (ComponentState().Contains(csDesigning) &&
               AComponent->InheritsFrom(TqvSetPrinter::StaticClass())) {
        FqvSetPrinter = static_cast<TqvSetPrinter*>(AComponent);
    }
}

void TCustomqvPrev::Loaded()
{
    inherited::Loaded();
    FSavePrinterNameStr = GetPrinterSettingsText();
}

void TCustomqvPrev::StoreMargin(Integer Index, Integer Value)
{
    const bool designing = ComponentState().Contains(csDesigning);
    if (designing)
        CalcPaperSize();
    Integer* margin = nullptr;
    switch (Index) {
    case 1:
        margin = &FTopMargin;
        break;
    case 2:
        margin = &FBottomMargin;
        break;
    case 3:
        margin = &FLeftMargin;
        break;
    case 4:
        margin = &FRightMargin;
        break;
    case 5:
        margin = &FHeaderMargin;
        break;
    case 6:
        margin = &FFooterMargin;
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
        if (Value < FGeometry.topOffset)
            FTopMargin = FGeometry.topOffset;
        if (FTopMargin < FHeaderMargin)
            FHeaderMargin = FTopMargin;
        break;
    case 2:
        if (Value < FGeometry.paperHeight - FGeometry.bottomOffset)
            FBottomMargin = FGeometry.paperHeight - FGeometry.bottomOffset;
        if (FBottomMargin < FFooterMargin)
            FFooterMargin = FBottomMargin;
        break;
    case 3:
        if (Value < FGeometry.leftOffset)
            FLeftMargin = FGeometry.leftOffset;
        break;
    case 4:
        if (Value < FGeometry.paperWidth - FGeometry.rightOffset)
            FRightMargin = FGeometry.paperWidth - FGeometry.rightOffset;
        break;
    case 5:
        if (FTopMargin < Value)
            FHeaderMargin = FTopMargin;
        break;
    case 6:
        if (FBottomMargin < Value)
            FFooterMargin = FBottomMargin;
        break;
    }
}

void TCustomqvPrev::StorePageCount(Integer Value)
{
    if (Value > 0 && FDrawType != dtCont)
        FPageCount = Value;
}

void TCustomqvPrev::StoreFormIcon(const TIcon* Value)
{
    if (Value)
        FFormIcon->Assign(Value);
    else
        FFormIcon = std::make_unique<TIcon>();
}

void TCustomqvPrev::StoreInversePrint(bool Value)
{
    if (Value == FInversePrint)
        return;
    FInversePrint = Value;
    CalcPaperSize();
}

void TCustomqvPrev::StoreViewWidth(Integer Value)
{
    if (Value >= 0)
        FViewWidth = Value;
}

void TCustomqvPrev::StoreViewHeight(Integer Value)
{
    if (Value >= 0)
        FViewHeight = Value;
}

// --- Geometry ----------------------------------------------------------------------------------

void TCustomqvPrev::CalcPaperSize()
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
    if (ComponentState().Contains(csDesigning)) {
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

double TCustomqvPrev::ReadViewPaperRatio() const
{
    if (Int64(FViewWidth) * FViewHeight > 0)
        return double(FViewHeight) / double(FViewWidth);
    return qvprev::PaperRatio(FGeometry.paperWidth, FGeometry.paperHeight);
}

void TCustomqvPrev::DesignedPaperSize(Integer W, Integer H)
{
    if (Int64(W) * H != 0) {
        FDesignedPaperWidth = W;
        FDesignedPaperHeight = H;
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

void TCustomqvPrev::SetCanvasMapping(TCanvas* ACanvas, bool PaintPaperToo)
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

void TCustomqvPrev::PaintPaper(TCanvas* ACanvas, Integer W, Integer H)
{
    if (FPrinting)
        return;
    ACanvas->Brush().SetColor(FPaperColor);
    ACanvas->FillRect(Rect(0, 0, W, H));
    if (OnNoPrintDraw)
        OnNoPrintDraw(this, FPageNumber);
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
    FAboutVCL = u"Version 9.03";
}
