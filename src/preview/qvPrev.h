// The preview engine: a non-visual component that owns the paper geometry in the paper unit
// (tenths of a millimetre), records the pages of a document as page images, composes the
// image of one page for the preview window and for printing, and keeps the settings that the
// preview window applies to itself.
//
// Continuous documents:
//
//   TqvPrev* prev = new TqvPrev(owner);
//   prev->BeginDoc();                       // page 1 open on prev->Canvas()
//   prev->Canvas()->TextOut(100, 100, u"...");   // paper units from the paper's corner
//   prev->NewPage();                        // page 1 stored, page 2 open (same font, pen, brush)
//   prev->EndDoc();                         // PageCount() == 2
//   TMetafile* page = prev->GetMetaImage(2);    // paper colour + page 2 + OnBeforeView
//
// Static documents: SetProcName(procedure) and SetPageCount(n); GetMetaImage(p) sets
// PageNumber to p and calls the procedure to draw that page on Canvas().
//
// The geometry comes from the linked printer-settings component (qvSetPrinter(); the
// engine's own internal component named "Default" unless another one is linked). On a
// machine without printers it comes from the design-time paper record read from form data.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Event.h"
#include "platform/rtl/Set.h"
#include "platform/gdi/Graphics.h"
#include "platform/ui/Icon.h"
#include "platform/text/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "preview/qvPrevTypes.h"
#include "preview/qvPrevWindow.h"

#include <memory>
#include <vector>

class TqvSetPrinter;
class TReader;
class TWriter;
class TStream;

using TqvPrevBtnOptions = TSet<TqvPrevBtnOption>;

class TCustomqvPrev : public TComponent {
    QVPREV_CLASS(TCustomqvPrev, TComponent);

public:
    explicit TCustomqvPrev(TComponent* AOwner);
    ~TCustomqvPrev() override;

    // Form data: DesignPaperValue (the design-time paper record) and PrinterData (the
    // internal printer-settings component), after the published properties.
    void DefineProperties(TFiler& Filer) override;
    // Saves the linked printer-settings component as text (the settings every document
    // start reads back).
    void Loaded() override;
    // A printer-settings component going away links the internal one again; one inserted
    // while designing is linked.
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Virtual operations, in their slot order.
protected:
    virtual void BeginDoc();
    virtual void NewPage();
    virtual void EndDoc();

public:
    // Shows the preview window modally (it is found by FormName, taken from Form, or
    // created and owned by the engine, and freed again after its modal show), or, on a
    // printer named like ACROBAT, prints a continuous document without a window.
    virtual void ShowModal();
    // Shows the preview window modelessly; a second call brings it forward.
    virtual void Show();
    // Prints the pages PrintFromPage .. PrintToPage (both 0: all) on the linked printer.
    virtual void Print();

protected:
    // Hook for a descendant to make its document ready; the engine's returns true.
    virtual bool Prepare();
    // Runs the window's print command (print dialog, then Print).
    virtual void PrintWithDialog();

public:
    // Draws page Page in the shown window; false (and nothing changed) when the window is not
    // shown, the engine is busy or Page is out of range.
    virtual bool Display(Integer Page);
    // The image of one page in the working page image: continuous mode composes the paper
    // colour (not while printing), the recorded page and what OnBeforeView draws; static mode
    // makes the page current and lets the drawing procedure draw it. Null before any
    // document. The image belongs to the engine and changes with the next call.
    virtual TMetafile* GetMetaImage(Integer Page);
    // Runs the window's close command.
    virtual void Close();

    // --- Geometry --------------------------------------------------------------------------

    // ViewHeight / ViewWidth when a view size is set, else PaperHeight / PaperWidth; the
    // ratio of A4 when there is no paper size at all.
    double ReadViewPaperRatio() const;
    double ViewPaperRatio() const { return ReadViewPaperRatio(); }
    // The portrait paper size (paper unit) a static document was designed for; W * H == 0
    // changes nothing. Takes effect at the next geometry computation in static mode when
    // both values are positive.
    void DesignedPaperSize(Integer W, Integer H);
    // Rounding of the engine: halves away from zero.
    static Integer Roundoff(double X);

