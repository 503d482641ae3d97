// SPDX-License-Identifier: MIT
// The engine's property getters and the setters that only store their value.
#include "preview/qvPrev.h"

#include "preview/qvPrevState_p.h"

bool TCustomqvPrev::StrictLineBreak() const
{
    return FState->FStrictLineBreak;
}

void TCustomqvPrev::SetStrictLineBreak(bool Value)
{
    FState->FStrictLineBreak = Value;
}

bool TCustomqvPrev::HangingPunctuation() const
{
    return FState->FHangingPunctuation;
}

void TCustomqvPrev::SetHangingPunctuation(bool Value)
{
    FState->FHangingPunctuation = Value;
}

bool TCustomqvPrev::ImageDrag() const
{
    return FState->FImageDrag;
}

void TCustomqvPrev::SetImageDrag(bool Value)
{
    FState->FImageDrag = Value;
}

bool TCustomqvPrev::ImageShade() const
{
    return FState->FImageShade;
}

void TCustomqvPrev::SetImageShade(bool Value)
{
    FState->FImageShade = Value;
}

TColor TCustomqvPrev::FormColor() const
{
    return FState->FFormColor;
}

void TCustomqvPrev::SetFormColor(TColor Value)
{
    FState->FFormColor = Value;
}

const String& TCustomqvPrev::AboutVCL() const
{
    return FState->FAboutVCL;
}

TqvSetPrinter* TCustomqvPrev::qvSetPrinter() const
{
    return FState->FqvSetPrinter;
}

Integer TCustomqvPrev::LeftMargin() const
{
    return FState->FLeftMargin;
}

Integer TCustomqvPrev::TopMargin() const
{
    return FState->FTopMargin;
}

Integer TCustomqvPrev::RightMargin() const
{
    return FState->FRightMargin;
}

Integer TCustomqvPrev::BottomMargin() const
{
    return FState->FBottomMargin;
}

Integer TCustomqvPrev::HeaderMargin() const
{
    return FState->FHeaderMargin;
}

Integer TCustomqvPrev::FooterMargin() const
{
    return FState->FFooterMargin;
}

Integer TCustomqvPrev::PageCount() const
{
    return FState->FPageCount;
}

TqvPrevBtnOptions TCustomqvPrev::BtnOptions() const
{
    return FState->FBtnOptions;
}

void TCustomqvPrev::SetBtnOptions(TqvPrevBtnOptions Value)
{
    FState->FBtnOptions = Value;
}

const String& TCustomqvPrev::Title() const
{
    return FState->FTitle;
}

void TCustomqvPrev::SetTitle(const String& Value)
{
    FState->FTitle = Value;
}

TCursor TCustomqvPrev::Cursor() const
{
    return FState->FCursor;
}

void TCustomqvPrev::StoreCursor(TCursor Value)
{
    FState->FCursor = Value;
}

Integer TCustomqvPrev::FormLeft() const
{
    return FState->FFormLeft;
}

void TCustomqvPrev::SetFormLeft(Integer Value)
{
    FState->FFormLeft = Value;
}

Integer TCustomqvPrev::FormTop() const
{
    return FState->FFormTop;
}

void TCustomqvPrev::SetFormTop(Integer Value)
{
    FState->FFormTop = Value;
}

Integer TCustomqvPrev::FormWidth() const
{
    return FState->FFormWidth;
}

void TCustomqvPrev::SetFormWidth(Integer Value)
{
    FState->FFormWidth = Value;
}

Integer TCustomqvPrev::FormHeight() const
{
    return FState->FFormHeight;
}

void TCustomqvPrev::SetFormHeight(Integer Value)
{
    FState->FFormHeight = Value;
}

const String& TCustomqvPrev::FormName() const
{
    return FState->FFormName;
}

void TCustomqvPrev::SetFormName(const String& Value)
{
    FState->FFormName = Value;
}

TIcon* TCustomqvPrev::FormIcon() const
{
    return FState->FFormIcon.get();
}

bool TCustomqvPrev::FormIconBar() const
{
    return FState->FFormIconBar;
}

void TCustomqvPrev::SetFormIconBar(bool Value)
{
    FState->FFormIconBar = Value;
}

TBorderIcons TCustomqvPrev::FormBorderIcons() const
{
    return FState->FFormBorderIcons;
}

void TCustomqvPrev::SetFormBorderIcons(TBorderIcons Value)
{
    FState->FFormBorderIcons = Value;
}

TFormBorderStyle TCustomqvPrev::FormBorderStyle() const
{
    return FState->FFormBorderStyle;
}

void TCustomqvPrev::SetFormBorderStyle(TFormBorderStyle Value)
{
    FState->FFormBorderStyle = Value;
}

TPosition TCustomqvPrev::FormPosition() const
{
    return FState->FFormPosition;
}

void TCustomqvPrev::SetFormPosition(TPosition Value)
{
    FState->FFormPosition = Value;
}

bool TCustomqvPrev::FormCanMove() const
{
    return FState->FFormCanMove;
}

void TCustomqvPrev::SetFormCanMove(bool Value)
{
    FState->FFormCanMove = Value;
}

