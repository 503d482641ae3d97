// SPDX-License-Identifier: MIT
// The preview window's commands on the page in view: the four page buttons, the two zoom
// steps, the mouse wheel, the pop-up menu on the page, dragging the page with the mouse, and
// the keys that run the page and zoom buttons.
#include "window/QVPREVFRM.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "window/QVPREVFRMState_p.h"

#include <cmath>

// --- Page navigation ------------------------------------------------------------------------
//
// The button just used is disabled before the page is drawn (drawing lets pending input run,
// so a second click could otherwise arrive); DrawMetaImage then sets every button's state.

void TqvPrevForm::FirstPageBtnClick(TObject*)
{
    if (!FState->FPrev || FState->FPrev->PageNumber() == 1)
        return;
    SetBtnEnabled(FirstPageBtn, false);
    SetBtnEnabled(PriorPageBtn, false);
    FState->FPrev->SetPageNumber(1);
    DrawMetaImage();
}

void TqvPrevForm::PriorPageBtnClick(TObject*)
{
    if (!FState->FPrev || FState->FPrev->PageNumber() == 1)
        return;
    SetBtnEnabled(PriorPageBtn, false);
    FState->FPrev->SetPageNumber(FState->FPrev->PageNumber() - 1);
    DrawMetaImage();
}

void TqvPrevForm::NextPageBtnClick(TObject*)
{
    if (!FState->FPrev || FState->FPrev->PageNumber() == FState->FPrev->PageCount())
        return;
    SetBtnEnabled(NextPageBtn, false);
    FState->FPrev->SetPageNumber(FState->FPrev->PageNumber() + 1);
    DrawMetaImage();
}

void TqvPrevForm::LastPageBtnClick(TObject*)
{
    if (!FState->FPrev || FState->FPrev->PageNumber() == FState->FPrev->PageCount())
        return;
    SetBtnEnabled(LastPageBtn, false);
    SetBtnEnabled(NextPageBtn, false);
    FState->FPrev->SetPageNumber(FState->FPrev->PageCount());
    DrawMetaImage();
}

// --- Zoom steps -----------------------------------------------------------------------------
//
// The steps are not exact inverses (290 -> 322 -> 289): each truncates. Each limit is tested
// before a step, so the last step may go past it.

void TqvPrevForm::ZoomDownBtnClick(TObject*)
{
    if (!FState->FPrev)
        return;
    FState->FPrev->SetZoomType(ztOther);
    ScrollBox1->HorzScrollBar()->SetVisible(true);
    ScrollBox1->VertScrollBar()->SetVisible(true);
    if (Image1->Width() <= 100) {
        SetBtnEnabled(ZoomDownBtn, false);
        SetBtnEnabled(ZoomUpBtn, true);
        return;
    }
    const double r = FState->FPrev->ReadViewPaperRatio();
    FState->ImgWidth = Integer(std::trunc(FState->ImgWidth * 90.0 / 100.0));
    FState->ImgHeight = Integer(std::trunc(r * FState->ImgWidth));
    // Back at the corner of the last fit or zoom-in, wherever a drag has put the image since.
    SetImageBounds();
    PlaceShapes();
    Application->ProcessMessages();
    SetBtnEnabled(ZoomDownBtn, true);
    SetBtnEnabled(ZoomUpBtn, true);
}

void TqvPrevForm::ZoomUpBtnClick(TObject*)
{
    if (!FState->FPrev)
        return;
    FState->FPrev->SetZoomType(ztOther);
    ScrollBox1->HorzScrollBar()->SetVisible(true);
    ScrollBox1->VertScrollBar()->SetVisible(true);
    if (Image1->Width() < 2 * Screen->Width() && Image1->Height() < 3 * Screen->Height()) {
        // The image grows from where it lies now, a dragged position included.
        FState->ImgLeft = Image1->Left();
        FState->ImgTop = Image1->Top();
        const double r = FState->FPrev->ReadViewPaperRatio();
        FState->ImgWidth = Integer(std::trunc(FState->ImgWidth * 100.0 / 90.0));
        FState->ImgHeight = Integer(std::trunc(r * FState->ImgWidth));
        SetImageBounds();
        PlaceShapes();
        Application->ProcessMessages();
    } else {
        SetBtnEnabled(ZoomUpBtn, false);
    }
    SetBtnEnabled(ZoomDownBtn, true);
}