    // --- Width conversion ------------------------------------------------------------------
    static String ToZenkaku(const String& S);
    static String ToHankaku(const String& S);
    static String AlpToHank(const String& S);

    // --- Drawing: font, pen, brush and shapes ------------------------------------------------


    // --- Drawing: anchored text ------------------------------------------------------------


    // --- Drawing: justified, vertical, fitted and special text -------------------------------


    // --- Drawing: postal-code boxes ----------------------------------------------------------


    // --- Drawing: running text with kinsoku --------------------------------------------------


    // --- Drawing: pictures -------------------------------------------------------------------


    // --- Published properties (TqvPrev publishes them) --------------------------------------

    bool ImageDrag() const { return FImageDrag; }
    void SetImageDrag(bool Value) { FImageDrag = Value; }
    bool ImageShade() const { return FImageShade; }
    void SetImageShade(bool Value) { FImageShade = Value; }
    TColor FormColor() const { return FFormColor; }
    void SetFormColor(TColor Value) { FFormColor = Value; }
    const String& AboutVCL() const { return FAboutVCL; }

    TqvSetPrinter* qvSetPrinter() const { return FqvSetPrinter; }
    // Links Value (the internal component when Value is null or no printer is installed),
    // resets the view size and recomputes the geometry.
    void LinkSetPrinter(TqvSetPrinter* Value);

    Integer LeftMargin() const { return FLeftMargin; }
    Integer TopMargin() const { return FTopMargin; }
    Integer RightMargin() const { return FRightMargin; }
    Integer BottomMargin() const { return FBottomMargin; }
    Integer HeaderMargin() const { return FHeaderMargin; }
    Integer FooterMargin() const { return FFooterMargin; }
    // Index 1 top, 2 bottom, 3 left, 4 right, 5 header, 6 footer. Stored as given at run
    // time; while designing kept at least as wide as the unprintable strips, with header and
    // footer inside the top and bottom margins.
    void StoreMargin(Integer Index, Integer Value);
    void SetLeftMargin(Integer Value) { StoreMargin(3, Value); }
    void SetTopMargin(Integer Value) { StoreMargin(1, Value); }
    void SetRightMargin(Integer Value) { StoreMargin(4, Value); }
    void SetBottomMargin(Integer Value) { StoreMargin(2, Value); }
    void SetHeaderMargin(Integer Value) { StoreMargin(5, Value); }
    void SetFooterMargin(Integer Value) { StoreMargin(6, Value); }

    Integer PageCount() const { return FPageCount; }
    // Values <= 0 and continuous documents (which count their own pages) are ignored.
    void StorePageCount(Integer Value);
    void SetPageCount(Integer Value) { StorePageCount(Value); }

    TqvPrevBtnOptions BtnOptions() const { return FBtnOptions; }
    void SetBtnOptions(TqvPrevBtnOptions Value) { FBtnOptions = Value; }
    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    TCursor Cursor() const { return FCursor; }
    void StoreCursor(TCursor Value) { FCursor = Value; }
    void SetCursor(TCursor Value) { StoreCursor(Value); }

