// SPDX-License-Identifier: MIT
// The preview window: its layout, its binding to the engine, showing and docking, the two
// fits, and drawing the current page with frame, shade, button states and status text.
#include "window/QVPREVFRM.h"

#include "platform/rtl/TypInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiServices.h"
#include "printer/qvSetPrinter.h"
#include "window/QVPREVFRMState_p.h"
#include "window/ToolGlyphs_p.h"

#include <cmath>

QVPREV_REGISTER_CLASS(TqvPrevForm)

void TqvPrevForm::DeclarePublished(TClassBuilder<TqvPrevForm>&) {}

namespace {

constexpr TColor kShadeColor = TColor(7631988); // grey 116, 116, 116
constexpr Integer kButtonGap = 1;
constexpr Integer kThemeWidening = 3;
constexpr Integer kFitMargin = 15;
constexpr Integer kMinimumSize = 350;

struct ButtonDesign {
    const char16_t* Name;
    Integer Left;
    Integer Width;
    const char16_t* Caption;
    const char16_t* Hint;
    bool Visible;
    ToolGlyph Glyph;
};

// The tool bar as designed, in the order of TqvPrevBtnOption.
constexpr ButtonDesign kButtons[13] = {
    {u"PrintBtn", 5, 80, u"印刷 (&P)", u"印刷", true, ToolGlyph::Print},
    {u"PrinterSetBtn", 86, 80, u"プリンタ設定", u"プリンタと用紙の設定保存", false, ToolGlyph::PrinterSetup},
    {u"FirstPageBtn", 168, 52, u"先頭頁", u"先頭頁", true, ToolGlyph::FirstPage},
    {u"PriorPageBtn", 222, 52, u"前頁", u"前頁", true, ToolGlyph::PriorPage},
    {u"NextPageBtn", 276, 52, u"次頁", u"次頁", true, ToolGlyph::NextPage},
    {u"LastPageBtn", 329, 52, u"最終頁", u"最終頁", true, ToolGlyph::LastPage},
    {u"ZoomDownBtn", 382, 52, u"縮小", u"縮小", true, ToolGlyph::ZoomDown},
    {u"ZoomUpBtn", 434, 52, u"拡大", u"拡大", true, ToolGlyph::ZoomUp},
    {u"PageWholeBtn", 487, 52, u"全体", u"全体表示", true, ToolGlyph::PageWhole},
    {u"PageWidthBtn", 540, 52, u"頁幅", u"横幅基準表示", true, ToolGlyph::PageWidth},
    {u"HelpBtn", 593, 52, u"ヘルプ", u"ヘルプ", true, ToolGlyph::Help},
    {u"InfoBtn", 646, 52, u"情報", u"バージョン情報", true, ToolGlyph::Info},
    {u"CloseBtn", 699, 52, u"閉じる", u"閉じる", false, ToolGlyph::Close},
};

// The engine creates its default window through this factory.
TqvPrevWindow* CreateDefaultWindow(TCustomqvPrev* engine)
{
    return TCustomForm::Create<TqvPrevForm>(engine);
}
const bool kFactoryRegistered = (RegisterqvPrevWindowFactory(&CreateDefaultWindow), true);

template <class T> T* Named(T* component, const char16_t* name)
{
    component->SetName(name);
    return component;
}

} // namespace

