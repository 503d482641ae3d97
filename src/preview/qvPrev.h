// SPDX-License-Identifier: MIT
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

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Event.h"
#include "platform/rtl/Set.h"
#include "platform/text/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Icon.h"
#include "preview/qvPrevTypes.h"
#include "preview/qvPrevWindow.h"
#include "textfit/FormatOptions.h"

#include <memory>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TqvSetPrinter;
class TStringList;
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
    // Every call draws on the open page canvas (Canvas()) in paper units and changes its
    // drawing state in place; with no page canvas it does nothing. Boxes take both x values
    // first: (X1, X2, Y1, Y2). Nothing is validated or clipped here.

    // Font height := -Roundoff(S * 254 / 72): S points as a character height.
    void FontSize(double S);
    // Font height := V paper units (negative: character height, positive: cell height).
    void FontHeight(Integer V);
    // Font face name := V.
    void FontName(const TFontName& V);
    // Font colour := V.
    void FontColor(TColor V);
    // Font style := V (bold, italic, underline, strike-out).
    void FontStyle(TFontStyles V);
    // Font character set := V.
    void FontCharset(TFontCharset V);
    // Every attribute of V, then V's height value taken verbatim as paper units; null: nothing.
    void FontAssign(const TFont* V);
    // Pen colour := V.
    void PenColor(TColor V);
    // The same call as PenColor.
    void LineColor(TColor V) { PenColor(V); }
    // Pen style := V; a dashed or dotted style turns a pen of width 1 into width 0.
    void PenStyle(TPenStyle V);
    // The same call as PenStyle.
    void LineStyle(TPenStyle V) { PenStyle(V); }
    // Pen width := V paper units (0: the thinnest line); 1 becomes 0 on a dashed or dotted pen.
    void PenWidth(Integer V);
    // The same call as PenWidth.
    void LineWidth(Integer V) { PenWidth(V); }
    // Brush colour := V (a clear brush given a colour becomes solid).
    void BrushColor(TColor V);
    // Brush style := V.
    void BrushStyle(TBrushStyle V);
    // The current position := (X, Y); draws nothing.
    void MoveTo(Integer X, Integer Y);
    // A line with the pen from the current position to (X, Y), the new current position.
    void LineTo(Integer X, Integer Y);
    // A line from (X1, Y1) to (X2, Y2); the current position ends at (X2, Y2).
    void Line(Integer X1, Integer X2, Integer Y1, Integer Y2);
    // The rectangle (X1, Y1)-(X2, Y2): outline with the pen, inside filled with the brush.
    void Rectangle(Integer X1, Integer X2, Integer Y1, Integer Y2);
    // The rectangle left X1, top Y1, right X2, bottom Y2 filled with the brush, no outline.
    void FillRect(Integer X1, Integer X2, Integer Y1, Integer Y2);
    // The outline only, one open polyline through the four corners; never fills, and the
    // current position stays where it was.
    void RectLine(Integer X1, Integer X2, Integer Y1, Integer Y2);
    // A border one paper unit wide around the rectangle, painted with the brush.
    void FrameRect(Integer X1, Integer X2, Integer Y1, Integer Y2);
    // A circle of diameter D centred on (X, Y) (radius D / 2 rounded half away from zero),
    // outline with the pen, filled with the brush, gaps of dashes and hatches left clear.
    void Circle(Integer X, Integer Y, Integer D);
    // An ellipse DX wide and DY high centred on (X, Y), drawn as Circle draws.
    void Ellipse(Integer X, Integer Y, Integer DX, Integer DY);

    // --- Drawing: anchored text ------------------------------------------------------------
    // One line in the page font and font colour. The TextOut calls anchor the text's cell at
    // (X1, Y1): L/C/R is the left edge, middle or right edge of the text's width, T/C/B the
    // top, middle or bottom of the height of "Hg" (halves rounded up); they leave the brush
    // clear and the current position at the end of the text. The TextRect calls align the
    // text in the box left X1, right X2, top Y1, bottom Y2, clipped to it, with "&" as a
    // prefix ("&&" draws "&", "&F" underlines F), on a transparent background; they change
    // neither the brush nor the current position.

    // The text's top-left corner at (X1, Y1).
    void TextOut(Integer X1, Integer Y1, const String& Text);
    // Anchored at the top-left corner.
    void TextOutLT(Integer X1, Integer Y1, const String& Text);
    // Anchored at the middle of the top edge.
    void TextOutCT(Integer X1, Integer Y1, const String& Text);
    // Anchored at the top-right corner.
    void TextOutRT(Integer X1, Integer Y1, const String& Text);
    // Anchored at the middle of the left edge.
    void TextOutLC(Integer X1, Integer Y1, const String& Text);
    // Anchored at the centre.
    void TextOutCC(Integer X1, Integer Y1, const String& Text);
    // Anchored at the middle of the right edge.
    void TextOutRC(Integer X1, Integer Y1, const String& Text);
    // Anchored at the bottom-left corner of the cell (descent included).
    void TextOutLB(Integer X1, Integer Y1, const String& Text);
    // Anchored at the middle of the bottom edge.
    void TextOutCB(Integer X1, Integer Y1, const String& Text);
    // Anchored at the bottom-right corner.
    void TextOutRB(Integer X1, Integer Y1, const String& Text);
    // In the box: left, top.
    void TextRectLT(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);
    // Centred, top.
    void TextRectCT(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);
    // Right, top.
    void TextRectRT(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);
    // Left, vertically centred.
    void TextRectLC(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);
    // Centred both ways; a text wider than the box shows its middle, cut at both edges.
    void TextRectCC(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);
    // Right, vertically centred.
    void TextRectRC(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);
    // Left, bottom.
    void TextRectLB(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);
    // Centred, bottom.
    void TextRectCB(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);
    // Right, bottom.
    void TextRectRB(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);

    // --- Drawing: justified, vertical, fitted and special text -------------------------------
    // Characters set one by one, in a temporary font made from the page font: the same
    // height, a width in percent of the page font's average character width, antialiased,
    // with an escapement; the page font is selected again afterwards, also when writing
    // fails. A "character" is a cluster: one UTF-16 unit, a surrogate pair, or a character
    // with its combining marks and variation selectors, taken whole. With no page canvas the
    // calls do nothing.

    // One line spread or compressed to fill the box's width exactly, vertically centred
    // (its cell's top at |Y1 + Y2| / 2 - height / 2, rounded half away from zero). The font
    // keeps its width while the box is at least 85 % of the text's width (rounded half to
    // even) and is narrowed to the box's share of it (rounded half away from zero) below
    // that. The first character starts at the smaller x and the last ends on the other edge;
    // equal gaps, the remainder of their division given one unit at a time to the first.
    // A text of at most one character goes to TextRectCC. Leaves the background mode
    // transparent.
    void TextRectJust(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);
    // The same down a column: the characters run from Y1 toward Y2 (downward also when Y2 <
    // Y1) in the face's vertical-writing variant "@" + face turned by 270 degrees, each with
    // its reference point at the column's centre plus half the text's height. The share of
    // the column below 85 % is rounded up. A face whose name leaves no room for the "@" in
    // the 31 units of a face name keeps its name: the column is written in that face with its
    // characters turned with the baseline, not in another face that a cut name would select.
    // A face that already names a vertical variant ("@...") is used as it is.
    void TextRectJustTate(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);
    // One character per cell, Cnt cells of Round(|X2 - X1| / Cnt) (half to even) from X1,
    // each centred with TextOutCC at the box's middle height; a shorter text fills the
    // rightmost cells, characters beyond Cnt continue to the right. Cnt < 1 draws nothing.
    void TextRectFit(Integer X1, Integer X2, Integer Y1, Integer Y2, Integer Cnt, const String& Text);
    // Text with its cell's top-left corner at (X, Y) in its own turned frame, the baseline
    // turned R degrees counter-clockwise, V percent of the font's width (0 keeps the face's
    // own width). Leaves the brush clear.
    void TextSpecial(Integer X, Integer Y, Integer R, Integer V, const String& Text);
    // TextRectLC (TextRectCC) while the text is narrower than the box, TextRectJust when it
    // is as wide or wider.
    void TextRectLCEx(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);
    void TextRectCCEx(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text);

    // --- Drawing: postal-code boxes ----------------------------------------------------------
    // A seven-digit postal code in its boxes: three with a thick outline, a short hyphen,
    // four with a thin outline, one digit centred in each. In portrait (also without
    // printers) a row near the top right corner of the page; when the linked printer
    // settings are landscape, a column near the lower end of the right edge with the digits
    // turned by 270 degrees. Zip is converted to half-width and only its digits are kept:
    // the first seven are drawn, missing ones leave their boxes empty. PrtOut: outlines in
    // red, printed too; otherwise light red (0xAAAAFF) and left out while printing, for forms
    // with printed boxes. OffsetX, OffsetY shift everything only while the engine prints (in
    // a static document, whose procedure draws the printed pages again); DispOffsetY always
    // shifts it, down in portrait and sideways in landscape. The pen keeps the colour, solid
    // style and last width set here.
    //
    // ZipOut: boxes 60 x 85 at a pitch of 70, box 4 216 after box 1, pens 5 and 2, the row's
    // left edge 552 left of the page's right edge and its top at 120; the column's right
    // side at 120 from the right edge, its top 552 above the bottom.
    void ZipOut(const String& Zip, Integer OffsetX, Integer OffsetY, bool PrtOut, Integer DispOffsetY);
    // ZipOutEx: the enlarged boxes, 105 x 138 at a pitch of 120, box 4 370 after box 1, pens
    // 7 and 3, the row 1007 left of the right edge at 185, the column 1007 above the bottom.
    void ZipOutEx(const String& Zip, Integer OffsetX, Integer OffsetY, bool PrtOut, Integer DispOffsetY);

    // --- Drawing: running text with kinsoku --------------------------------------------------
    // Paragraphs set as running text in a column of the page, in the page font and font
    // colour on a transparent background: each paragraph is broken into rows of the column's
    // width by FormatTextLine, the kinsoku rules are applied to every row (a closing mark
    // such as "。" or "」" never begins a row, an opening mark such as "「" or "（" never ends
    // one; see preview/Kinsoku.h), and the rows are drawn with ExtTextOutW and their advance
    // arrays, one below the other. With no page canvas nothing is drawn and Yt is returned.
    //
    // Two cases the rules themselves leave open: closing marks pulled onto a row that holds
    // a single character of its own have no gap to make room in, so that character keeps its
    // advance and the marks are drawn after it (they hang past the column's end); and a row
    // made only of opening marks keeps its first one, so that every paragraph advances and
    // the flow always ends, with a RowH of 0 too.

    // Sets the paragraphs of SL in the column from Xl to Xr (width |Xr - Xl|), rows RowH
    // apart from Yt, for as long as a row's top lies in the area |Yb - Yt| high (RowH * row
    // <= |Yb - Yt|, so the last row may start on Yb). An empty paragraph takes one row.
    // Options go to FormatTextLine as they are. KinsokuCnt is the most characters the rules
    // may move for one row: 0 switches them off, a negative value sets no limit.
    // SL is consumed from the front: every paragraph set completely is deleted, one cut off
    // at the bottom is replaced by what was not set, the rest stay as they are; so a caller
    // can start a new page (NewPage) and call again with the same list. SL must not be
    // sorted (a sorted list refuses the replacement). Returns the y of the row after the last
    // row used: Yt + RowH * rows (Yt for an empty list).
    Integer StringListOut(TStringList& SL, TFormatOptions Options, Integer Xl, Integer Xr, Integer Yt,
                          Integer Yb, Integer RowH, Integer KinsokuCnt);
    // Sets the lines of the text file FileName as justified paragraphs in the column from
    // Xl to Xr, rows RowH apart from Yt down to the bottom margin of the paper, at most two
    // characters moved by the kinsoku rules; lines that do not fit are not set. Every row set
    // lies on the paper: the last row starts where a row of the page font's cell height still
    // ends above the bottom margin (none when the first would not). The file's
    // encoding comes from its byte-order mark (UTF-8, UTF-16), else it is UTF-8 when it is
    // valid UTF-8 and CP932 otherwise. A file that cannot be opened or read raises the
    // platform's file error. Returns the y after the last row, as StringListOut.
    Integer TextOutFile(Integer Yt, Integer Xl, Integer Xr, Integer RowH, const String& FileName);
    // The rule set of StringListOut and TextOutFile. Off (the default): the standard kinsoku
    // tables and arithmetic. On: the JLReq rule set (the W3C's "Requirements for Japanese
    // Text Layout", see docs/japanese-text.md):
    // - no row begins with a character of the line-start classes cl-02 to cl-07 and cl-09
    //   to cl-11 (closing brackets and quotes, hyphens and the wave dash, "！？", middle dots
    //   and colons, full stops and commas of every width, iteration marks, "ー", small kana)
    //   nor ends with an opening bracket or quote (cl-01), as far as KinsokuCnt allows; an
    //   ASCII "." that a letter or digit follows begins a word and stays with it;
    // - no row breaks inside a Latin word or a number, nor between two inseparable marks
    //   (cl-08: "——", "……"), and a row may end after a Latin word that Japanese text follows
    //   (TLineBreakRules lbJLReq);
    // - a justified row is widened between its characters but never next to punctuation,
    //   and a row that marks were pulled onto is pressed first in the blank half of its
    //   full-width punctuation, only then between its characters (textfit/JLReqRow.h).
    bool StrictLineBreak() const;
    void SetStrictLineBreak(bool Value);
    // The line-breaking rules in force: lbJLReq while StrictLineBreak is on.
    TLineBreakRules LineBreakRules() const { return StrictLineBreak() ? lbJLReq : lbStandard; }
    // With the JLReq rule set: a full-width 、 or 。 that the line-start rule pulls onto a
    // row hangs past the column's end instead of pressing the row (off by default).
    bool HangingPunctuation() const;
    void SetHangingPunctuation(bool Value);

    // --- Drawing: pictures -------------------------------------------------------------------

    // Picture files are chosen by extension: bmp, ico, emf, wmf, jpg/jpeg, png, gif. A file
    // that cannot be read or is not such a picture raises the platform's error (EFOpenError,
    // EInvalidGraphic) before anything is drawn.

    // The picture at its own size, one paper unit per pixel (a metafile: per pixel of its
    // reference device, the screen for a file), with its top-left corner at (X1, Y1).
    void DrawPict(Integer X1, Integer Y1, const String& FileName);
    // The picture into the box X1..X2, Y1..Y2: filling it (IsFit), or keeping its proportions
    // and centred in it. In the proportional mode a box without width (X1 = X2) or a picture
    // without width or height draws nothing. Bitmaps go through StretchDrawBitmap, metafiles
    // through StretchDrawMetaFile.
    void StretchDrawPict(Integer X1, Integer X2, Integer Y1, Integer Y2, bool IsFit, const String& FileName);
    // The bitmap through its device-independent form into ARect: on the printer while the
    // engine prints (turned with the page when InversePrint), else on the page. Null draws
    // nothing.
    void StretchDrawBitmap(const TRect& ARect, TBitmap* Pict);
    // The metafile played into ARect on the page (a reversed rectangle mirrors). Null draws
    // nothing.
    void StretchDrawMetaFile(const TRect& ARect, TMetafile* Pict);

    // --- Published properties (TqvPrev publishes them) --------------------------------------

    bool ImageDrag() const;
    void SetImageDrag(bool Value);
    bool ImageShade() const;
    void SetImageShade(bool Value);
    TColor FormColor() const;
    void SetFormColor(TColor Value);
    const String& AboutVCL() const;

    TqvSetPrinter* qvSetPrinter() const;
    // Links Value (the internal component when Value is null or no printer is installed),
    // resets the view size and recomputes the geometry.
    void LinkSetPrinter(TqvSetPrinter* Value);

    Integer LeftMargin() const;
    Integer TopMargin() const;
    Integer RightMargin() const;
    Integer BottomMargin() const;
    Integer HeaderMargin() const;
    Integer FooterMargin() const;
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

    Integer PageCount() const;
    // Values <= 0 and continuous documents (which count their own pages) are ignored.
    void StorePageCount(Integer Value);
    void SetPageCount(Integer Value) { StorePageCount(Value); }

    TqvPrevBtnOptions BtnOptions() const;
    void SetBtnOptions(TqvPrevBtnOptions Value);
    const String& Title() const;
    void SetTitle(const String& Value);
    TCursor Cursor() const;
    void StoreCursor(TCursor Value);
    void SetCursor(TCursor Value) { StoreCursor(Value); }

    Integer FormLeft() const;
    void SetFormLeft(Integer Value);
    Integer FormTop() const;
    void SetFormTop(Integer Value);
    Integer FormWidth() const;
    void SetFormWidth(Integer Value);
    Integer FormHeight() const;
    void SetFormHeight(Integer Value);
    const String& FormName() const;
    void SetFormName(const String& Value);
    // The engine's own copy of the window icon; never empty (an empty icon when none).
    TIcon* FormIcon() const;
    // Copies Value's picture; null makes the engine's icon empty. Never takes Value over.
    void StoreFormIcon(const TIcon* Value);
    void SetFormIcon(const TIcon* Value) { StoreFormIcon(Value); }
    bool FormIconBar() const;
    void SetFormIconBar(bool Value);
    TBorderIcons FormBorderIcons() const;
    void SetFormBorderIcons(TBorderIcons Value);
    TFormBorderStyle FormBorderStyle() const;
    void SetFormBorderStyle(TFormBorderStyle Value);
    TPosition FormPosition() const;
    void SetFormPosition(TPosition Value);
    bool FormCanMove() const;
    void SetFormCanMove(bool Value);
    bool FormCanResize() const;
    void SetFormCanResize(bool Value);
    TqvPrevFormWindowState FormWindowState() const;
    void SetFormWindowState(TqvPrevFormWindowState Value);
    bool FormStatusBar() const;
    void SetFormStatusBar(bool Value);
    const String& StatusBarText() const;
    void SetStatusBarText(const String& Value);
    TColor PaperColor() const;
    void SetPaperColor(TColor Value);
    bool ViewClip() const;
    void SetViewClip(bool Value);
    Integer PrintOffsetX() const;
    void SetPrintOffsetX(Integer Value);
    Integer PrintOffsetY() const;
    void SetPrintOffsetY(Integer Value);
    TqvPrevZoomType ZoomType() const;
    void SetZoomType(TqvPrevZoomType Value);
    bool InversePrint() const;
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

    bool ImageVisible() const;
    // Shows or hides the window's page image with its frame (and shade, by ImageShade);
    // showing it draws the current page again.
    void StoreImageVisible(bool Value);
    void SetImageVisible(bool Value) { StoreImageVisible(Value); }
    // True when the linked printer's name contains ACROBAT (ASCII case ignored).
    bool ReadAcrobatOut() const;
    bool AcrobatOut() const { return ReadAcrobatOut(); }
    // The open page canvas (null when no page is open); the drawing operations draw on it.
    TCanvas* Canvas() const;
    const TPrevProc& ProcName() const;
    // Starts a static document drawn by Value (an empty Value only clears the procedure).
    void StoreProcName(TPrevProc Value);
    void SetProcName(TPrevProc Value) { StoreProcName(std::move(Value)); }
    TForm* Form() const;
    void SetForm(TForm* Value);
    TWinControl* FormParent() const;
    void SetFormParent(TWinControl* Value);
    double PaperRatio() const;
    Integer PrintFromPage() const;
    void SetPrintFromPage(Integer Value);
    Integer PrintToPage() const;
    void SetPrintToPage(Integer Value);
    Integer PageNumber() const;
    void SetPageNumber(Integer Value);
    bool UseOriginPaperSize() const;
    void SetUseOriginPaperSize(bool Value);
    Integer PaperWidth() const;
    Integer PaperHeight() const;
    Integer PageWidth() const;
    Integer PageHeight() const;
    Integer ViewWidth() const;
    Integer ViewHeight() const;
    // Negative values are ignored.
    void StoreViewWidth(Integer Value);
    void StoreViewHeight(Integer Value);
    void SetViewWidth(Integer Value) { StoreViewWidth(Value); }
    void SetViewHeight(Integer Value) { StoreViewHeight(Value); }
    Integer TopOffset() const;
    Integer BottomOffset() const;
    Integer RightOffset() const;
    Integer LeftOffset() const;
    bool Printing() const;

    // --- For the preview window ----------------------------------------------------------------

    TqvPrevDrawType DrawType() const;
    // True when no printer was installed at construction (fixed for the engine's life).
    bool NoPrinter() const;
    // The paper name of the design-time paper record (shown when there is no printer).
    const String& DesignPaperName() const;
    // Saves the linked printer-settings component as text, and reads the saved text back
    // into it (after a print dialog changed the printer for one print).
    void SavePrinterSettings();
    void RestorePrinterSettings();
    // Recomputes the geometry from the linked component (after a printer-setup dialog).
    void RecalcPaperSize();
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

private:
    friend class TqvPrev;
    // The engine's fields and the steps it is built from (preview/qvPrevState_p.h): kept out
    // of this header, so that a change to them leaves the class that programs were built
    // against as it is.
    struct [[gnu::visibility("hidden")]] State;
    std::unique_ptr<State> FState;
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

#pragma GCC visibility pop
