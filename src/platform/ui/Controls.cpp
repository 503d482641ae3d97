// SPDX-License-Identifier: MIT
#include "platform/ui/Controls.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/ControlFont_p.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/DragDrop_p.h"
#include "platform/ui/Forms_p.h"
#include "platform/ui/HandleTable_p.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiRuntime_p.h"

#include <QCursor>

#include <algorithm>

// Keeps a control's state (bounds, colour, font, visibility, parent) in its own fields and pushes
// each change to the Qt widget it owns. Bounds go through ChangeBounds, which asks CanResize,
// places the widget, runs Resize and tells the parent; the parent's ChildChanged may then lay out
// all its children in AlignControls, whose placements return through ChangeBounds marked as
// layout. FAligning stops that circle. Colour and font flow the other way, from parent to the
// children that follow it. FControls holds the children from back to front, which hit testing and
// the z-order calls rely on.
QVPREV_REGISTER_CLASS(TControl)
QVPREV_REGISTER_CLASS(TWinControl)
QVPREV_REGISTER_CLASS(TGraphicControl)

void TControl::DeclarePublished(TClassBuilder<TControl>& c)
{
    c.IntProp(u"Left", &TControl::Left, &TControl::SetLeft);
    c.IntProp(u"Top", &TControl::Top, &TControl::SetTop);
    c.IntProp(u"Width", &TControl::Width, &TControl::SetWidth);
    c.IntProp(u"Height", &TControl::Height, &TControl::SetHeight);
    c.EnumProp(
         u"Align", &TControl::Align, &TControl::SetAlign,
         {u"TAlign", {u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient", u"alCustom"}})
        .Default(alNone);
    c.SetProp(u"Anchors", &TControl::Anchors, &TControl::SetAnchors,
              {u"TAnchorKind", {u"akLeft", u"akTop", u"akRight", u"akBottom"}})
        .Default(TAnchors{akLeft, akTop});
    // A colour that follows the parent is not marked for storing; SetParent fetches it again from
    // the parent.
    c.ColorProp(u"Color", &TControl::Color, &TControl::SetColor).Stored([](const TControl& t) {
        return !t.ParentColor();
    });
    c.BoolProp(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    c.ObjectProp(u"Font", &TControl::Font).Stored([](const TControl& t) { return !t.ParentFont(); });
    c.BoolProp(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
    c.IntProp(u"Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
    c.EnumProp(u"DragMode", &TControl::DragMode, &TControl::SetDragMode,
               {u"TDragMode", {u"dmManual", u"dmAutomatic"}})
        .Default(dmManual);
    c.StrProp(u"Hint", &TControl::Hint, &TControl::SetHint);
    c.BoolProp(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Default(true);
    c.RefProp(u"PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    c.BoolProp(u"Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
    c.BoolProp(u"Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
    c.EventProp(u"OnClick", &TControl::OnClick);
    c.EventProp(u"OnDblClick", &TControl::OnDblClick);
    c.EventProp(u"OnMouseDown", &TControl::OnMouseDown);
    c.EventProp(u"OnMouseUp", &TControl::OnMouseUp);
    c.EventProp(u"OnMouseMove", &TControl::OnMouseMove);
    c.EventProp(u"OnMouseWheel", &TControl::OnMouseWheel);
    c.EventProp(u"OnDragOver", &TControl::OnDragOver);
    c.EventProp(u"OnDragDrop", &TControl::OnDragDrop);
    c.EventProp(u"OnEndDrag", &TControl::OnEndDrag);
    c.EventProp(u"OnResize", &TControl::OnResize);
    c.EventProp(u"OnCanResize", &TControl::OnCanResize);
}

void TWinControl::DeclarePublished(TClassBuilder<TWinControl>& c)
{
    c.BoolProp(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
    c.BoolProp(u"DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered)
        .Default(false);
    c.EventProp(u"OnKeyDown", &TWinControl::OnKeyDown);
    c.EventProp(u"OnKeyUp", &TWinControl::OnKeyUp);
    c.EventProp(u"OnKeyPress", &TWinControl::OnKeyPress);
    c.EventProp(u"OnEnter", &TWinControl::OnEnter);
    c.EventProp(u"OnExit", &TWinControl::OnExit);
}
void TGraphicControl::DeclarePublished(TClassBuilder<TGraphicControl>&) {}

// ---------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner, platform::WidgetFactory Factory) : TComponent(AOwner)
{
    // A QWidget cannot be made before the application object exists.
    platform::EnsureUi();
    // The factory receives a control that is still being built, so the widget stays not live until
    // the last line of this constructor.
    FWidget = Factory(*this);
    FWidget->hide();
    FFont = std::make_unique<TFont>();
    // Any change to the font by others ends following the parent's font; only ParentFontChanged
    // raises the flag that prevents this.
    FFont->OnChange = [this](TObject*) {
        if (!FFollowingParentFont)
            FParentFont = false;
        FontChanged();
    };
    // OnChange reports later changes only, so the initial font is set by hand.
    FWidget->setFont(platform::QFontOf(*FFont));
    FWidget->SetLive(true);
}

TControl::~TControl()
{
    // From here on the widget passes no events to a control that is coming apart.
    FWidget->SetLive(false);
    platform::ForgetDragControl(*this);
    platform::ForgetControl(*this);
    // The parent is kept in a local because DetachFromParent clears FParent. ChildChanged then
    // closes the gap an aligned control leaves.
    if (TWinControl* p = FParent) {
        DetachFromParent();
        p->ChildChanged(this);
    }
    // The control owns the widget. Any Qt parent was removed above, so it is not deleted twice.
    delete FWidget;
}

// Needs a parent. It does not call ChildChanged, which leaves the choice to realign with the
// caller. Taking the widget out of its Qt parent keeps Qt from deleting it together with the
// parent's widget.
void TControl::DetachFromParent()
{
    FParent->RemoveControl(this);
    FParent = nullptr;
    FWidget->hide();
    FWidget->setParent(nullptr);
}

void TControl::SetParent(TWinControl* Parent)
{
    if (Parent == FParent)
        return;
    // Walking up from the new parent and meeting this control would mean a cycle; the check comes
    // before anything has changed.
    for (TWinControl* p = Parent; p; p = p->Parent())
        if (p == this)
            throw EInvalidOperation(u"A control cannot have itself or a child as its parent");
    TWinControl* old = FParent;
    if (old)
        old->RemoveControl(this);
    FParent = Parent;
    if (Parent)
        Parent->InsertControl(this);
    // The widget goes into the parent's client widget, not its outer one, so child coordinates
    // count from the client area. Without a parent it becomes a window of its own.
    FWidget->Reparent(Parent ? &platform::ControlAccess::Widget(*Parent)->ClientWidget() : nullptr);
    ApplyGeometry();
    ApplyMouseTransparency();
    if (FParentColor)
        ParentColorChanged();
    if (FParentFont)
        ParentFontChanged();
    // The anchor distances must be measured against the new parent before ChildChanged can start a
    // layout there.
    RememberAnchorRules();
    if (old)
        old->ChildChanged(this);
    if (Parent)
        Parent->ChildChanged(this);
    // Qt hides a widget when its parent changes, so it is shown again last, once it is in place.
    ApplyVisibility();
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    ChangeBounds(ALeft, ATop, AWidth, AHeight, false);
}

void TControl::SetBoundsFromLayout(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    ChangeBounds(ALeft, ATop, AWidth, AHeight, true);
}

void TControl::ChangeBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight, bool fromLayout)
{
    // CanResize is asked only when the size changes, and it may alter the numbers. A refusal drops
    // the size but not the move: a 100 wide control asked to go to left 10 with width 200 ends at
    // left 10, still 100 wide.
    if (AWidth != FWidth || AHeight != FHeight) {
        Integer w = AWidth, h = AHeight;
        if (CanResize(w, h)) {
            AWidth = w;
            AHeight = h;
        } else {
            AWidth = FWidth;
            AHeight = FHeight;
        }
    }
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    const bool moved = ALeft != FLeft || ATop != FTop;
    if (!sized && !moved)
        return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    // Layout must not renew the remembered bounds, or rounding would add up: a parent growing ten
    // times by 1 would move a centred control by 1 / 2 = 0 each time, whereas measured from the
    // start it moves by 5.
    if (!fromLayout)
        RememberAnchorRules();
    // The widget is placed before Resize runs, so handlers find fields and widget in agreement.
    ApplyGeometry();
    if (sized)
        Resize();
    if (FParent)
        FParent->ChildChanged(this);
}

// Scrolling is neither a move by the program nor a layout, so it skips ChangeBounds and its
// notifications. The remembered anchor bounds shift along; otherwise the next layout would put the
// control back to its unscrolled place.
void TControl::ScrollMove(Integer DeltaX, Integer DeltaY)
{
    FLeft += DeltaX;
    FTop += DeltaY;
    FAnchorBounds.Left += DeltaX;
    FAnchorBounds.Right += DeltaX;
    FAnchorBounds.Top += DeltaY;
    FAnchorBounds.Bottom += DeltaY;
    ApplyGeometry();
}

void TControl::RememberAnchorRules()
{
    FAnchorBounds = BoundsRect();
    // Without a parent the old parent size stays; SetParent measures again when there is one.
    if (FParent) {
        const TRect r = FParent->ClientRect();
        FAnchorParentSize = TSize{r.Width(), r.Height()};
    }
}

void TControl::ApplyGeometry()
{
    // Negative sizes are cut to 0 for Qt only; the fields keep the value they were given.
    FWidget->PlaceAt(QRect(FLeft, FTop, std::max(0, FWidth), std::max(0, FHeight)));
    FWidget->LayoutParts();
}

TRect TControl::ClientRect() const
{
    return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientWidth(Integer Value)
{
    // The difference between outer and client width is kept: at width 120 with a client width of
    // 100, asking for 150 sets 170.
    SetWidth(FWidth - ClientWidth() + Value);
}

void TControl::SetClientHeight(Integer Value)
{
    SetHeight(FHeight - ClientHeight() + Value);
}

TPoint TControl::ClientOrigin() const
{
    // Without a parent, Left and Top already count as screen coordinates; each level below adds
    // its own offset, so a control at left 10 in a parent whose origin is 100 starts at 110.
    if (!FParent)
        return TPoint{FLeft, FTop};
    const TPoint p = FParent->ClientOrigin();
    return TPoint{p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& Point) const
{
    const TPoint o = ClientOrigin();
    return TPoint{Point.X + o.X, Point.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& Point) const
{
    const TPoint o = ClientOrigin();
    return TPoint{Point.X - o.X, Point.Y - o.Y};
}

void TControl::SetAlign(TAlign Value)
{
    if (Value == FAlign)
        return;
    FAlign = Value;
    if (FParent)
        FParent->ChildChanged(this);
}

void TControl::SetAnchors(TAnchors Value)
{
    FAnchors = Value;
    // New anchors take the present bounds as their starting point, so setting them moves nothing
    // by itself.
    RememberAnchorRules();
}

void TControl::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    ApplyVisibility();
    VisibleChanged();
    if (FParent)
        FParent->ChildChanged(this);
}

void TControl::ApplyVisibility()
{
    // A widget without a parent would appear as a separate window, so it stays hidden whatever
    // FVisible says.
    FWidget->setVisible(FVisible && FParent != nullptr);
}

void TControl::VisibleChanged() {}

bool TControl::Showing() const
{
    // True only if the whole chain of parents shows; this version returns false for a control
    // without a parent.
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    ApplyMouseTransparency();
    EnabledChanged();
}

void TControl::EnabledChanged()
{
    FWidget->update();
}

void TControl::ApplyMouseTransparency()
{
    // A control without a window lets the mouse through while disabled, to what lies under.
    if (!IsWindowed())
        FWidget->setAttribute(Qt::WA_TransparentForMouseEvents, !FEnabled);
}

void TControl::SetColor(TColor Value)
{
    // Following ends even if the value equals the present colour: setting a colour is a choice,
    // and later changes of the parent no longer apply.
    FParentColor = false;
    if (Value == FColor)
        return;
    FColor = Value;
    ColorChanged();
}

void TControl::SetParentColor(bool Value)
{
    FParentColor = Value;
    if (Value)
        ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    // Comparing first ends the passing down at a control that already has the colour. A
    // TWinControl's ColorChanged carries a change on to its own children.
    if (FParentColor && FParent && FParent->Color() != FColor) {
        FColor = FParent->Color();
        ColorChanged();
    }
}

void TControl::ColorChanged()
{
    FWidget->update();
}

void TControl::SetParentFont(bool Value)
{
    FParentFont = Value;
    if (Value)
        ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || !FParent)
        return;
    FFollowingParentFont = true;
    // The guard resets the flag even if Assign throws; a flag left set would make later font
    // changes look inherited.
    TScopeGuard followed([this] { FFollowingParentFont = false; });
    FFont->Assign(FParent->Font());
}

void TControl::FontChanged()
{
    FWidget->setFont(platform::QFontOf(*FFont));
    FWidget->update();
    // Children that follow take the new font, and through their own FontChanged it goes on down
    // the tree; the others return at once.
    if (auto* win = dynamic_cast<TWinControl*>(this))
        for (Integer i = 0; i < win->ControlCount(); ++i)
            win->Controls(i)->ParentFontChanged();
}

void TControl::SetHint(const String& Value)
{
    FHint = Value;
    // An empty tooltip turns the hint off while FHint keeps the text, so SetShowHint can bring it
    // back by setting the hint again.
    FWidget->setToolTip(FShowHint ? QString::fromStdU16String(FHint) : QString());
}

void TControl::SetShowHint(bool Value)
{
    FShowHint = Value;
    SetHint(FHint);
}

void TControl::SetCursor(TCursor Value)
{
    FCursor = Value;
    if (Value == crDefault)
        FWidget->unsetCursor();
    else
        FWidget->setCursor(platform::QCursorOf(Value));
}

void TControl::SetPopupMenu(TPopupMenu* Value)
{
    // The notification lets this control clear its pointer when the menu is destroyed, so the old
    // menu's must be withdrawn before the pointer changes.
    if (FPopupMenu)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu)
        FPopupMenu = nullptr;
}

TComponent* TControl::GetParentComponent() const
{
    return FParent;
}

void TControl::SetParentComponent(TComponent* Value)
{
    // A component that is no TWinControl, or null, leaves the parent as it is.
    if (auto* parent = dynamic_cast<TWinControl*>(Value))
        SetParent(parent);
}

void TControl::BringToFront()
{
    if (FParent) {
        // The end of the list is the front, where ControlAtPos begins its search, so list and
        // widget order must change together.
        auto& list = FParent->FControls;
        list.erase(std::find(list.begin(), list.end(), this));
        list.push_back(this);
    }
    FWidget->raise();
}

void TControl::SendToBack()
{
    if (FParent) {
        auto& list = FParent->FControls;
        list.erase(std::find(list.begin(), list.end(), this));
        list.insert(list.begin(), this);
    }
    FWidget->lower();
}

void TControl::Invalidate()
{
    FWidget->update();
}

void TControl::Update()
{
    // repaint() draws before it returns, whereas Invalidate only queues a paint in Qt's event
    // loop.
    if (FWidget->isVisible())
        FWidget->repaint();
}

void TControl::Repaint()
{
    if (FWidget->isVisible())
        FWidget->repaint();
}

void TControl::BeginDrag(bool Immediate, Integer Threshold)
{
    // The drag starts from where the cursor is now, not from the place of the press.
    platform::StartDrag(*this, Immediate, Threshold, QCursor::pos());
}

void TControl::EndDrag(bool Drop)
{
    platform::FinishDrag(*this, Drop);
}

bool TControl::Dragging() const
{
    return platform::IsDragging(*this);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // The message is handled before the call returns; with the empty Dispatch of this class the
    // result stays 0.
    TMessage m{Msg, WParam, LParam, 0};
    Dispatch(m);
    return m.Result;
}

void TControl::Dispatch(TMessage&) {}

TCustomForm* TControl::ParentForm() const
{
    // The search begins with the control itself, so a form is its own ParentForm. Callers compare
    // with `this` where that matters.
    for (const TControl* c = this; c; c = c->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(const_cast<TControl*>(c)))
            return form;
    return nullptr;
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

bool TControl::MouseWheelDefault(TShiftState, Integer)
{
    return false;
}

bool TControl::DialogChar(char16_t)
{
    return false;
}

void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)
{
    // Accept begins as true when there is a handler, which then only needs to refuse; without a
    // handler the control takes no drops.
    Accept = bool(OnDragOver);
    if (OnDragOver)
        OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, Integer X, Integer Y)
{
    if (OnDragDrop)
        OnDragDrop(this, Source, X, Y);
}

void TControl::DoEndDrag(TObject* Target, Integer X, Integer Y)
{
    if (OnEndDrag)
        OnEndDrag(this, Target, X, Y);
}

bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight)
{
    bool resize = true;
    if (OnCanResize)
        OnCanResize(this, NewWidth, NewHeight, resize);
    return resize;
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

// ---------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner, platform::WidgetFactory Factory) : TControl(AOwner, Factory) {}

TWinControl::~TWinControl()
{
    // The children go first, whoever owns them.
    while (!FControls.empty()) {
        // The last child is fetched anew each round, because freeing one may change the list.
        // Detaching first shortens the list, so the loop ends, and leaves the child without a
        // parent, so its destructor starts no layout here.
        TControl* child = FControls.back();
        child->DetachFromParent();
        child->Free();
    }
    if (FHandleId)
        platform::ReleaseHandle(FHandleId);
}

TControl* TWinControl::Controls(Integer Index) const
{
    if (Index < 0 || Index >= ControlCount())
        throw EListError(u"Control index out of bounds (" + FromAscii(std::to_string(Index)) + u")");
    return FControls[std::size_t(Index)];
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled) const
{
    // From front to back, so the topmost control wins. Right and bottom edges are exclusive: left
    // 10 with width 20 covers 10 to 29. Hidden controls, and disabled ones unless allowed, let the
    // search go on beneath them.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!c->Visible() || (!c->Enabled() && !AllowDisabled))
            continue;
        if (Pos.X >= c->Left() && Pos.X < c->Left() + c->Width() && Pos.Y >= c->Top() &&
            Pos.Y < c->Top() + c->Height())
            return c;
    }
    return nullptr;
}

HWND TWinControl::Handle() const
{
    // The handle is allocated on first use and then kept until the destructor releases it.
    if (!FHandleId)
        const_cast<TWinControl*>(this)->FHandleId = platform::AllocateHandle(const_cast<TWinControl*>(this));
    return platform::HandleOf(FHandleId);
}

void TWinControl::SetTabStop(bool Value)
{
    FTabStop = Value;
    // Without a tab stop the control still takes the focus by a click; it only drops out of the
    // Tab order.
    Widget().setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TWinControl::CanFocus() const
{
    // One hidden or disabled ancestor is enough to refuse the focus, and there must be a form at
    // the top.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return ParentForm() != nullptr;
}

bool TWinControl::Focused() const
{
    return Widget().hasFocus();
}

void TWinControl::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
    // The form's SetActiveControl focuses the control in turn; asking it only when the
    // control is not already the active one ends that exchange even where the window
    // system gives no focus (an inactive window).
    if (TCustomForm* form = ParentForm(); form && form != this && form->ActiveControl() != this)
        form->SetActiveControl(this);
    Widget().setFocus(Qt::OtherFocusReason);
}

void TWinControl::InsertControl(TControl* Control)
{
    FControls.push_back(Control);
}

void TWinControl::RemoveControl(TControl* Control)
{
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
}

void TWinControl::ChildChanged(TControl* Child)
{
    // Children without an aligned side take no room from the others, so their changes need no
    // layout. While a layout runs, its own placements arrive here and must not start another.
    if (!FAligning && Child->Align() != alNone && Child->Align() != alCustom)
        Realign();
}

void TWinControl::Realign()
{
    if (FAligning)
        return;
    FAligning = true;
    // The guard clears the flag even if a handler throws during the layout; otherwise this control
    // would not align again.
    TScopeGuard aligned([this] { FAligning = false; });
    AlignControls();
}

TRect TWinControl::AdjustClientRect() const
{
    return ClientRect();
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    // Works on a copy, because Proc may add or remove children. Only those owned by Root are
    // passed on.
    for (TControl* c : std::vector<TControl*>(FControls))
        if (c->Owner() == Root)
            Proc(c);
}

// Aligned children cut their strips from r in the order top, bottom, left, right, and alClient
// gets the rest. In a 200 by 100 area, a top child 20 high takes the full 200, a left child 50
// wide gets the 80 below it, and the client child is left with 150 by 80. Anchored children are
// placed afterwards, against the full client rectangle.
void TWinControl::AlignControls()
{
    TRect r = AdjustClientRect();
    auto placed = [&](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->Align() == align && c->Visible())
                list.push_back(c);
        // Children on the same side are ordered by how near they lie to that edge, so moving one
        // past another swaps them. Bottom and right compare the far edge, largest first.
        auto byEdge = [align](const TControl* a, const TControl* b) {
            switch (align) {
            case alTop:
                return a->Top() < b->Top();
            case alBottom:
                return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft:
                return a->Left() < b->Left();
            case alRight:
                return a->Left() + a->Width() > b->Left() + b->Width();
            default:
                return false;
            }
        };
        // The stable sort keeps children with equal edges in list order, so repeated layouts do
        // not shuffle them.
        std::stable_sort(list.begin(), list.end(), byEdge);
        return list;
    };
    using platform::ControlAccess;
    for (TControl* c : placed(alTop)) {
        ControlAccess::SetBoundsFromLayout(*c, Rect(r.Left, r.Top, r.Right, r.Top + c->Height()));
        // The height is read again after placing, since CanResize may have changed it; the next
        // child starts where this one really ends.
        r.Top += c->Height();
    }
    for (TControl* c : placed(alBottom)) {
        ControlAccess::SetBoundsFromLayout(*c, Rect(r.Left, r.Bottom - c->Height(), r.Right, r.Bottom));
        r.Bottom -= c->Height();
    }
    for (TControl* c : placed(alLeft)) {
        ControlAccess::SetBoundsFromLayout(*c, Rect(r.Left, r.Top, r.Left + c->Width(), r.Bottom));
        r.Left += c->Width();
    }
    for (TControl* c : placed(alRight)) {
        ControlAccess::SetBoundsFromLayout(*c, Rect(r.Right - c->Width(), r.Top, r.Right, r.Bottom));
        r.Right -= c->Width();
    }
    // Several alClient children all get the same rectangle and lie over each other.
    for (TControl* c : placed(alClient))
        ControlAccess::SetBoundsFromLayout(*c, r);

    // Anchored controls keep their distances to the edges they are anchored to; a control
    // anchored to neither edge of an axis keeps its place relative to the middle.
    const TRect client = ClientRect();
    FLayoutSize = TSize{client.Width(), client.Height()};
    // A copy again, because placing a child runs its resize handlers, which may change the list.
    // Children anchored left and top are skipped, as they stay where they are.
    for (TControl* c : std::vector<TControl*>(FControls)) {
        if ((c->Align() != alNone && c->Align() != alCustom) || c->Anchors() == TAnchors{akLeft, akTop})
            continue;
        const TRect& b = c->FAnchorBounds;
        // Growth is measured from the remembered parent size, not from the last layout. If the
        // parent went from 300 to 400 wide, a child at left 10 with width 100 becomes 200 wide
        // when anchored left and right, moves to 110 when anchored right only, and to 60 with
        // neither.
        const Integer dx = client.Width() - c->FAnchorParentSize.cx;
        const Integer dy = client.Height() - c->FAnchorParentSize.cy;
        const TAnchors a = c->Anchors();
        Integer left = b.Left, width = b.Width(), top = b.Top, height = b.Height();
        if (a.Contains(akRight))
            (a.Contains(akLeft) ? width : left) += dx;
        else if (!a.Contains(akLeft))
            left += dx / 2;
        if (a.Contains(akBottom))
            (a.Contains(akTop) ? height : top) += dy;
        else if (!a.Contains(akTop))
            top += dy / 2;
        ControlAccess::SetBoundsFromLayout(*c, Rect(left, top, left + width, top + height));
    }
}

void TWinControl::Resize()
{
    // Children are laid out before OnResize runs, so the handler sees their new places.
    Realign();
    TControl::Resize();
}

void TWinControl::ColorChanged()
{
    TControl::ColorChanged();
    for (TControl* c : FControls)
        c->ParentColorChanged();
}

void TWinControl::EnabledChanged()
{
    // Qt disables the widgets inside along with this one, while the children's own Enabled stays
    // as it was.
    Widget().setEnabled(Enabled());
    TControl::EnabledChanged();
}

void TWinControl::VisibleChanged()
{
    platform::UpdateDockedForms(*this);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char16_t& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

// ---------------------------------------------------------------------------------------
// Finding controls

TWinControl* FindControl(HWND Handle)
{
    return platform::ControlOfHandle(Handle);
}

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled)
{
    for (TCustomForm* form : platform::FormsTopFirst()) {
        // Only forms standing as windows of their own count here; a form placed inside another
        // control is reached by the descent below.
        if (form->Parent() || !form->Showing())
            continue;
        const TPoint p = form->ScreenToClient(Pos);
        const TRect client = form->ClientRect();
        if (p.X < 0 || p.Y < 0 || p.X >= client.Right || p.Y >= client.Bottom)
            continue;
        // Descends from the form to the innermost control under the point. It stops where the
        // point lies outside a control's client area, as on a border, or where no child is hit,
        // and the last control found is the answer.
        TControl* found = form;
        while (auto* win = dynamic_cast<TWinControl*>(found)) {
            const TPoint local = win->ScreenToClient(Pos);
            const TRect r = win->ClientRect();
            if (local.X < 0 || local.Y < 0 || local.X >= r.Right || local.Y >= r.Bottom)
                break;
            TControl* child = win->ControlAtPos(local, AllowDisabled);
            if (!child)
                break;
            found = child;
        }
        // The first form under the point settles the search, so forms covered by it are not
        // considered.
        return found;
    }
    return nullptr;
}

TWinControl* FindVCLWindow(const TPoint& Pos)
{
    // A hit on a control without a window of its own goes up to the nearest TWinControl around it.
    // Disabled controls count here.
    for (TControl* c = FindDragTarget(Pos, true); c; c = c->Parent())
        if (auto* win = dynamic_cast<TWinControl*>(c))
            return win;
    return nullptr;
}