TqvPrevForm::TqvPrevForm(TComponent* AOwner) : TForm(AOwner), FState(std::make_unique<State>())
{
    SetName(u"qvPrevForm");
    SetCaption(u"qvPrevForm");
    SetPosition(poDefault);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetColor(clBtnFace);
    Font()->SetCharset(SHIFTJIS_CHARSET);
    Font()->SetHeight(-12);
    Font()->SetName(u"ＭＳ Ｐゴシック");
    SetBounds(413, 285, 878, 521);
    CreateComponents();
    SetActiveControl(ScrollBox1);

    OnCanResize = [this](TObject* s, Integer& w, Integer& h, bool& r) { FormCanResize(s, w, h, r); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) {
        FState->FDestroyReported = true;
        FormDestroy(s);
    };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TqvPrevForm::~TqvPrevForm()
{
    // Deleting or freeing a window reports its destruction before any destructor runs; a
    // window that ends without either (one on the stack) reports it here, while it is whole.
    if (!FState->FDestroyReported) {
        FState->FDestroyReported = true;
        FormDestroy(this);
    }
    // What is left of the window after this destructor runs no longer reaches its handlers.
    OnCanResize = nullptr;
    OnClose = nullptr;
    OnCloseQuery = nullptr;
    OnCreate = nullptr;
    OnDestroy = nullptr;
    OnResize = nullptr;
    OnShow = nullptr;
}

const std::array<TSpeedButton*, 13>& TqvPrevForm::ToolButtons() const
{
    return FState->FButtons;
}

TCustomqvPrev* TqvPrevForm::qvPrev() const
{
    return FState->FPrev;
}

Integer TqvPrevForm::ImgLeft() const
{
    return FState->ImgLeft;
}

Integer TqvPrevForm::ImgTop() const
{
    return FState->ImgTop;
}

Integer TqvPrevForm::ImgWidth() const
{
    return FState->ImgWidth;
}

Integer TqvPrevForm::ImgHeight() const
{
    return FState->ImgHeight;
}

bool TqvPrevForm::ViewBuilt() const
{
    return FState->fgView;
}

Integer TqvPrevForm::MouseDownX() const
{
    return FState->MouseDownX;
}

Integer TqvPrevForm::MouseDownY() const
{
    return FState->MouseDownY;
}

bool TqvPrevForm::ImageDragFlag() const
{
    return FState->ImageDragFlag;
}

void TqvPrevForm::CreateComponents()
{
    StatusBar = Named(new TStatusBar(this), u"StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetBounds(0, 495, 878, 26);
    StatusBar->SetAlign(alBottom);
    StatusBar->Panels()->Add()->SetWidth(300);
    StatusBar->Panels()->Add()->SetWidth(50);

    DisplayPanel = Named(new TPanel(this), u"DisplayPanel");
    DisplayPanel->SetParent(this);
    DisplayPanel->SetBounds(0, 54, 878, 441);
    DisplayPanel->SetBevelOuter(bvNone);
    DisplayPanel->SetAlign(alClient);

    ScrollBox1 = Named(new TScrollBox(this), u"ScrollBox1");
    ScrollBox1->SetParent(DisplayPanel);
    ScrollBox1->SetBounds(0, 0, 878, 441);
    ScrollBox1->SetAlign(alClient);
    ScrollBox1->HorzScrollBar()->SetTracking(true);
    ScrollBox1->VertScrollBar()->SetTracking(true);
    ScrollBox1->SetAutoScroll(false);
    ScrollBox1->SetBorderStyle(bsNone);
    ScrollBox1->SetColor(clBtnFace);
    ScrollBox1->SetTabStop(true);

    Image1 = Named(new TImage(this), u"Image1");
    Image1->SetParent(ScrollBox1);
    Image1->SetBounds(55, 48, 193, 201);
    Image1->SetStretch(true);

    PrintDialog1 = Named(new TPrintDialog(this), u"PrintDialog1");

    PopupMenu1 = Named(new TPopupMenu(this), u"PopupMenu1");
    PopupMenu1->SetAutoHotkeys(maManual);
    const char16_t* const menuNames[4] = {u"N1", u"N2", u"N3", u"N4"};
    const char16_t* const menuCaptions[4] = {u"現在の頁をコピー", u"画面をコピー", u"画面ハードコピー",
                                             u"キャンセル"};
    TMenuItem* items[4];
    for (int i = 0; i < 4; ++i) {
        items[i] = Named(new TMenuItem(this), menuNames[i]);
        items[i]->SetCaption(menuCaptions[i]);
        PopupMenu1->Items()->Add(items[i]);
    }
    N1 = items[0];
    N2 = items[1];
    N3 = items[2];
    N4 = items[3];
    const std::unique_ptr<TBitmap> copyPicture = MakeCopyPicture();
    for (TMenuItem* item : {N1, N2, N3})
        item->SetBitmap(copyPicture.get());

    Shape1 = Named(new TShape(this), u"Shape1");
    Shape1->SetParent(ScrollBox1);
    Shape1->SetBounds(83, 72, 185, 209);
    Shape1->Brush()->SetStyle(bsClear);
    Shape1->Pen()->SetWidth(0);
    Shape1->SetEnabled(false);
    Shape1->SetVisible(false);

    Shape2 = Named(new TShape(this), u"Shape2");
    Shape2->SetParent(ScrollBox1);
    Shape2->SetBounds(104, 96, 193, 217);
    Shape2->Brush()->SetColor(kShadeColor);
    Shape2->Pen()->SetStyle(psClear);
    Shape2->SetEnabled(false);
    Shape2->SetVisible(false);
    // The shade lies under the page, the frame over it.
    Shape2->SendToBack();
    Shape1->BringToFront();

    PrinterSetupDialog1 = Named(new TPrinterSetupDialog(this), u"PrinterSetupDialog1");

    CoolBar1 = Named(new TCoolBar(this), u"CoolBar1");
    CoolBar1->SetParent(this);
    CoolBar1->SetBounds(0, 0, 878, 54);
    CoolBar1->SetColor(clBtnFace);
    CoolBar1->SetAlign(alTop);

    for (std::size_t i = 0; i < FState->FButtons.size(); ++i) {
        const ButtonDesign& design = kButtons[i];
        TSpeedButton* button = Named(new TSpeedButton(this), design.Name);
        button->SetParent(CoolBar1);
        button->SetBounds(design.Left, 0, design.Width, 50);
        button->SetCaption(design.Caption);
        button->SetHint(design.Hint);
        button->SetLayout(blGlyphTop);
        button->SetSpacing(2);
        std::unique_ptr<TBitmap> glyph = MakeToolGlyph(design.Glyph);
        button->SetGlyph(glyph.get());
        button->SetNumGlyphs(2);
        button->SetVisible(design.Visible);
        FState->FButtons[i] = button;
    }
    PrintBtn = FState->FButtons[boPrintBtn];
    PrinterSetBtn = FState->FButtons[boPrinterSetBtn];
    FirstPageBtn = FState->FButtons[boFirstPageBtn];
    PriorPageBtn = FState->FButtons[boPriorPageBtn];
    NextPageBtn = FState->FButtons[boNextPageBtn];
    LastPageBtn = FState->FButtons[boLastPageBtn];
    ZoomDownBtn = FState->FButtons[boZoomDownBtn];
    ZoomUpBtn = FState->FButtons[boZoomUpBtn];
    PageWholeBtn = FState->FButtons[boPageWholeBtn];
    PageWidthBtn = FState->FButtons[boPageWidthBtn];
    HelpBtn = FState->FButtons[boHelpBtn];
    InfoBtn = FState->FButtons[boInfoBtn];
    CloseBtn = FState->FButtons[boCloseBtn];
    PrintBtn->SetTransparent(false);

    PrintBtn->OnClick = [this](TObject* s) { PrintBtnClick(s); };
    PrinterSetBtn->OnClick = [this](TObject* s) { PrinterSetBtnClick(s); };
    FirstPageBtn->OnClick = [this](TObject* s) { FirstPageBtnClick(s); };
    PriorPageBtn->OnClick = [this](TObject* s) { PriorPageBtnClick(s); };
    NextPageBtn->OnClick = [this](TObject* s) { NextPageBtnClick(s); };
    LastPageBtn->OnClick = [this](TObject* s) { LastPageBtnClick(s); };
    ZoomDownBtn->OnClick = [this](TObject* s) { ZoomDownBtnClick(s); };
    ZoomUpBtn->OnClick = [this](TObject* s) { ZoomUpBtnClick(s); };
    PageWholeBtn->OnClick = [this](TObject* s) { PageWholeBtnClick(s); };
    PageWidthBtn->OnClick = [this](TObject* s) { PageWidthBtnClick(s); };
    CloseBtn->OnClick = [this](TObject* s) { CloseBtnClick(s); };

    ScrollBox1->OnMouseWheel = [this](TObject* s, TShiftState sh, Integer d, const TPoint& p, bool& h) {
        ScrollBox1MouseWheel(s, sh, d, p, h);
    };
    ScrollBox1->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { ScrollBox1KeyDown(s, k, sh); };
    ScrollBox1->OnKeyPress = [this](TObject* s, char16_t& k) { ScrollBox1KeyPress(s, k); };
    Image1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, Integer x, Integer y) {
        Image1MouseDown(s, b, sh, x, y);
    };
    Image1->OnDragOver = [this](TObject* s, TObject* src, Integer x, Integer y, TDragState st, bool& a) {
        Image1DragOver(s, src, x, y, st, a);
    };
    Image1->OnDragDrop = [this](TObject* s, TObject* src, Integer x, Integer y) {
        Image1DragDrop(s, src, x, y);
    };
    N1->OnClick = [this](TObject* s) { ActionPageCopyExecute(s); };
    N2->OnClick = [this](TObject* s) { ActionDispCopyExecute(s); };
    N3->OnClick = [this](TObject* s) { ActionHardCopyExecute(s); };
}

void TqvPrevForm::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FState->FPrev)
        FState->FPrev = nullptr;
}

