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
    platform::EnsureUi();
    widget_ = Factory(*this);
    widget_->hide();
    font_ = std::make_unique<TFont>();
    font_->OnChange = [this](TObject*) {
        if (!followingParentFont_)
            parentFont_ = false;
        FontChanged();
    };
    widget_->setFont(platform::QFontOf(*font_));
    widget_->SetLive(true);
}

TControl::~TControl()
{
    widget_->SetLive(false);
    platform::ForgetDragControl(*this);
    platform::ForgetControl(*this);
    if (TWinControl* p = parent_) {
        DetachFromParent();
        p->ChildChanged(this);
    }
    delete widget_;
}

void TControl::DetachFromParent()
{
    parent_->RemoveControl(this);
    parent_ = nullptr;
    widget_->hide();
    widget_->setParent(nullptr);
}

void TControl::SetParent(TWinControl* Parent)
{
    if (Parent == parent_)
        return;
    for (TWinControl* p = Parent; p; p = p->Parent())
        if (p == this)
            throw EInvalidOperation(u"A control cannot have itself or a child as its parent");
    TWinControl* old = parent_;
    if (old)
        old->RemoveControl(this);
    parent_ = Parent;
    if (Parent)
        Parent->InsertControl(this);
    widget_->Reparent(Parent ? &platform::ControlAccess::Widget(*Parent)->ClientWidget() : nullptr);
    ApplyGeometry();
    ApplyMouseTransparency();
    if (parentColor_)
        ParentColorChanged();
    if (parentFont_)
        ParentFontChanged();
    RememberAnchorRules();
    if (old)
        old->ChildChanged(this);
    if (Parent)
        Parent->ChildChanged(this);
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
    if (AWidth != width_ || AHeight != height_) {
        Integer w = AWidth, h = AHeight;
        if (CanResize(w, h)) {
            AWidth = w;
            AHeight = h;
        } else {
            AWidth = width_;
            AHeight = height_;
        }
    }
    const bool sized = AWidth != width_ || AHeight != height_;
    const bool moved = ALeft != left_ || ATop != top_;
    if (!sized && !moved)
        return;
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    if (!fromLayout)
        RememberAnchorRules();
    ApplyGeometry();
    if (sized)
        Resize();
    if (parent_)
        parent_->ChildChanged(this);
}

void TControl::ScrollMove(Integer DeltaX, Integer DeltaY)
{
    left_ += DeltaX;
    top_ += DeltaY;
    anchorBounds_.Left += DeltaX;
    anchorBounds_.Right += DeltaX;
    anchorBounds_.Top += DeltaY;
    anchorBounds_.Bottom += DeltaY;
    ApplyGeometry();
}

void TControl::RememberAnchorRules()
{
    anchorBounds_ = BoundsRect();
    if (parent_) {
        const TRect r = parent_->ClientRect();
        anchorParentSize_ = TSize{r.Width(), r.Height()};
    }
}

void TControl::ApplyGeometry()
{
    widget_->PlaceAt(QRect(left_, top_, std::max(0, width_), std::max(0, height_)));
    widget_->LayoutParts();
}

TRect TControl::ClientRect() const
{
    return Rect(0, 0, width_, height_);
}

void TControl::SetClientWidth(Integer Value)
{
    SetWidth(width_ - ClientWidth() + Value);
}

void TControl::SetClientHeight(Integer Value)
{
    SetHeight(height_ - ClientHeight() + Value);
}

TPoint TControl::ClientOrigin() const
{
    if (!parent_)
        return TPoint{left_, top_};
    const TPoint p = parent_->ClientOrigin();
    return TPoint{p.X + left_, p.Y + top_};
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
    if (Value == align_)
        return;
    align_ = Value;
    if (parent_)
        parent_->ChildChanged(this);
}

void TControl::SetAnchors(TAnchors Value)
{
    anchors_ = Value;
    RememberAnchorRules();
}

void TControl::SetVisible(bool Value)
{
    if (Value == visible_)
        return;
    visible_ = Value;
    ApplyVisibility();
    VisibleChanged();
    if (parent_)
        parent_->ChildChanged(this);
}

void TControl::ApplyVisibility()
{
    widget_->setVisible(visible_ && parent_ != nullptr);
}

void TControl::VisibleChanged() {}

bool TControl::Showing() const
{
    return visible_ && parent_ && parent_->Showing();
}

void TControl::SetEnabled(bool Value)
{
    if (Value == enabled_)
        return;
    enabled_ = Value;
    ApplyMouseTransparency();
    EnabledChanged();
}

void TControl::EnabledChanged()
{
    widget_->update();
}

void TControl::ApplyMouseTransparency()
{
    // A control without a window lets the mouse through while disabled, to what lies under.
    if (!IsWindowed())
        widget_->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled_);
}

void TControl::SetColor(TColor Value)
{
    parentColor_ = false;
    if (Value == color_)
        return;
    color_ = Value;
    ColorChanged();
}

void TControl::SetParentColor(bool Value)
{
    parentColor_ = Value;
    if (Value)
        ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    if (parentColor_ && parent_ && parent_->Color() != color_) {
        color_ = parent_->Color();
        ColorChanged();
    }
}

void TControl::ColorChanged()
{
    widget_->update();
}

void TControl::SetParentFont(bool Value)
{
    parentFont_ = Value;
    if (Value)
        ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!parentFont_ || !parent_)
        return;
    followingParentFont_ = true;
    TScopeGuard followed([this] { followingParentFont_ = false; });
    font_->Assign(parent_->Font());
}

void TControl::FontChanged()
{
    widget_->setFont(platform::QFontOf(*font_));
    widget_->update();
    if (auto* win = dynamic_cast<TWinControl*>(this))
        for (Integer i = 0; i < win->ControlCount(); ++i)
            win->Controls(i)->ParentFontChanged();
}