    Integer FormLeft() const { return FFormLeft; }
    void SetFormLeft(Integer Value) { FFormLeft = Value; }
    Integer FormTop() const { return FFormTop; }
    void SetFormTop(Integer Value) { FFormTop = Value; }
    Integer FormWidth() const { return FFormWidth; }
    void SetFormWidth(Integer Value) { FFormWidth = Value; }
    Integer FormHeight() const { return FFormHeight; }
    void SetFormHeight(Integer Value) { FFormHeight = Value; }
    const String& FormName() const { return FFormName; }
    void SetFormName(const String& Value) { FFormName = Value; }
    // The engine's own copy of the window icon; never empty (an empty icon when none).
    TIcon* FormIcon() const { return FFormIcon.get(); }
    // Copies Value's picture; null makes the engine's icon empty. Never takes Value over.
    void StoreFormIcon(const TIcon* Value);
    void SetFormIcon(const TIcon* Value) { StoreFormIcon(Value); }
    bool FormIconBar() const { return FFormIconBar; }
    void SetFormIconBar(bool Value) { FFormIconBar = Value; }
    TBorderIcons FormBorderIcons() const { return FFormBorderIcons; }
    void SetFormBorderIcons(TBorderIcons Value) { FFormBorderIcons = Value; }
    TFormBorderStyle FormBorderStyle() const { return FFormBorderStyle; }
    void SetFormBorderStyle(TFormBorderStyle Value) { FFormBorderStyle = Value; }
    TPosition FormPosition() const { return FFormPosition; }
    void SetFormPosition(TPosition Value) { FFormPosition = Value; }
    bool FormCanMove() const { return FFormCanMove; }
    void SetFormCanMove(bool Value) { FFormCanMove = Value; }
    bool FormCanResize() const { return FFormCanResize; }
    void SetFormCanResize(bool Value) { FFormCanResize = Value; }
    TqvPrevFormWindowState FormWindowState() const { return FFormWindowState; }
    void SetFormWindowState(TqvPrevFormWindowState Value) { FFormWindowState = Value; }
    bool FormStatusBar() const { return FFormStatusBar; }
    void SetFormStatusBar(bool Value) { FFormStatusBar = Value; }
    const String& StatusBarText() const { return FStatusBarText; }
    void SetStatusBarText(const String& Value) { FStatusBarText = Value; }
    TColor PaperColor() const { return FPaperColor; }
    void SetPaperColor(TColor Value) { FPaperColor = Value; }
    bool ViewClip() const { return FViewClip; }
    void SetViewClip(bool Value) { FViewClip = Value; }
    Integer PrintOffsetX() const { return FPrintOffsetX; }
    void SetPrintOffsetX(Integer Value) { FPrintOffsetX = Value; }
    Integer PrintOffsetY() const { return FPrintOffsetY; }
    void SetPrintOffsetY(Integer Value) { FPrintOffsetY = Value; }
    TqvPrevZoomType ZoomType() const { return FZoomType; }
    void SetZoomType(TqvPrevZoomType Value) { FZoomType = Value; }
    bool InversePrint() const { return FInversePrint; }
    // A change recomputes the geometry (the unprintable strips swap sides).
    void StoreInversePrint(bool Value);
    void SetInversePrint(bool Value) { StoreInversePrint(Value); }

    // Events. The window's events carry the window as Sender, the engine's the engine.
    TNotifyEvent OnFormShow;
    TEvent<void(TObject* Sender, TCloseAction& Action)> OnFormClose;
    TEvent<void(TObject* Sender, bool& CanClose)> OnFormCloseQuery;
    TNotifyEvent OnFormDestroy;
    TqvPrevPageEvent OnResize;
    TqvPrevPageEvent OnPrint;
    TNotifyEvent OnPrinterSetupDialog;
    TqvPrintButtonEvent OnPrintButtonClick;
    TqvPrevPageEvent OnBeforeView;
    TqvPrevPageEvent OnAfterView;
    TqvPrevPageEvent OnNoPrintDraw;

    // --- Public properties -------------------------------------------------------------------