bool TCustomqvPrev::FormCanResize() const
{
    return FState->FFormCanResize;
}

void TCustomqvPrev::SetFormCanResize(bool Value)
{
    FState->FFormCanResize = Value;
}

TqvPrevFormWindowState TCustomqvPrev::FormWindowState() const
{
    return FState->FFormWindowState;
}

void TCustomqvPrev::SetFormWindowState(TqvPrevFormWindowState Value)
{
    FState->FFormWindowState = Value;
}

bool TCustomqvPrev::FormStatusBar() const
{
    return FState->FFormStatusBar;
}

void TCustomqvPrev::SetFormStatusBar(bool Value)
{
    FState->FFormStatusBar = Value;
}

const String& TCustomqvPrev::StatusBarText() const
{
    return FState->FStatusBarText;
}

void TCustomqvPrev::SetStatusBarText(const String& Value)
{
    FState->FStatusBarText = Value;
}

TColor TCustomqvPrev::PaperColor() const
{
    return FState->FPaperColor;
}

void TCustomqvPrev::SetPaperColor(TColor Value)
{
    FState->FPaperColor = Value;
}

bool TCustomqvPrev::ViewClip() const
{
    return FState->FViewClip;
}

void TCustomqvPrev::SetViewClip(bool Value)
{
    FState->FViewClip = Value;
}

Integer TCustomqvPrev::PrintOffsetX() const
{
    return FState->FPrintOffsetX;
}

void TCustomqvPrev::SetPrintOffsetX(Integer Value)
{
    FState->FPrintOffsetX = Value;
}

Integer TCustomqvPrev::PrintOffsetY() const
{
    return FState->FPrintOffsetY;
}

void TCustomqvPrev::SetPrintOffsetY(Integer Value)
{
    FState->FPrintOffsetY = Value;
}

TqvPrevZoomType TCustomqvPrev::ZoomType() const
{
    return FState->FZoomType;
}

void TCustomqvPrev::SetZoomType(TqvPrevZoomType Value)
{
    FState->FZoomType = Value;
}

bool TCustomqvPrev::InversePrint() const
{
    return FState->FInversePrint;
}

bool TCustomqvPrev::ImageVisible() const
{
    return FState->FImageVisible;
}

const TPrevProc& TCustomqvPrev::ProcName() const
{
    return FState->FProcName;
}

TForm* TCustomqvPrev::Form() const
{
    return FState->FForm;
}

void TCustomqvPrev::SetForm(TForm* Value)
{
    FState->FForm = Value;
}

TWinControl* TCustomqvPrev::FormParent() const
{
    return FState->FFormParent;
}

void TCustomqvPrev::SetFormParent(TWinControl* Value)
{
    FState->FFormParent = Value;
}

double TCustomqvPrev::PaperRatio() const
{
    return FState->FPaperRatio;
}

Integer TCustomqvPrev::PrintFromPage() const
{
    return FState->FPrintFromPage;
}

void TCustomqvPrev::SetPrintFromPage(Integer Value)
{
    FState->FPrintFromPage = Value;
}

Integer TCustomqvPrev::PrintToPage() const
{
    return FState->FPrintToPage;
}

void TCustomqvPrev::SetPrintToPage(Integer Value)
{
    FState->FPrintToPage = Value;
}

Integer TCustomqvPrev::PageNumber() const
{
    return FState->FPageNumber;
}

void TCustomqvPrev::SetPageNumber(Integer Value)
{
    FState->FPageNumber = Value;
}

bool TCustomqvPrev::UseOriginPaperSize() const
{
    return FState->FUseOriginPaperSize;
}

void TCustomqvPrev::SetUseOriginPaperSize(bool Value)
{
    FState->FUseOriginPaperSize = Value;
}

Integer TCustomqvPrev::PaperWidth() const
{
    return FState->FGeometry.paperWidth;
}

Integer TCustomqvPrev::PaperHeight() const
{
    return FState->FGeometry.paperHeight;
}

Integer TCustomqvPrev::PageWidth() const
{
    return FState->FGeometry.pageWidth;
}

Integer TCustomqvPrev::PageHeight() const
{
    return FState->FGeometry.pageHeight;
}

Integer TCustomqvPrev::ViewWidth() const
{
    return FState->FViewWidth;
}

Integer TCustomqvPrev::ViewHeight() const
{
    return FState->FViewHeight;
}

Integer TCustomqvPrev::TopOffset() const
{
    return FState->FGeometry.topOffset;
}

Integer TCustomqvPrev::BottomOffset() const
{
    return FState->FGeometry.bottomOffset;
}

Integer TCustomqvPrev::RightOffset() const
{
    return FState->FGeometry.rightOffset;
}

Integer TCustomqvPrev::LeftOffset() const
{
    return FState->FGeometry.leftOffset;
}

bool TCustomqvPrev::Printing() const
{
    return FState->FPrinting;
}

TqvPrevDrawType TCustomqvPrev::DrawType() const
{
    return FState->FDrawType;
}

bool TCustomqvPrev::NoPrinter() const
{
    return FState->FNoPrinter;
}

const String& TCustomqvPrev::DesignPaperName() const
{
    return FState->FPaperName;
}