// --- Binding --------------------------------------------------------------------------------

void TqvPrevForm::FormCreate(TObject*)
{
    for (TSpeedButton* button : FState->FButtons)
        button->SetEnabled(button == CloseBtn);
    Image1->SetVisible(false);
    FState->FPrev = nullptr;
    FState->fgView = false;

    for (Integer i = 0; i < ComponentCount(); ++i) {
        TComponent* component = Components(i);
        if (component->ClassType()->ClassParent() != TCustomqvPrev::StaticClass())
            continue;
        FState->FPrev = static_cast<TCustomqvPrev*>(component);
        FState->FPrev->SetFormName(Name());
        FState->FPrev->SetForm(this);
        FState->FPrev->FreeNotification(this);
        FState->FPrev->CallPrepare();
        SetFormProperties();
        break;
    }
}

void TqvPrevForm::StorePrev(TCustomqvPrev* Value)
{
    if (!Value)
        return;
    FState->FPrev = Value;
    FState->FPrev->SetForm(this);
    // Either may go first: each forgets the other then.
    FState->FPrev->FreeNotification(this);
    if (!Visible())
        SetFormProperties();
}

void TqvPrevForm::SetFormProperties()
{
    TRect workArea;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);

    if (FState->FPrev->Title().empty())
        FState->FPrev->SetTitle(u"印刷プレビュー");
    SetCaption(FState->FPrev->Title());

    SetBorderIcons(FState->FPrev->FormBorderIcons());
    StatusBar->SetVisible(FState->FPrev->FormStatusBar());
    CoolBar1->SetVisible(FState->FPrev->FormIconBar());
    SetIcon(FState->FPrev->FormIcon());
    SetBorderStyle(FState->FPrev->FormBorderStyle());

    SetWidth(FState->FPrev->FormWidth());
    SetHeight(FState->FPrev->FormHeight());
    SetLeft(FState->FPrev->FormLeft());
    SetTop(FState->FPrev->FormTop());

    if (ScrollBox1->Color() == clBtnFace)
        ScrollBox1->SetColor(FState->FPrev->FormColor());

    switch (FState->FPrev->FormWindowState()) {
    case fwWorkArea:
        SetPosition(poDesigned);
        SetBounds(workArea.Left, workArea.Top, workArea.Right - workArea.Left,
                  workArea.Bottom - workArea.Top);
        break;
    case fwFullScreen:
        SetBorderStyle(bsSingle);
        SetBounds(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        break;
    case fwMinimized:
        SetWindowState(wsMinimized);
        break;
    case fwMaximized:
        SetWindowState(wsMaximized);
        break;
    case fwNormal:
        SetPosition(FState->FPrev->FormPosition());
        break;
    }

    ArrangeButtons();
}