    bool ImageVisible() const { return FImageVisible; }
    // Shows or hides the window's page image with its frame (and shade, by ImageShade);
    // showing it draws the current page again.
    void StoreImageVisible(bool Value);
    void SetImageVisible(bool Value) { StoreImageVisible(Value); }
    // True when the linked printer's name contains ACROBAT (ASCII case ignored).
    bool ReadAcrobatOut() const;
    bool AcrobatOut() const { return ReadAcrobatOut(); }
    // The open page canvas (null when no page is open); the drawing operations draw on it.
    TCanvas* Canvas() const;
    const TPrevProc& ProcName() const { return FProcName; }
    // Starts a static document drawn by Value (an empty Value only clears the procedure).
    void StoreProcName(TPrevProc Value);
    void SetProcName(TPrevProc Value) { StoreProcName(std::move(Value)); }
    TForm* Form() const { return FForm; }
    void SetForm(TForm* Value) { FForm = Value; }
    TWinControl* FormParent() const { return FFormParent; }
    void SetFormParent(TWinControl* Value) { FFormParent = Value; }
    double PaperRatio() const { return FPaperRatio; }
    Integer PrintFromPage() const { return FPrintFromPage; }
    void SetPrintFromPage(Integer Value) { FPrintFromPage = Value; }
    Integer PrintToPage() const { return FPrintToPage; }
    void SetPrintToPage(Integer Value) { FPrintToPage = Value; }
    Integer PageNumber() const { return FPageNumber; }
    void SetPageNumber(Integer Value) { FPageNumber = Value; }
    bool UseOriginPaperSize() const { return FUseOriginPaperSize; }
    void SetUseOriginPaperSize(bool Value) { FUseOriginPaperSize = Value; }
    Integer PaperWidth() const { return FPaperWidth; }
    Integer PaperHeight() const { return FPaperHeight; }
    Integer PageWidth() const { return FPageWidth; }
    Integer PageHeight() const { return FPageHeight; }
    Integer ViewWidth() const { return FViewWidth; }
    Integer ViewHeight() const { return FViewHeight; }
    // Negative values are ignored.
    void StoreViewWidth(Integer Value);
    void StoreViewHeight(Integer Value);
    void SetViewWidth(Integer Value) { StoreViewWidth(Value); }
    void SetViewHeight(Integer Value) { StoreViewHeight(Value); }
    Integer TopOffset() const { return FTopOffset; }
    Integer BottomOffset() const { return FBottomOffset; }
    Integer RightOffset() const { return FRightOffset; }
    Integer LeftOffset() const { return FLeftOffset; }
    bool Printing() const { return FPrinting; }

    // --- For the preview window ----------------------------------------------------------------

    TqvPrevDrawType DrawType() const { return FDrawType; }
    // True when no printer was installed at construction (fixed for the engine's life).
    bool NoPrinter() const { return FNoPrinter; }
    // The paper name of the design-time paper record (shown when there is no printer).
    const String& DesignPaperName() const { return FPaperName; }
    // Saves the linked printer-settings component as text, and reads the saved text back
    // into it (after a print dialog changed the printer for one print).
    void SavePrinterSettings();
    void RestorePrinterSettings();
    // Recomputes the geometry from the linked component (after a printer-setup dialog).
    void RecalcPaperSize() { CalcPaperSize(); }
    // Runs the Prepare hook (through the virtual table), as the window does when it binds.
    bool CallPrepare();
    // The bound window has closed: the engine is no longer shown. True when the engine
    // created that window, which it then forgets (the window frees itself).
    bool WindowClosed();

    // For printing: draws page Page on the platform printer's canvas during a job. The paper
    // unit is mapped onto the printer's pixels with logical (0, 0) on the paper's corner and
    // the print offsets applied; the page composed by GetMetaImage is drawn into the view
    // rectangle, turned by 180 degrees with InversePrint. The paper colour is painted only
    // when the engine is not printing.
    void DrawPageOnPrinter(Integer Page);

protected:
    String FAboutVCL;
    Integer FDesignedPaperWidth = 0;
    Integer FDesignedPaperHeight = 0;

private:
    // Geometry.
    void CalcPaperSize();
    void SetCanvasMapping(TCanvas* ACanvas, bool PaintPaperToo);
    void PaintPaper(TCanvas* ACanvas, Integer W, Integer H);

    // Showing.
    bool FindOrCreateForm();

    // Recording.
    void ApplyPrinterSettings();
    void CreatePageCanvas(bool NewImage);
    void FreePageCanvas();
    void FixFontWidth(TCanvas* ACanvas);
    static std::unique_ptr<TMetafile> CopyMetaImage(const TMetafile* Source);
    void ClearMetaImages();
    String GetPrinterSettingsText();
    void SetPrinterSettingsText(const String& Text);

    // Form data.
    void ReadDesignPaperValue(TReader& Reader);
    void WriteDesignPaperValue(TWriter& Writer);
    void ReadPrinterData(TStream& Stream);
    void WritePrinterData(TStream& Stream);

