// SPDX-License-Identifier: MIT
#include "platform/ui/Forms.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/Forms_p.h"
#include "platform/ui/Icon.h"
#include "platform/ui/IconQt_p.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollingWidget_p.h"
#include "platform/ui/UiRuntime_p.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <map>

QVPREV_REGISTER_CLASS(TCustomForm)
QVPREV_REGISTER_CLASS(TForm)

void TCustomForm::DeclarePublished(TClassBuilder<TCustomForm>& c)
{
    c.StrProp(u"Caption", &TCustomForm::Caption, &TCustomForm::SetCaption);
    // Form data may give the client area instead of the outer size; both are the same here.
    c.IntProp(u"ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth)
        .Stored([](const TCustomForm&) { return false; });
    c.IntProp(u"ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight)
        .Stored([](const TCustomForm&) { return false; });
    c.SetProp(u"BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
              {u"TBorderIcon", {u"biSystemMenu", u"biMinimize", u"biMaximize", u"biHelp"}})
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    c.EnumProp(u"BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle,
               {u"TFormBorderStyle",
                {u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow", u"bsSizeToolWin"}})
        .Default(bsSizeable);
    c.EnumProp(u"Position", &TCustomForm::Position, &TCustomForm::SetPosition,
               {u"TPosition",
                {u"poDesigned", u"poDefault", u"poDefaultPosOnly", u"poDefaultSizeOnly", u"poScreenCenter",
                 u"poDesktopCenter", u"poMainFormCenter", u"poOwnerFormCenter"}})
        .Default(poDesigned);
    c.EnumProp(u"WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState,
               {u"TWindowState", {u"wsNormal", u"wsMinimized", u"wsMaximized"}})
        .Default(wsNormal);
    c.EnumProp(u"FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle,
               {u"TFormStyle", {u"fsNormal", u"fsMDIChild", u"fsMDIForm", u"fsStayOnTop"}})
        .Default(fsNormal);
    c.ObjectProp(u"Icon", &TCustomForm::Icon);
    c.BoolProp(u"KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
    c.RefProp(u"ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
    c.EventProp(u"OnCreate", &TCustomForm::OnCreate);
    c.EventProp(u"OnDestroy", &TCustomForm::OnDestroy);
    c.EventProp(u"OnShow", &TCustomForm::OnShow);
    c.EventProp(u"OnHide", &TCustomForm::OnHide);
    c.EventProp(u"OnClose", &TCustomForm::OnClose);
    c.EventProp(u"OnCloseQuery", &TCustomForm::OnCloseQuery);
    c.EventProp(u"OnActivate", &TCustomForm::OnActivate);
    c.EventProp(u"OnDeactivate", &TCustomForm::OnDeactivate);
}
void TForm::DeclarePublished(TClassBuilder<TForm>&) {}

namespace platform {

struct [[gnu::visibility("hidden")]] FormAccess
{
    static void UpdateShowing(TCustomForm & f)
    {
        f.UpdateShowing();
    }
    static void FireDestroy(TCustomForm & f)
    {
        f.FireDestroy();
    }
    static void Activated(TCustomForm & f, bool active);
    static void StateChangedBySystem(TCustomForm & f, Qt::WindowStates states);
    static void MovedByUser(TCustomForm & f, QPoint pos);
    static void SetActive(TCustomForm & f, TWinControl * c)
    {
        f.FActiveControl = c;
    }
    static TWinControl* Active(const TCustomForm& f)
    {
        return f.FActiveControl;
    }
    static void ForceModalEnd(TCustomForm & f)
    {
        f.FModalForcedEnd = true;
        f.FModalResult = mrAbort;
    }
};

// Tells the form, while it is still whole, that it is being freed: it is the form's free
// notification partner, and delete (or Free()) notifies partners before the destructors
// run and the owned components are freed.
class [[gnu::visibility("hidden")]] DestroyWatcher : public TComponent
{
public:
    explicit DestroyWatcher(TCustomForm & form) : TComponent(nullptr), form_(form)
    {
        form.FreeNotification(this);
    }

    void Notification(TComponent * AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (AComponent == &form_ && Operation == opRemove)
            FormAccess::FireDestroy(form_);
    }

private:
    TCustomForm& form_;
};

namespace {

// Every form that exists, with a serial number that a deferred release checks.
struct FormRegistry {
    std::vector<TCustomForm*> forms; // latest created last
    std::map<TCustomForm*, unsigned long> serials;
    unsigned long next = 1;
    TCustomForm* active = nullptr;
};

FormRegistry& Registry()
{
    static FormRegistry r;
    return r;
}

bool IsFixedSize(TFormBorderStyle style)
{
    return style == bsSingle || style == bsDialog || style == bsToolWindow;
}

Qt::WindowFlags WindowFlagsOf(const TCustomForm& f)
{
    const TFormBorderStyle style = f.BorderStyle();
    const TBorderIcons icons = f.BorderIcons();
    Qt::WindowFlags flags;
    switch (style) {
    case bsNone:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case bsDialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    default:
        flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    }
    if (style != bsNone && icons.Contains(biSystemMenu)) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style == bsSingle || style == bsSizeable) {
            if (icons.Contains(biMinimize))
                flags |= Qt::WindowMinimizeButtonHint;
            if (icons.Contains(biMaximize))
                flags |= Qt::WindowMaximizeButtonHint;
        }
        if (icons.Contains(biHelp))
            flags |= Qt::WindowContextHelpButtonHint;
    }
    if (f.FormStyle() == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

class FormWidget : public ScrollingWidget {
public:
    // The form is not built yet: its constructor sets the window's flags.
    explicit FormWidget(TControl& form) : ScrollingWidget(form)
    {
        setWindowFlags(Qt::Window);
        setFocusPolicy(Qt::StrongFocus);
    }

    TCustomForm& Form() const { return static_cast<TCustomForm&>(Control()); }

    void Reparent(QWidget* parent) override
    {
        if (parent)
            setParent(parent, Qt::Widget);
        else
            setParent(nullptr, WindowFlagsOf(Form()));
    }

    void PlaceAt(const QRect& rect) override
    {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        ScrollingWidget::PlaceAt(rect);
        ApplySizeHints(rect.size());
    }

    // Places the window so that its frame, title bar included, starts at p: the window system
    // adds the frame that the window manager gives it once it is shown.
    void PlaceFrameAt(QPoint p)
    {
        if (isWindow())
            move(p);
    }

private:
    // A window that the user may not size tells the window manager so: one of a fixed border,
    // or one whose OnCanResize refuses a new size (asked again when it shows, as the handler
    // may depend on what was set up after the window was placed).
    void ApplySizeHints(QSize size)
    {
        if (!isWindow())
            return;
        Integer width = size.width() + 1, height = size.height() + 1;
        if (IsFixedSize(Form().BorderStyle()) || !ControlAccess::CanResize(Form(), width, height)) {
            setFixedSize(size);
        } else {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        ScrollingWidget::showEvent(event);
        if (Live())
            ApplySizeHints(size());
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (Live())
            Guarded([&] { Form().Close(); });
    }

    void changeEvent(QEvent* event) override
    {
        ScrollingWidget::changeEvent(event);
        if (!Live())
            return;
        if (event->type() == QEvent::ActivationChange && isWindow())
            Guarded([&] { FormAccess::Activated(Form(), isActiveWindow()); });
        else if (event->type() == QEvent::WindowStateChange && isWindow())
            FormAccess::StateChangedBySystem(Form(), windowState());
    }
};

} // namespace

void RaiseWindow(QWidget& window)
{
    if (HasVisibleDesktop())
        window.raise(); // the offscreen platform has no stacking of windows
    window.activateWindow();
}

namespace {

ControlWidget* MakeFormWidget(TControl& control)
{
    return new FormWidget(control);
}

FormWidget& WidgetOf(const TCustomForm& form)
{
    return static_cast<FormWidget&>(*ControlAccess::Widget(form));
}

// The platform's cascade for forms it places itself.
TPoint NextCascadePosition()
{
    static int step = 0;
    const TRect work = Screen->WorkAreaRect();
    const TPoint p{work.Left + 24 * step, work.Top + 24 * step};
    step = (step + 1) % 8;
    return p;
}

void ForEachDescendant(TWinControl& container, const std::function<bool(TControl&)>& visit, bool& stopped)
{
    for (Integer i = 0; i < container.ControlCount() && !stopped; ++i) {
        TControl* c = container.Controls(i);
        if (visit(*c)) {
            stopped = true;
            return;
        }
        if (auto* win = dynamic_cast<TWinControl*>(c))
            ForEachDescendant(*win, visit, stopped);
    }
}

} // namespace

void FormAccess::Activated(TCustomForm& f, bool active)
{
    if (active) {
        Registry().active = &f;
        if (f.FActiveControl && f.FActiveControl->CanFocus())
            f.FActiveControl->SetFocus();
        if (f.OnActivate)
            f.OnActivate(&f);
    } else {
        if (Registry().active == &f)
            Registry().active = nullptr;
        if (f.OnDeactivate)
            f.OnDeactivate(&f);
    }
}

void FormAccess::StateChangedBySystem(TCustomForm& f, Qt::WindowStates states)
{
    f.FWindowState = (states & Qt::WindowMinimized)    ? wsMinimized
                     : (states & Qt::WindowMaximized)  ? wsMaximized
                     : (states & Qt::WindowFullScreen) ? wsMaximized
                                                       : wsNormal;
}

void FormAccess::MovedByUser(TCustomForm& f, QPoint pos)
{
    TWMSysCommand m;
    m.CmdType = SC_MOVE;
    m.XPos = SmallInt(pos.x());
    m.YPos = SmallInt(pos.y());
    f.FAcceptingUserMove = true;
    f.FUserMoveAccepted = false;
    {
        TScopeGuard answered([&f] { f.FAcceptingUserMove = false; });
        f.WMSysCommand(m);
    }
    if (f.FUserMoveAccepted)
        f.SetBounds(pos.x(), pos.y(), f.Width(), f.Height());
    else
        ControlAccess::ApplyGeometry(f); // refused: back where it was
}

std::vector<TCustomForm*> FormsTopFirst()
{
    std::vector<TCustomForm*> result(Registry().forms.rbegin(), Registry().forms.rend());
    if (TCustomForm* active = Registry().active) {
        result.erase(std::remove(result.begin(), result.end(), active), result.end());
        result.insert(result.begin(), active);
    }
    return result;
}

void UpdateDockedForms(TWinControl& container)
{
    for (Integer i = 0; i < container.ControlCount(); ++i) {
        TControl* c = container.Controls(i);
        if (auto* form = dynamic_cast<TCustomForm*>(c))
            FormAccess::UpdateShowing(*form);
        else if (auto* win = dynamic_cast<TWinControl*>(c))
            UpdateDockedForms(*win);
    }
}

bool FormKeyPreview(const TCustomForm& form)
{
    return form.KeyPreview();
}

bool DispatchDialogChar(TCustomForm& form, char16_t key)
{
    bool stopped = false;
    ForEachDescendant(
        form, [key](TControl& c) { return c.Showing() && c.Enabled() && ControlAccess::DialogChar(c, key); },
        stopped);
    return stopped;
}

void FormFocusChanged(TCustomForm& form, TWinControl* control)
{
    FormAccess::SetActive(form, control);
}

void ForgetControl(TControl& control)
{
    for (TCustomForm* form : Registry().forms)
        if (FormAccess::Active(*form) == &control)
            FormAccess::SetActive(*form, nullptr);
}

bool FormTakesSizeAsIs(const TCustomForm& form)
{
    return form.WindowState() != wsNormal ||
           (WidgetOf(form).windowState() &
            (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

void FormMovedByUser(TCustomForm& form, QPoint pos)
{
    FormAccess::MovedByUser(form, pos);
}

std::vector<TCustomForm*> AllForms()
{
    return Registry().forms;
}

TCustomForm* ActiveForm()
{
    return Registry().active;
}

} // namespace platform

// ---------------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner, &platform::MakeFormWidget)
{
    auto& r = platform::Registry();
    r.forms.push_back(this);
    r.serials[this] = r.next++;
    FDestroyWatcher = std::make_unique<platform::DestroyWatcher>(*this);
    FIcon = std::make_unique<TIcon>();
    FIcon->OnChange = [this](TObject*) {
        Widget().setWindowIcon(QIcon(QPixmap::fromImage(platform::IconData::Image(*FIcon))));
    };
    SetVisible(false); // a form waits to be shown
    ApplyWindowFlags();
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm()
{
    *FAlive = false;
    Widget().SetLive(false);
    FireDestroy();
    RemoveFreeNotification(FDestroyWatcher.get());
    FDestroyWatcher.reset();
    auto& r = platform::Registry();
    r.forms.erase(std::remove(r.forms.begin(), r.forms.end(), this), r.forms.end());
    r.serials.erase(this);
    if (r.active == this)
        r.active = nullptr;
    FShowing = false;
    Widget().hide();
}

void TCustomForm::AfterConstruction()
{
    if (FCreated)
        return;
    FCreated = true;
    DoCreate();
}

void TCustomForm::FireDestroy()
{
    if (FDestroyFired)
        return;
    FDestroyFired = true;
    // Destruction cannot fail: an error of the handler goes to the application's handling.
    platform::Guarded([&] { DoDestroy(); });
}

void TCustomForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::DoDestroy()
{
    if (OnDestroy)
        OnDestroy(this);
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

void TCustomForm::SetCaption(const String& Value)
{
    FCaption = Value;
    Widget().setWindowTitle(QString::fromStdU16String(Value));
}

void TCustomForm::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    if (Root == this)
        for (Integer i = 0; i < ComponentCount(); ++i) {
            TComponent* c = Components(i);
            if (!c->HasParent())
                Proc(c);
        }
    TScrollingWinControl::GetChildren(Proc, Root);
}

void TCustomForm::SetIcon(const TIcon* Value)
{
    FIcon->Assign(Value);
}

void TCustomForm::SetBorderIcons(TBorderIcons Value)
{
    FBorderIcons = Value;
    ApplyWindowFlags();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value)
{
    FBorderStyle = Value;
    ApplyWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle Value)
{
    FFormStyle = Value;
    ApplyWindowFlags();
}

void TCustomForm::ApplyWindowFlags()
{
    QWidget& w = Widget();
    if (!w.isWindow())
        return;
    const bool visible = w.isVisible();
    w.setWindowFlags(platform::WindowFlagsOf(*this));
    ApplyGeometry();
    if (visible)
        w.show();
}

void TCustomForm::SetWindowState(TWindowState Value)
{
    FWindowState = Value;
    QWidget& w = Widget();
    if (!FShowing || !w.isWindow())
        return;
    switch (Value) {
    case wsMinimized:
        w.showMinimized();
        break;
    case wsMaximized:
        w.showMaximized();
        break;
    case wsNormal:
        w.showNormal();
        break;
    }
}

void TCustomForm::SetActiveControl(TWinControl* Value)
{
    FActiveControl = Value;
    if (Value && FShowing && Value->CanFocus() && !Value->Focused())
        Value->SetFocus();
}

bool TCustomForm::Active() const
{
    return platform::Registry().active == this;
}

void TCustomForm::SetParent(TWinControl* Parent)
{
    TScrollingWinControl::SetParent(Parent);
    if (!Parent)
        ApplyWindowFlags();
}

void TCustomForm::ApplyVisibility()
{
    UpdateShowing();
}

void TCustomForm::VisibleChanged() {}

void TCustomForm::UpdateShowing()
{
    const bool desired =
        Visible() && (Parent() ? Parent()->Showing() : true) && !ComponentState().Contains(csDestroying);
    if (desired != FShowing) {
        FShowing = desired;
        ShowingChanged();
    } else if (!FInShowingChanged && Widget().isVisible() != FShowing) {
        Widget().setVisible(FShowing); // the window lost its showing state to a new parent
    }
}

void TCustomForm::ShowingChanged()
{
    const bool outer = !FInShowingChanged;
    FInShowingChanged = true;
    TScopeGuard changed([this, outer] {
        if (outer)
            FInShowingChanged = false;
    });

    QWidget& w = Widget();
    if (FShowing) {
        if (!Parent())
            ApplyPosition();
        FShownBefore = true;
        DoShow();
        if (!FShowing)
            return; // OnShow hid it again
        if (w.isWindow()) {
            Qt::WindowStates states = w.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
            if (FWindowState == wsMinimized)
                states |= Qt::WindowMinimized;
            else if (FWindowState == wsMaximized)
                states |= Qt::WindowMaximized;
            w.setWindowState(states);
            w.show();
            platform::RaiseWindow(w);
        } else {
            w.show();
        }
        if (FActiveControl && FActiveControl->CanFocus())
            FActiveControl->SetFocus();
    } else {
        DoHide();
        w.hide();
    }
    platform::UpdateDockedForms(*this);
}

void TCustomForm::ApplyPosition()
{
    const TRect work = Screen->WorkAreaRect();
    auto centreOn = [&](const TRect& r) {
        Integer left = r.Left + (r.Width() - Width()) / 2;
        Integer top = r.Top + (r.Height() - Height()) / 2;
        left = std::max(left, work.Left);
        top = std::max(top, work.Top);
        SetBounds(left, top, Width(), Height());
    };
    auto rectOf = [](const TCustomForm& f) {
        const TPoint o = f.ClientOrigin();
        return Rect(o.X, o.Y, o.X + f.Width(), o.Y + f.Height());
    };
    auto mainFormRect = [&](TRect& r) {
        TCustomForm* main = Application->MainForm();
        if (!main || main == this || !main->Showing())
            return false;
        r = rectOf(*main);
        return true;
    };
    const TRect screen = Rect(0, 0, Screen->Width(), Screen->Height());
    TRect r;
    switch (FPosition) {
    case poDesigned:
        break;
    case poDefault:
    case poDefaultPosOnly:
        if (!FShownBefore) {
            // The cascade places frames: the title bar of the first one at the work area's top.
            const TPoint p = platform::NextCascadePosition();
            SetBounds(p.X, p.Y, Width(), Height());
            platform::WidgetOf(*this).PlaceFrameAt(QPoint(p.X, p.Y));
        }
        break;
    case poDefaultSizeOnly:
        if (!FShownBefore)
            SetBounds(Left(), Top(), work.Width() * 3 / 4, work.Height() * 3 / 4);
        break;
    case poScreenCenter:
        centreOn(screen);
        break;
    case poDesktopCenter:
        centreOn(Screen->DesktopRect());
        break;
    case poMainFormCenter:
        centreOn(mainFormRect(r) ? r : screen);
        break;
    case poOwnerFormCenter:
        if (auto* owner = dynamic_cast<TCustomForm*>(Owner()); owner && owner->Showing())
            centreOn(rectOf(*owner));
        else
            centreOn(mainFormRect(r) ? r : screen);
        break;
    }
}

void TCustomForm::Show()
{
    AfterConstruction();
    SetVisible(true);
    BringToFront();
}

void TCustomForm::BringToFront()
{
    QWidget& w = Widget();
    if (w.isWindow()) {
        if (FShowing)
            platform::RaiseWindow(w);
    } else {
        TScrollingWinControl::BringToFront();
    }
}

TModalResult TCustomForm::ShowModal()
{
    if (Visible() || !Enabled() || FModal)
        throw EInvalidOperation(u"Cannot make a visible window modal");
    AfterConstruction();
    const std::shared_ptr<bool> alive = FAlive;
    FModal = true;
    FModalForcedEnd = false;
    FReleaseAfterModal = false;
    FModalResult = mrNone;
    QWidget& w = Widget();
    w.setWindowModality(Qt::ApplicationModal);
    TScopeGuard modalEnd([this, &alive] {
        if (!*alive)
            return;
        FModal = false;
        platform::Guarded([this] { Hide(); });
        if (*alive) {
            platform::ControlAccess::Widget(*this)->setWindowModality(Qt::NonModal);
            if (FReleaseAfterModal)
                Release();
        }
    });

    // A handler that bounds modal loops (a test's script) ends a forgotten one.
    if (const Integer timeout = DialogHandler().ModalFormTimeout(); timeout > 0) {
        QTimer::singleShot(timeout, &w, [this] {
            if (FModal && FModalResult == mrNone) {
                DialogHandler().ModalFormTimedOut(FCaption);
                platform::FormAccess::ForceModalEnd(*this);
            }
        });
    }
    Show();
    for (;;) {
        if (FModalResult == mrNone)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!*alive)
            return mrCancel;
        if (Application->Terminated())
            FModalResult = mrCancel;
        if (FModalResult != mrNone && !FModalForcedEnd)
            CloseModal();
        if (FModalResult != mrNone)
            break;
    }
    return FModalResult;
}

void TCustomForm::CloseModal()
{
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone)
        FModalResult = mrNone;
    else if (action == caFree)
        FReleaseAfterModal = true;
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action =
        FFormStyle == fsMDIChild ? (FBorderIcons.Contains(biMinimize) ? caMinimize : caNone) : caHide;
    DoClose(action);
    if (action == caNone)
        return;
    if (Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        SetWindowState(wsMinimized);
        break;
    case caFree:
        Release();
        break;
    case caNone:
        break;
    }
}

void TCustomForm::Release()
{
    if (FModal) {
        FReleaseAfterModal = true;
        return;
    }
    const unsigned long serial = platform::Registry().serials[this];
    Application->QueueCall([this, serial] {
        const auto& serials = platform::Registry().serials;
        const auto it = serials.find(this);
        if (it != serials.end() && it->second == serial)
            Free();
    });
}

void TCustomForm::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_SYSCOMMAND) {
        TWMSysCommand m;
        m.CmdType = Word(Message.WParam & 0xFFFF);
        m.XPos = SmallInt(Message.LParam & 0xFFFF);
        m.YPos = SmallInt((Message.LParam >> 16) & 0xFFFF);
        WMSysCommand(m);
        Message.Result = m.Result;
        return;
    }
    TScrollingWinControl::Dispatch(Message);
}

void TCustomForm::WMSysCommand(TWMSysCommand& Message)
{
    QWidget& w = Widget();
    switch (Message.CmdType & 0xFFF0) {
    case SC_MOVE:
        if (FAcceptingUserMove)
            FUserMoveAccepted = true;
        else if (w.isWindow() && FShowing && w.windowHandle())
            w.windowHandle()->startSystemMove();
        break;
    case SC_SIZE:
        if (w.isWindow() && FShowing && w.windowHandle())
            w.windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        break;
    case SC_MINIMIZE:
        SetWindowState(wsMinimized);
        break;
    case SC_MAXIMIZE:
        SetWindowState(wsMaximized);
        break;
    case SC_RESTORE:
        SetWindowState(wsNormal);
        break;
    case SC_CLOSE:
        Close();
        break;
    default:
        break;
    }
    Message.Result = 0;
}

// ---------------------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