void TqvPrevForm::ArrangeButtons()
{
    const TqvPrevBtnOptions options = FState->FPrev->BtnOptions();
    for (std::size_t i = 0; i < FState->FButtons.size(); ++i)
        FState->FButtons[i]->SetVisible(options.Contains(TqvPrevBtnOption(i)));
    if (FState->FPrev->DrawType() == dtCont)
        PrinterSetBtn->SetVisible(false);

    // The visible buttons side by side from PrintBtn's place; under themes each one grows
    // after its place is taken, so it overlaps its right-hand neighbour.
    const bool themes = ThemeServices().ThemesEnabled();
    Integer x = PrintBtn->Left();
    for (TSpeedButton* button : FState->FButtons) {
        if (!button->Visible())
            continue;
        button->SetLeft(x);
        x = button->Left() + button->Width() + kButtonGap;
        if (themes)
            button->SetWidth(button->Width() + kThemeWidening);
    }
}

void TqvPrevForm::SetBtnEnabled(TSpeedButton* Button, bool Enabled)
{
    if (ThemeServices().ThemesEnabled()) {
        if (Enabled)
            Button->BringToFront();
        else
            Button->SendToBack();
    }
    Button->SetEnabled(Enabled);
}

// --- Showing and docking --------------------------------------------------------------------