void TControl::SetHint(const String& Value)
{
    hint_ = Value;
    widget_->setToolTip(showHint_ ? QString::fromStdU16String(hint_) : QString());
}

void TControl::SetShowHint(bool Value)
{
    showHint_ = Value;
    SetHint(hint_);
}

void TControl::SetCursor(TCursor Value)
{
    cursor_ = Value;
    if (Value == crDefault)
        widget_->unsetCursor();
    else
        widget_->setCursor(platform::QCursorOf(Value));
}

void TControl::SetPopupMenu(TPopupMenu* Value)
{
    if (popupMenu_)
        popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupMenu_)
        popupMenu_ = nullptr;
}

TComponent* TControl::GetParentComponent() const
{
    return parent_;
}

void TControl::SetParentComponent(TComponent* Value)
{
    if (auto* parent = dynamic_cast<TWinControl*>(Value))
        SetParent(parent);
}

void TControl::BringToFront()
{
    if (parent_) {
        auto& list = parent_->controls_;
        list.erase(std::find(list.begin(), list.end(), this));
        list.push_back(this);
    }
    widget_->raise();
}

void TControl::SendToBack()
{
    if (parent_) {
        auto& list = parent_->controls_;
        list.erase(std::find(list.begin(), list.end(), this));
        list.insert(list.begin(), this);
    }
    widget_->lower();
}

void TControl::Invalidate()
{
    widget_->update();
}

void TControl::Update()
{
    if (widget_->isVisible())
        widget_->repaint();
}

void TControl::Repaint()
{
    if (widget_->isVisible())
        widget_->repaint();
}

void TControl::BeginDrag(bool Immediate, Integer Threshold)
{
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
    TMessage m{Msg, WParam, LParam, 0};
    Dispatch(m);
    return m.Result;
}

void TControl::Dispatch(TMessage&) {}

TCustomForm* TControl::ParentForm() const
{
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
    while (!controls_.empty()) {
        TControl* child = controls_.back();
        child->DetachFromParent();
        child->Free();
    }
    if (handleId_)
        platform::ReleaseHandle(handleId_);
}

TControl* TWinControl::Controls(Integer Index) const
{
    if (Index < 0 || Index >= ControlCount())
        throw EListError(u"Control index out of bounds (" + FromAscii(std::to_string(Index)) + u")");
    return controls_[std::size_t(Index)];
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled) const
{
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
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
    if (!handleId_)
        const_cast<TWinControl*>(this)->handleId_ = platform::AllocateHandle(const_cast<TWinControl*>(this));
    return platform::HandleOf(handleId_);
}

void TWinControl::SetTabStop(bool Value)
{
    tabStop_ = Value;
    Widget().setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TWinControl::CanFocus() const
{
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
    controls_.push_back(Control);
}

void TWinControl::RemoveControl(TControl* Control)
{
    controls_.erase(std::remove(controls_.begin(), controls_.end(), Control), controls_.end());
}

void TWinControl::ChildChanged(TControl* Child)
{
    if (!aligning_ && Child->Align() != alNone && Child->Align() != alCustom)
        Realign();
}

void TWinControl::Realign()
{
    if (aligning_)
        return;
    aligning_ = true;
    TScopeGuard aligned([this] { aligning_ = false; });
    AlignControls();
}

TRect TWinControl::AdjustClientRect() const
{
    return ClientRect();
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    for (TControl* c : std::vector<TControl*>(controls_))
        if (c->Owner() == Root)
            Proc(c);
}

void TWinControl::AlignControls()
{
    TRect r = AdjustClientRect();
    auto placed = [&](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* c : controls_)
            if (c->Align() == align && c->Visible())
                list.push_back(c);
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
        std::stable_sort(list.begin(), list.end(), byEdge);
        return list;
    };
    using platform::ControlAccess;
    for (TControl* c : placed(alTop)) {
        ControlAccess::SetBoundsFromLayout(*c, Rect(r.Left, r.Top, r.Right, r.Top + c->Height()));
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
    for (TControl* c : placed(alClient))
        ControlAccess::SetBoundsFromLayout(*c, r);

    // Anchored controls keep their distances to the edges they are anchored to; a control
    // anchored to neither edge of an axis keeps its place relative to the middle.
    const TRect client = ClientRect();
    layoutSize_ = TSize{client.Width(), client.Height()};
    for (TControl* c : std::vector<TControl*>(controls_)) {
        if ((c->Align() != alNone && c->Align() != alCustom) || c->Anchors() == TAnchors{akLeft, akTop})
            continue;
        const TRect& b = c->anchorBounds_;
        const Integer dx = client.Width() - c->anchorParentSize_.cx;
        const Integer dy = client.Height() - c->anchorParentSize_.cy;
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
    Realign();
    TControl::Resize();
}

void TWinControl::ColorChanged()
{
    TControl::ColorChanged();
    for (TControl* c : controls_)
        c->ParentColorChanged();
}

void TWinControl::EnabledChanged()
{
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
        if (form->Parent() || !form->Showing())
            continue;
        const TPoint p = form->ScreenToClient(Pos);
        const TRect client = form->ClientRect();
        if (p.X < 0 || p.Y < 0 || p.X >= client.Right || p.Y >= client.Bottom)
            continue;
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
        return found;
    }
    return nullptr;
}

TWinControl* FindVCLWindow(const TPoint& Pos)
{
    for (TControl* c = FindDragTarget(Pos, true); c; c = c->Parent())
        if (auto* win = dynamic_cast<TWinControl*>(c))
            return win;
    return nullptr;
}