    bool FNoPrinter = false;
    bool FUseOriginPaperSize = false;
    TqvSetPrinter* FTempSetPrinter = nullptr;
    String FPrinterName;
    String FPaperName;
    String FBinName;
    Integer FOrientation = 0;
    Integer FPaperNumber = 0;
    TqvSetPrinter* FqvSetPrinter = nullptr;
    String FSavePrinterNameStr;
    Integer PaperLO = 0, PaperTO = 0, PaperRO = 0, PaperBO = 0;
    TqvPrevBtnOptions FBtnOptions{boPrintBtn,    boFirstPageBtn, boPriorPageBtn, boNextPageBtn, boLastPageBtn,
                                  boZoomDownBtn, boZoomUpBtn,    boPageWholeBtn, boPageWidthBtn, boCloseBtn};
    std::unique_ptr<TMetafile> FMetaImage;
    // Page i + 1 of a continuous document; null where a page image could not be copied.
    std::vector<std::unique_ptr<TMetafile>> MetaImageList;
    std::unique_ptr<TMetafileCanvas> FCanvas;
    Integer MetaW = 0, MetaH = 0;
    bool fgDisplay = true;
    TPrevProc FProcName;
    TCursor FCursor = crHourGlass;
    String FTitle = u"印刷プレビュー[Vorlant]";
    TCursor SaveCursor = crDefault;
    Byte KeyBoardState[256] = {};
    Byte DefaultKeyState = 0;
    bool FAutoCreateForm = false;
    bool FIsPrevFormShow = false;
    TForm* FForm = nullptr;
    String FFormName;
    TWinControl* FFormParent = nullptr;
    Integer FFormLeft = 20, FFormTop = 20, FFormWidth = 0, FFormHeight = 0; // size: from the screen
    TqvPrevFormWindowState FFormWindowState = fwNormal;
    std::unique_ptr<TIcon> FFormIcon;
    TBorderIcons FFormBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormBorderStyle FFormBorderStyle = bsSizeable;
    TPosition FFormPosition = poDefault;
    bool FFormCanMove = true;
    bool FFormCanResize = true;
    bool FFormStatusBar = true;
    String FStatusBarText;
    bool FFormIconBar = true;
    TColor FFormColor = clBtnFace;
    TqvPrevDrawType FDrawType = dtNone;
    TColor FPaperColor = clWhite;
    TqvPrevZoomType FZoomType = ztWholePage;
    Integer FqvPaperWidth = 0, FqvPaperHeight = 0, FqvPageWidth = 0, FqvPageHeight = 0;
    Integer FXResolution = 0, FYResolution = 0;
    Integer FPaperWidth = 0, FPageWidth = 0, FPageHeight = 0, FPaperHeight = 0;
    Integer FTopOffset = 0, FBottomOffset = 0, FLeftOffset = 0, FRightOffset = 0;
    Integer FPrintOffsetX = 0, FPrintOffsetY = 0;
    Integer FPrintFromPage = 0, FPrintToPage = 0;
    double FPaperRatio = 0;
    Integer FViewWidth = 0, FViewHeight = 0;
    bool FViewClip = true;
    Integer FPageCount = 1;
    Integer FPageNumber = 1;
    bool FImageDrag = true;
    bool FImageVisible = true;
    bool FImageShade = true;
    bool FInversePrint = false;
    Integer ScaleMode = 0;
    bool FPrinting = false;
    Integer FLeftMargin = 0, FTopMargin = 0, FRightMargin = 0, FBottomMargin = 0;
    Integer FHeaderMargin = 0, FFooterMargin = 0;
};

// The engine applications use: publishes the properties and makes the document operations
// public.
class TqvPrev : public TCustomqvPrev {
    QVPREV_CLASS(TqvPrev, TCustomqvPrev);

public:
    explicit TqvPrev(TComponent* AOwner);

    void BeginDoc() override { inherited::BeginDoc(); }
    void NewPage() override { inherited::NewPage(); }
    void EndDoc() override { inherited::EndDoc(); }
    void PrintWithDialog() override { inherited::PrintWithDialog(); }
};
