// SPDX-License-Identifier: MIT
// Forms: top-level windows, or child windows docked into a container.
//
// Creating a form: construct it, then call AfterConstruction(), which fires OnCreate once the
// whole object (every derived constructor) exists. Application->CreateForm(ref) and
// TCustomForm::Create<TMyForm>(owner) do both; a form shown before AfterConstruction ran gets
// it then.
//
// Showing: Visible (Show, Hide) decides whether the form is wanted on the screen; Showing()
// is whether it is there: a top-level form when visible, a docked form when visible and its
// container is showing. Every change of Showing() goes through ShowingChanged(), which a
// form may override; the base fires OnShow (or OnHide), then shows (or hides) the window.
// Giving a form a Parent docks it: it becomes a child window in the parent's client area,
// and with Align alClient it fills that area and follows its size.
//
// ShowModal runs a nested event loop until the form's ModalResult is set (Close sets
// mrCancel), asks CloseQuery and OnClose as a close does, hides the form and returns the
// result. Tests end it from a queued call (Application->QueueCall) that closes the form or
// sets its ModalResult.
//
// Close: CloseQuery (OnCloseQuery may refuse), then OnClose with the action (caHide by
// default, caMinimize for an MDI child), then the action: hide, free (deferred: Release),
// minimise, or nothing. Closing the main form ends Application->Run.
//
// System commands (WM_SYSCOMMAND through Perform, or the user moving the window with the
// window manager, which arrives as SC_MOVE) go to WMSysCommand; an override that does not
// call the base refuses the command: a refused move puts the window back.
#pragma once

#include "platform/ui/ScrollingControls.h"

#include <memory>
#include <utility>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

enum TPosition {
    poDesigned,        // Left and Top as set
    poDefault,         // the platform's cascade places it (its size as set)
    poDefaultPosOnly,  // the platform's cascade places it
    poDefaultSizeOnly, // the platform sizes it (three quarters of the work area)
    poScreenCenter,    // centred on the primary screen
    poDesktopCenter,   // centred on the whole desktop
    poMainFormCenter,  // centred on the main form (the screen without one)
    poOwnerFormCenter, // centred on the owner form (the main form without one)
};

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = Integer;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;

constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr Word SC_SIZE = 0xF000;
constexpr Word SC_MOVE = 0xF010;
constexpr Word SC_MINIMIZE = 0xF020;
constexpr Word SC_MAXIMIZE = 0xF030;
constexpr Word SC_CLOSE = 0xF060;
constexpr Word SC_RESTORE = 0xF120;

// WM_SYSCOMMAND: the command in CmdType (the low four bits belong to the platform: compare
// CmdType & 0xFFF0), the pointer position, and the result.
struct TWMSysCommand {
    UINT Msg = WM_SYSCOMMAND;
    Word CmdType = 0;
    SmallInt XPos = 0;
    SmallInt YPos = 0;
    LRESULT Result = 0;
};

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;

class TIcon;

namespace platform {
struct [[gnu::visibility("hidden")]] FormAccess;
class [[gnu::visibility("hidden")]] DestroyWatcher;
} // namespace platform

class TCustomForm : public TScrollingWinControl {
    QVPREV_CLASS(TCustomForm, TScrollingWinControl);

public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // A new form of class T, constructed from the arguments, with OnCreate fired.
    template <class T, class... A> static T* Create(A&&... args)
    {
        T* form = new T(std::forward<A>(args)...);
        form->AfterConstruction();
        return form;
    }
    // Fires OnCreate, once.
    void AfterConstruction();

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    // The window's icon, never null; an empty one leaves the window system's default.
    TIcon* Icon() const { return FIcon.get(); }
    void SetIcon(const TIcon* Value);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // Whether the form is the active window.
    bool Active() const;

    // Makes the form visible and brings it to the front.
    void Show();
    virtual TModalResult ShowModal();
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the events being handled now have returned.
    void Release();
    // Brings a top-level form to the front and activates it.
    void BringToFront();

    bool Showing() const override { return FShowing; }

    // Form data: the components the form owns that lie in no parent (menus, dialogs,
    // engines), then its child controls.
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    void SetParent(TWinControl* Parent) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

protected:
    // The showing-changed notification. The base fires OnShow (OnHide), then shows (hides)
    // the window; a top-level form is placed by Position and shown in its WindowState first.
    virtual void ShowingChanged();
    // A system command; the base carries it out (move, size, minimise, maximise, restore,
    // close) and sets Result to 0.
    virtual void WMSysCommand(TWMSysCommand& Message);

    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);

    void Dispatch(TMessage& Message) override;
    void ApplyVisibility() override;
    void VisibleChanged() override;

private:
    friend struct platform::FormAccess;

    void UpdateShowing();
    void ApplyPosition();
    void ApplyWindowFlags();
    void CloseModal();
    void FireDestroy();

    String FCaption;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    TFormStyle FFormStyle = fsNormal;
    std::unique_ptr<TIcon> FIcon;
    bool FKeyPreview = false;
    TWinControl* FActiveControl = nullptr;
    TModalResult FModalResult = mrNone;
    bool FShowing = false;
    bool FInShowingChanged = false;
    bool FShownBefore = false;
    bool FCreated = false;
    bool FDestroyFired = false;
    bool FModal = false;
    bool FReleaseAfterModal = false;
    bool FModalForcedEnd = false;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    bool FAcceptingUserMove = false;
    bool FUserMoveAccepted = false;
    std::unique_ptr<platform::DestroyWatcher> FDestroyWatcher;
};

class TForm : public TCustomForm {
    QVPREV_CLASS(TForm, TCustomForm);

public:
    explicit TForm(TComponent* AOwner);
};

#pragma GCC visibility pop
