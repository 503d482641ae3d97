// SPDX-License-Identifier: MIT
// TControl and TWinControl: the geometry, state and events of every control.
//
// The numbers are ours and exact: Left, Top, Width and Height are what the program set (or
// what alignment, anchors and scrolling made of them), in pixels relative to the parent's
// client area; Qt only draws the control where those numbers say and brings the user's
// input back as events. A top-level form's numbers are those of its client area; the
// window manager's frame lies outside them.
//
// Every control has a Qt widget behind it from construction on. A child control lies in its
// parent's client area; the order of a parent's Controls() is the stacking order, last on
// top (BringToFront and SendToBack change it). A disabled control without a window of its
// own (image, shape, speed button) lets the mouse through to what lies under it.
//
// Destroying a windowed control destroys its child controls first, whoever owns them.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Event.h"
#include "platform/rtl/Set.h"
#include "platform/text/Font.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/WindowHandle.h"

#include <memory>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

// Xlib's headers define KeyPress as a macro; it stands aside for this header's declarations
// and is restored at its end, so a program may include both in either order.
#pragma push_macro("KeyPress")
#undef KeyPress

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;

namespace platform {
class [[gnu::visibility("hidden")]] ControlWidget;
struct [[gnu::visibility("hidden")]] ControlAccess;
// Makes the Qt widget of a control; each kind of control passes its own to the constructor.
using WidgetFactory = ControlWidget* (*)(TControl& control);
} // namespace platform

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

// Border styles: a scroll box takes bsNone or bsSingle, a form any of them.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

using TMouseEvent =
    TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
// MousePos is in screen coordinates; WheelDelta is 120 per notch, positive away from the user.
using TMouseWheelEvent = TEvent<void(TObject* Sender, TShiftState Shift, Integer WheelDelta,
                                     const TPoint& MousePos, bool& Handled)>;
// X and Y are relative to the control under the pointer (Sender).
using TDragOverEvent =
    TEvent<void(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, Integer X, Integer Y)>;
using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;
using TCanResizeEvent = TEvent<void(TObject* Sender, Integer& NewWidth, Integer& NewHeight, bool& Resize)>;
using TKeyEvent = TEvent<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject* Sender, char16_t& Key)>;

// A message sent with Perform. The platform's own: WM_SYSCOMMAND, handled by forms.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

class TControl : public TComponent {
    QVPREV_CLASS(TControl, TComponent);

public:
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    // Places the control in Parent's client area (nullptr: takes it out). A form given a
    // parent becomes a child window docked in it.
    virtual void SetParent(TWinControl* Parent);

    Integer Left() const { return FLeft; }
    Integer Top() const { return FTop; }
    Integer Width() const { return FWidth; }
    Integer Height() const { return FHeight; }
    void SetLeft(Integer Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(Integer Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(Integer Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(Integer Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    TRect BoundsRect() const { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    // Moves and sizes the control. A new size first passes CanResize (OnCanResize), which may
    // change or refuse it; then the children are realigned and OnResize fires.
    virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);

    // The client area, in the control's own coordinates: (0, 0, ClientWidth, ClientHeight).
    virtual TRect ClientRect() const;
    Integer ClientWidth() const { return ClientRect().Right; }
    Integer ClientHeight() const { return ClientRect().Bottom; }
    void SetClientWidth(Integer Value);
    void SetClientHeight(Integer Value);
    // Where the client area's origin lies on the screen.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(const TPoint& Point) const;
    TPoint ScreenToClient(const TPoint& Point) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // True when the control is visible and so are all its parents up to a shown form.
    virtual bool Showing() const;

    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);

    // The font of the control's text; by default the parent's (ParentFont), until the
    // control's own font is changed.
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* Value) { FFont->Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);

    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);

    // Stacking among the siblings.
    void BringToFront();
    void SendToBack();
    // Painting: Invalidate asks for a repaint, Update carries out what is asked at once,
    // Repaint (= Refresh) paints now.
    void Invalidate();
    void Update();
    void Repaint();
    void Refresh() { Repaint(); }

    // Dragging. BeginDrag(true) starts at once; BeginDrag(false) once the mouse moved
    // Threshold pixels (-1: 5). While it lasts, the control under the pointer gets OnDragOver;
    // releasing the button over one that accepted drops there (OnDragDrop), then the source
    // gets OnEndDrag. EndDrag(true) drops at the last position, EndDrag(false) cancels.
    void BeginDrag(bool Immediate, Integer Threshold = -1);
    void EndDrag(bool Drop);
    bool Dragging() const;
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) { FDragMode = Value; }

    // Sends a message to the control's handler; returns its result.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);

    // The form the control lies in (the nearest form among itself and its parents).
    TCustomForm* ParentForm() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;

    // Whether the control has a window of its own (TWinControl and descendants).
    virtual bool IsWindowed() const { return false; }

    // Form data: a control is read inside its parent, which it is given as Parent.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    TControl(TComponent* AOwner, platform::WidgetFactory Factory);