void TqvPrevForm::Show()
{
    if (IsMDIChild())
        StartView();
    else
        TForm::Show();
}

TModalResult TqvPrevForm::ShowModal()
{
    if (!IsMDIChild())
        TForm::ShowModal();
    return ModalResult();
}

void TqvPrevForm::ShowingChanged()
{
    FState->ImageDragFlag = false;
    if (!FState->FPrev) {
        TForm::ShowingChanged();
        FState->fgView = true;
        return;
    }
    if (FState->FPrev->FormParent() && !IsMDIChild()) {
        SetParent(FState->FPrev->FormParent());
        SetAlign(alClient);
    }
    TForm::ShowingChanged();
    if (Showing() && !IsMDIChild())
        StartView();
}

void TqvPrevForm::FormShow(TObject*)
{
    if (FState->FPrev && FState->FPrev->OnFormShow)
        FState->FPrev->OnFormShow(this);
}

void TqvPrevForm::StartView()
{
    if (!FState->FPrev)
        return;
    ScrollBox1->SetDoubleBuffered(true);
    FState->fgView = true;
    Image1->SetAnchors(TAnchors{akLeft, akTop});
    Image1->SetStretch(true);
    SetCaption(FState->FPrev->Title());

    if (FState->FPrev->GetMetaImage(FState->FPrev->PageNumber())) {
        ScrollBox1->SetAutoScroll(true);
        ScrollBox1->HorzScrollBar()->SetMargin(10);
        ScrollBox1->VertScrollBar()->SetMargin(10);
        Image1->SetVisible(FState->FPrev->ImageVisible());
        if (FState->FPrev->ZoomType() == ztPageWidth)
            PageWidthBtnClick(this);
        else
            PageWholeBtnClick(this);
        DrawMetaImage();
        Application->ProcessMessages();
    }
    Repaint();
}

// --- Fits -----------------------------------------------------------------------------------

void TqvPrevForm::SetImageBounds()
{
    Image1->SetBounds(FState->ImgLeft, FState->ImgTop, FState->ImgWidth, FState->ImgHeight);
}

void TqvPrevForm::EnableZoomButtons()
{
    if (FState->FPrev->ImageVisible()) {
        SetBtnEnabled(ZoomUpBtn, true);
        SetBtnEnabled(ZoomDownBtn, true);
    }
}

void TqvPrevForm::PageWholeBtnClick(TObject*)
{
    if (!FState->FPrev)
        return;
    const double r = FState->FPrev->ReadViewPaperRatio();
    const Integer w = ScrollBox1->Width();
    const Integer h = ScrollBox1->Height();

    FState->FPrev->SetZoomType(ztWholePage);
    ScrollBox1->HorzScrollBar()->SetVisible(false);
    ScrollBox1->VertScrollBar()->SetVisible(false);

    if (r > double(h) / double(w)) {
        FState->ImgTop = kFitMargin;
        FState->ImgHeight = h - 2 * kFitMargin;
        FState->ImgWidth = Integer(std::trunc(FState->ImgHeight / r));
        FState->ImgLeft = Integer(std::trunc((w - FState->ImgWidth) / 2.0));
    } else {
        FState->ImgLeft = kFitMargin;
        FState->ImgWidth = w - 2 * kFitMargin;
        FState->ImgHeight = Integer(std::trunc(r * FState->ImgWidth));
        FState->ImgTop = Integer(std::trunc((h - FState->ImgHeight) / 2.0));
    }
    SetImageBounds();
    PlaceShapes();
    Application->ProcessMessages();
    EnableZoomButtons();
}

