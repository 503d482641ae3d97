// SPDX-License-Identifier: MIT
// TqvPrevForm: the preview window. It shows one page image of its engine at a time in a
// scroll box, with a tool bar of commands above and a status bar below, and takes its
// title, bounds, border, icon, colour and visible buttons from the engine's window
// settings.
//
// A window binds the first engine it owns at creation (a host derives its window from this
// class and places an engine on it), or the engine binds it later (qvPrev / SetqvPrev),
// when the engine finds or creates a window to show.
//
//   Showing: Show (or ShowModal) makes the window visible; the showing change docks it into
//   the engine's FormParent when that is set, fires the engine's OnFormShow (where an
//   application may record its document) and builds the view: the page PageNumber fitted to
//   the display area by ZoomType (whole page, or page width), with a frame, a shade, the
//   buttons' states and the status text.
//
// The window's commands report back through the engine's events with the window as Sender.
// The commands on the page in view (pages, zoom, wheel, drag, pop-up menu, keys) are in
// ViewCommands.cpp; printing, printer setup, the copies and closing in WindowCommands.cpp.
#pragma once

#include "platform/ui/CoolBar.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Image.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Shape.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StatusBar.h"
#include "preview/qvPrev.h"
#include "preview/qvPrevWindow.h"

#include <array>
#include <memory>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TqvPrevForm : public TForm, public TqvPrevWindow {
    QVPREV_CLASS(TqvPrevForm, TForm);