    platform::ControlWidget& Widget() const { return *FWidget; }

    // Hooks, each calling its event in the base.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
    // True when handled (OnMouseWheel set Handled).
    virtual bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos);
    // A wheel turn that no OnMouseWheel on the way up took; true when the control used it
    // (a scrolling control scrolls). The base does nothing.
    virtual bool MouseWheelDefault(TShiftState Shift, Integer WheelDelta);
    // An accelerator key (Alt + letter) pressed in the control's form; true when the control
    // took it. The base takes none.
    virtual bool DialogChar(char16_t Key);
    virtual void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, Integer X, Integer Y);
    virtual void DoEndDrag(TObject* Target, Integer X, Integer Y);
    virtual bool CanResize(Integer& NewWidth, Integer& NewHeight);
    virtual void Resize();
    virtual void Dispatch(TMessage& Message);
    // After the colour (or a parent's, for ParentColor) changed.
    virtual void ColorChanged();
    // After the enabled state changed.
    virtual void EnabledChanged();
    // After the font (or a parent's, for ParentFont) changed.
    virtual void FontChanged();
    // After the visible state changed (the widget follows already).
    virtual void VisibleChanged();

    // Puts the numbers into the widget.
    void ApplyGeometry();
    // Moves the control by a scroll of its parent, without size checks or events.
    void ScrollMove(Integer DeltaX, Integer DeltaY);
    // Sets the bounds as alignment or anchors compute them: no anchor bookkeeping.
    void SetBoundsFromLayout(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
    // Makes the widget follow the visible state.
    virtual void ApplyVisibility();

private:
    friend class TWinControl;
    friend struct platform::ControlAccess;

    void DetachFromParent();
    void ChangeBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight, bool fromLayout);
    void RememberAnchorRules();
    void ApplyMouseTransparency();
    void ParentColorChanged();
    void ParentFontChanged();

    platform::ControlWidget* FWidget = nullptr;
    TWinControl* FParent = nullptr;
    Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    // What the anchors keep: the distance to the parent's client right and bottom edges,
    // and the position and size as last set by the program, at the parent's size then.
    TRect FAnchorBounds;
    TSize FAnchorParentSize;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FFollowingParentFont = false;
    String FHint;
    bool FShowHint = true;
    TCursor FCursor = crDefault;
    TPopupMenu* FPopupMenu = nullptr;
    TDragMode FDragMode = dmManual;
    bool FClickPending = false;
};

class TWinControl : public TControl {
    QVPREV_CLASS(TWinControl, TControl);

public:
    ~TWinControl() override;

    Integer ControlCount() const { return Integer(FControls.size()); }
    // The child controls in stacking order, bottom first.
    TControl* Controls(Integer Index) const;
    // The child control (not a grandchild) at a point of the client area, the topmost
    // visible one; disabled ones only with AllowDisabled.
    TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled) const;

    HWND Handle() const;
    bool HandleAllocated() const { return true; }

    bool DoubleBuffered() const { return FDoubleBuffered; }
    // Qt paints every widget through a back buffer; the flag is kept for the program.
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }

    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    bool CanFocus() const;
    bool Focused() const;
    void SetFocus();

    // Lays the aligned children out again and applies the anchors of the others.
    void Realign();

    // Form data: the child controls that Root owns, in stacking order.
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    bool IsWindowed() const override { return true; }

protected:
    TWinControl(TComponent* AOwner, platform::WidgetFactory Factory);

    // The rectangle of the client area that aligned children fill; the base gives ClientRect.
    virtual TRect AdjustClientRect() const;
    // Aligns the children in the rectangle (alTop, alBottom, alLeft, alRight, then alClient)
    // and keeps the anchored distances of the others.
    virtual void AlignControls();
    // A child's bounds, visibility or alignment changed.
    virtual void ChildChanged(TControl* Child);

    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void KeyPress(char16_t& Key);
    virtual void DoEnter();
    virtual void DoExit();

    void Resize() override;
    void ColorChanged() override;
    void EnabledChanged() override;
    void VisibleChanged() override;

    // The size the client area had when the anchored children were last placed.
    TSize LayoutSize() const { return FLayoutSize; }

private:
    friend class TControl;
    friend struct platform::ControlAccess;

    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);

    std::vector<TControl*> FControls;
    Integer FHandleId = 0;
    bool FDoubleBuffered = false;
    bool FTabStop = false;
    bool FAligning = false;
    TSize FLayoutSize;
};

// A control without a window of its own that paints itself (image, shape, speed button).
class TGraphicControl : public TControl {
    QVPREV_CLASS(TGraphicControl, TControl);

protected:
    using TControl::TControl;
};

// The control of a window handle; nullptr when the control is gone.
TWinControl* FindControl(HWND Handle);
// The windowed control under a screen point, the innermost showing one.
TWinControl* FindVCLWindow(const TPoint& Pos);
// The control under a screen point, the innermost showing one; disabled ones only with
// AllowDisabled.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);

#pragma pop_macro("KeyPress")

#pragma GCC visibility pop