void TqvPrevForm::PageWidthBtnClick(TObject*)
{
    if (!FState->FPrev)
        return;
    const double r = FState->FPrev->ReadViewPaperRatio();

    FState->FPrev->SetZoomType(ztPageWidth);
    ScrollBox1->HorzScrollBar()->SetVisible(true);
    ScrollBox1->VertScrollBar()->SetVisible(true);
    ScrollBox1->HorzScrollBar()->SetPosition(0);
    ScrollBox1->VertScrollBar()->SetPosition(0);

    FState->ImgTop = kFitMargin;
    FState->ImgLeft = kFitMargin;
    // Twice: the first placement may bring the vertical scroll bar in, which narrows the
    // client area the second one measures.
    for (int pass = 0; pass < 2; ++pass) {
        FState->ImgWidth = ScrollBox1->ClientWidth() - 2 * kFitMargin;
        FState->ImgHeight = Integer(std::trunc(r * FState->ImgWidth));
        SetImageBounds();
    }
    PlaceShapes();
    Application->ProcessMessages();
    EnableZoomButtons();
}

void TqvPrevForm::PlaceShapes()
{
    if (!Image1->Visible())
        return;
    const Integer l = Image1->Left(), t = Image1->Top(), w = Image1->Width(), h = Image1->Height();
    Shape2->SetBounds(l + 2, t + 2, w + 2, h + 2);
    Shape1->Pen()->SetColor(clBlack);
    Shape1->SetBounds(l - 1, t - 1, w + 1, h + 1);
    if (FState->FPrev->OnResize)
        FState->FPrev->OnResize(this, FState->FPrev->PageNumber());
}

// --- Drawing the page -----------------------------------------------------------------------

void TqvPrevForm::DrawMetaImage()
{
    if (!FState->FPrev || !Image1->Visible())
        return;
    Application->ProcessMessages();

    const Integer page = FState->FPrev->PageNumber();
    Image1->Picture()->SetGraphic(FState->FPrev->GetMetaImage(page));
    Shape1->SetVisible(true);
    Shape2->SetVisible(FState->FPrev->ImageShade());
    PlaceShapes();
    if (FState->FPrev->OnAfterView)
        FState->FPrev->OnAfterView(this, FState->FPrev->PageNumber());
    Application->ProcessMessages();

    const Integer number = FState->FPrev->PageNumber();
    const Integer count = FState->FPrev->PageCount();
    for (TSpeedButton* button : {PrintBtn, PrinterSetBtn, PageWholeBtn, PageWidthBtn, ZoomDownBtn, ZoomUpBtn})
        SetBtnEnabled(button, number > 0);
    for (TSpeedButton* button : {FirstPageBtn, PriorPageBtn})
        SetBtnEnabled(button, number > 1);
    for (TSpeedButton* button : {NextPageBtn, LastPageBtn})
        SetBtnEnabled(button, number < count);

    const String paperName = FState->FPrev->NoPrinter() ? FState->FPrev->DesignPaperName()
                                                        : FState->FPrev->qvSetPrinter()->PaperName();
    StatusBar->Panels()->Items(0)->SetText(u" Page  " + FromAscii(std::to_string(number)) + u"/" +
                                           FromAscii(std::to_string(count)) + u"  " + paperName);
    if (!FState->FPrev->StatusBarText().empty())
        StatusBar->Panels()->Items(1)->SetText(FState->FPrev->StatusBarText());
}

void TqvPrevForm::SetPageImageVisible(bool visible, bool shade)
{
    Image1->SetVisible(visible);
    Shape1->SetVisible(visible);
    Shape2->SetVisible(visible && shade);
}

// --- Size and move --------------------------------------------------------------------------

void TqvPrevForm::FormCanResize(TObject*, Integer& NewWidth, Integer& NewHeight, bool& Resize)
{
    if (NewWidth < kMinimumSize)
        NewWidth = kMinimumSize;
    if (NewHeight < kMinimumSize)
        NewHeight = kMinimumSize;
    if (FState->FPrev) {
        Resize = FState->FPrev->FormCanResize();
        if (!Resize)
            StatusBar->SetSizeGrip(false);
    }
}

void TqvPrevForm::FormResize(TObject*)
{
    if (!FState->FPrev || !FState->fgView)
        return;
    if (FState->FPrev->ZoomType() == ztWholePage)
        PageWholeBtnClick(nullptr);
    else if (FState->FPrev->ZoomType() == ztPageWidth)
        PageWidthBtnClick(nullptr);
}

void TqvPrevForm::WMSysCommand(TWMSysCommand& Message)
{
    if (FState->FPrev && !FState->FPrev->FormCanMove() && (Message.CmdType & 0xFFF0) == SC_MOVE) {
        Message.Result = 0;
        return;
    }
    TForm::WMSysCommand(Message);
}