public:
    explicit TqvPrevForm(TComponent* AOwner);
    ~TqvPrevForm() override;

    // The window's components, in their stacking and declaration order.
    TStatusBar* StatusBar;
    TPanel* DisplayPanel;
    TScrollBox* ScrollBox1;
    TShape* Shape2; // the shade, under the page
    TImage* Image1; // the page
    TShape* Shape1; // the frame, over the page
    TPrintDialog* PrintDialog1;
    TPopupMenu* PopupMenu1;
    TMenuItem* N1;
    TMenuItem* N2;
    TMenuItem* N3;
    TMenuItem* N4;
    TPrinterSetupDialog* PrinterSetupDialog1;
    TCoolBar* CoolBar1;
    TSpeedButton* PrintBtn;
    TSpeedButton* PrinterSetBtn;
    TSpeedButton* FirstPageBtn;
    TSpeedButton* PriorPageBtn;
    TSpeedButton* NextPageBtn;
    TSpeedButton* LastPageBtn;
    TSpeedButton* ZoomDownBtn;
    TSpeedButton* ZoomUpBtn;
    TSpeedButton* PageWholeBtn;
    TSpeedButton* PageWidthBtn;
    TSpeedButton* HelpBtn;
    TSpeedButton* InfoBtn;
    TSpeedButton* CloseBtn;

    // The thirteen tool-bar buttons in the bar's order (the order of TqvPrevBtnOption).
    const std::array<TSpeedButton*, 13>& ToolButtons() const;

    // The bound engine (not owned: an engine on the window is one of its components, and a
    // window that an engine created is the engine's).
    TCustomqvPrev* qvPrev() const override;
    // Binds Value (null is ignored): the engine's Form becomes this window, and a hidden
    // window applies the engine's window settings.
    void StorePrev(TCustomqvPrev* Value);
    void SetqvPrev(TCustomqvPrev* Value) override { StorePrev(Value); }

    // Shows the window (it docks, fires OnFormShow and builds its view); an MDI child only
    // builds its view. Replaces the form's own Show.
    void Show() override;
    // The modal show of the form (not for an MDI child); returns the modal result.
    TModalResult ShowModal() override;

    // Draws the engine's page PageNumber into the page image, with frame and shade, then
    // sets the buttons' states and the status text. Nothing while the page image is hidden.
    void DrawMetaImage() override;

    // The page image's bounds as last computed by a fit or a zoom step, in the scroll box's
    // pixels (a drag moves the image without changing them).
    Integer ImgLeft() const;
    Integer ImgTop() const;
    Integer ImgWidth() const;
    Integer ImgHeight() const;
    // The view has been built at least once.
    bool ViewBuilt() const;
    // The last mouse press on the page image, in its coordinates, and whether a drag of the
    // page is under way.
    Integer MouseDownX() const;
    Integer MouseDownY() const;
    bool ImageDragFlag() const;

    // Event handlers of the window and its controls.
    virtual void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCanResize(TObject* Sender, Integer& NewWidth, Integer& NewHeight, bool& Resize);
    void FormResize(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    // Fits the whole page into the display area (Sender may be null).
    void PageWholeBtnClick(TObject* Sender);
    // Fits the page's width into the display area, with a vertical scroll bar.
    void PageWidthBtnClick(TObject* Sender);
    // Page navigation: each does nothing when the page would not change; otherwise it
    // disables its button (and the one doing the same) while the new page is drawn.
    void FirstPageBtnClick(TObject* Sender);
    void PriorPageBtnClick(TObject* Sender);
    void NextPageBtnClick(TObject* Sender);
    void LastPageBtnClick(TObject* Sender);
    // Zoom steps: out to 90 % of the width from the stored corner, until the image is 100
    // pixels wide or less; in to 100/90 from where the image lies now, until it is twice the
    // screen's width or three times its height. Each switches ZoomType to ztOther.
    void ZoomDownBtnClick(TObject* Sender);
    void ZoomUpBtnClick(TObject* Sender);
    // A wheel turn scrolls the view vertically by a fifth of the delta (24 pixels a notch).
    void ScrollBox1MouseWheel(TObject* Sender, TShiftState Shift, Integer WheelDelta, const TPoint& MousePos,
                              bool& Handled);
    // A press on the page: the right button opens the pop-up menu there; the left one starts
    // dragging the page at once when the engine allows it.
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    // While dragged, the page with its frame and shade follows the pointer.
    void Image1DragOver(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State,
                        bool& Accept);
    void Image1DragDrop(TObject* Sender, TObject* Source, Integer X, Integer Y);
    // Keys while the display area has the focus: PageUp, PageDown, Home and End for the page
    // buttons, + and - for the zoom steps, each as a click on its button when it is visible
    // and enabled.
    void ScrollBox1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void ScrollBox1KeyPress(TObject* Sender, char16_t& Key);

    // Closes the window.
    void CloseBtnClick(TObject* Sender) override;
    // The print command: the print dialog with the current page preset as the range, then
    // the engine's Print on the printer chosen there (for this print only).
    void PrintBtnClick(TObject* Sender) override;
    // The setup command: the printer-setup dialog (skipped for a null Sender, a call from
    // code), then the chosen printer and paper become the engine's and the page is drawn
    // anew, fitted whole.
    void PrinterSetBtnClick(TObject* Sender);
    // The pop-up menu's commands: the current page onto the clipboard (the whole page, as
    // a metafile, an image and a PDF); a picture of the active window onto the clipboard
    // (Alt+Print Screen); and that picture printed across the middle of a page.
    void ActionPageCopyExecute(TObject* Sender);
    void ActionDispCopyExecute(TObject* Sender);
    void ActionHardCopyExecute(TObject* Sender);

    TForm* AsForm() override { return this; }
    // An engine going away unbinds the window.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetPageImageVisible(bool visible, bool shade) override;

protected:
    // The showing-changed notification: docks into FormParent, shows, builds the view.
    void ShowingChanged() override;
    // Refuses the move command when the engine says the window cannot move.
    void WMSysCommand(TWMSysCommand& Message) override;

    // Enables or disables a tool-bar button; under visual themes an enabled one comes to the
    // front of its overlapping neighbours.
    void SetBtnEnabled(TSpeedButton* Button, bool Enabled);
    // Places the frame and the shade around the page image; fires the engine's OnResize.
    void PlaceShapes();

private:
    void CreateComponents();
    void SetFormProperties();
    void ArrangeButtons();
    void StartView();
    void SetImageBounds();
    void EnableZoomButtons();
    void MovePageBy(TControl* Image, Integer DeltaX, Integer DeltaY);
    // A key's command: the button's handler, as a click would run it, when the button is
    // visible and enabled.
    void KeyCommand(TSpeedButton* Button, void (TqvPrevForm::*Handler)(TObject*));
    bool IsMDIChild() const { return FormStyle() == fsMDIChild; }

    // The window's fields (window/QVPREVFRMState_p.h), kept out of this header so that a
    // change to them leaves the class that programs were built against as it is.
    struct [[gnu::visibility("hidden")]] State;
    std::unique_ptr<State> FState;
};

#pragma GCC visibility pop