// --- Mouse ----------------------------------------------------------------------------------

void TqvPrevForm::ScrollBox1MouseWheel(TObject*, TShiftState, Integer WheelDelta, const TPoint&,
                                       bool& Handled)
{
    Handled = true;
    TControlScrollBar* bar = ScrollBox1->VertScrollBar();
    bar->SetPosition(bar->Position() - WheelDelta / 5);
}

void TqvPrevForm::Image1MouseDown(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y)
{
    FState->MouseDownX = X;
    FState->MouseDownY = Y;
    // A press on the page gives the display area the keyboard, as a click into a view does.
    if (ScrollBox1->CanFocus())
        ScrollBox1->SetFocus();
    if (!FState->FPrev)
        return;
    if (Button == mbRight) {
        PopupMenu1->SetAutoHotkeys(maManual);
        if (FState->FPrev->NoPrinter()) {
            N2->SetEnabled(false);
            N3->SetEnabled(false);
        }
        const TPoint at = Image1->ClientToScreen(TPoint{X, Y});
        PopupMenu1->Popup(at.X, at.Y);
    } else if (Button == mbLeft && FState->FPrev->ImageDrag() && FState->FPrev->ImageVisible()) {
        Image1->BeginDrag(true);
        ScrollBox1->HorzScrollBar()->SetVisible(true);
        ScrollBox1->VertScrollBar()->SetVisible(true);
        ScrollBox1->SetAutoScroll(true);
        FState->ImageDragFlag = true;
    }
}

void TqvPrevForm::MovePageBy(TControl* Image, Integer DeltaX, Integer DeltaY)
{
    for (TControl* c : {Image, static_cast<TControl*>(Shape1), static_cast<TControl*>(Shape2)})
        c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
}

void TqvPrevForm::Image1DragOver(TObject*, TObject* Source, Integer X, Integer Y, TDragState, bool& Accept)
{
    if (!FState->ImageDragFlag)
        return;
    auto* image = dynamic_cast<TImage*>(Source);
    Accept = image != nullptr;
    if (!Accept)
        return;
    // Moved by the pointer's distance from the pressed point, the pressed point of the page
    // stays under the pointer.
    MovePageBy(image, X - FState->MouseDownX, Y - FState->MouseDownY);
    ScrollBox1->Repaint();
}

void TqvPrevForm::Image1DragDrop(TObject* Sender, TObject* Source, Integer X, Integer Y)
{
    if (!FState->ImageDragFlag || Source != Sender)
        return;
    MovePageBy(Image1, X - FState->MouseDownX, Y - FState->MouseDownY);
    Image1->EndDrag(true);
    FState->ImageDragFlag = false;
}

// --- Keys -----------------------------------------------------------------------------------

void TqvPrevForm::KeyCommand(TSpeedButton* Button, void (TqvPrevForm::*Handler)(TObject*))
{
    if (Button->Visible() && Button->Enabled())
        (this->*Handler)(Button);
}

void TqvPrevForm::ScrollBox1KeyDown(TObject*, Word& Key, TShiftState Shift)
{
    if (Shift.Contains(ssAlt) || Shift.Contains(ssCtrl))
        return;
    switch (Key) {
    case VK_PRIOR:
        KeyCommand(PriorPageBtn, &TqvPrevForm::PriorPageBtnClick);
        break;
    case VK_NEXT:
        KeyCommand(NextPageBtn, &TqvPrevForm::NextPageBtnClick);
        break;
    case VK_HOME:
        KeyCommand(FirstPageBtn, &TqvPrevForm::FirstPageBtnClick);
        break;
    case VK_END:
        KeyCommand(LastPageBtn, &TqvPrevForm::LastPageBtnClick);
        break;
    default:
        return;
    }
    Key = 0;
}

void TqvPrevForm::ScrollBox1KeyPress(TObject*, char16_t& Key)
{
    // By the character typed, so the main keyboard's + (wherever a layout puts it) and the
    // number pad's both zoom in.
    if (Key == u'+')
        KeyCommand(ZoomUpBtn, &TqvPrevForm::ZoomUpBtnClick);
    else if (Key == u'-')
        KeyCommand(ZoomDownBtn, &TqvPrevForm::ZoomDownBtnClick);
    else
        return;
    Key = 0;
}
