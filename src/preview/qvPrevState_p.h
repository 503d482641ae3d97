// SPDX-License-Identifier: MIT
// The preview engine's fields, under the names the engine gives them, and the steps of its
// operations that work on them: the paper geometry and its canvas mapping, the working page
// image and its canvas, the printer-settings snapshot, the window search and the custom
// properties of form data. The installed header only declares this struct, so the engine's
// layout does not change with them.
#pragma once

#include "preview/PaperGeometry_p.h"
#include "preview/qvPrev.h"

#include <memory>
#include <vector>

// Hidden, as its declaration in the class says.
struct TCustomqvPrev::State {
    explicit State(TCustomqvPrev& Engine) : FEngine(Engine) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Geometry: the paper and page sizes from the linked component (or kept from the paper
    // record without a printer), the paper ratio, and at design time the margins kept
    // outside the unprintable strips.
    void CalcPaperSize();
    // Maps the paper unit onto ACanvas: onto the printer's pixels for the platform printer's
    // canvas, else onto the page image, clipped to the printable area by ViewClip, the paper
    // painted first when PaintPaperToo.
    void SetCanvasMapping(TCanvas* ACanvas, bool PaintPaperToo);
    // The paper colour, OnNoPrintDraw and the marks of tractor-feed paper; nothing while
    // printing.
    void PaintPaper(TCanvas* ACanvas, Integer W, Integer H);

    // Showing: binds the window named by FormName, the window in Form or a new one from the
    // registered factory; true when that window is a preview window.
    bool FindOrCreateForm();

    // Recording.
    void ApplyPrinterSettings();
    // Opens the page canvas on the working image (a new image when NewImage or none yet),
    // in the default font.
    void CreatePageCanvas(bool NewImage);
    static void FixFontWidth(TCanvas* ACanvas);
    // A copy of Source (an empty image for null); null when it could not be copied.
    static std::unique_ptr<TMetafile> CopyMetaImage(const TMetafile* Source);
    void ClearMetaImages();
    String GetPrinterSettingsText() const;
    void SetPrinterSettingsText(const String& Text);

    // Form data.
    void ReadDesignPaperValue(TReader& Reader);
    void WriteDesignPaperValue(TWriter& Writer);
    void ReadPrinterData(TStream& Stream);
    void WritePrinterData(TStream& Stream) const;

    TCustomqvPrev& FEngine;

    String FAboutVCL;
    // The portrait paper size a static document was designed for; 0: none.
    Integer FDesignedPaperWidth = 0;
    Integer FDesignedPaperHeight = 0;
    bool FNoPrinter = false;
    bool FUseOriginPaperSize = false;
    TqvSetPrinter* FTempSetPrinter = nullptr;
    // The design-time paper record (with the geometry's sizes and offsets).
    String FPrinterName;
    String FPaperName;
    String FBinName;
    Integer FOrientation = 0;
    Integer FPaperNumber = 0;
    TqvSetPrinter* FqvSetPrinter = nullptr;
    String FSavePrinterNameStr;
    TqvPrevBtnOptions FBtnOptions{boPrintBtn,     boFirstPageBtn, boPriorPageBtn, boNextPageBtn,
                                  boLastPageBtn,  boZoomDownBtn,  boZoomUpBtn,    boPageWholeBtn,
                                  boPageWidthBtn, boCloseBtn};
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
    // The paper and the page in paper units and in the printer's pixels, as computed.
    qvprev::PaperGeometry FGeometry;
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
    bool FPrinting = false;
    Integer FLeftMargin = 0, FTopMargin = 0, FRightMargin = 0, FBottomMargin = 0;
    Integer FHeaderMargin = 0, FFooterMargin = 0;
    bool FStrictLineBreak = false;
    bool FHangingPunctuation = false;
};
