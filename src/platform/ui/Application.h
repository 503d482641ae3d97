// SPDX-License-Identifier: MIT
// The application object: title, forms, the message loop, message boxes and the handling of
// errors raised in event handlers. `Application` is the one instance, made on first use.
//
//   Application->Initialize();
//   Application->SetTitle(u"Farrowin");
//   Application->CreateForm(Form1);      // the first form created becomes the main form
//   Application->CreateForm(qvPrevForm1);
//   Application->Run();                  // until the main form closes; then frees the forms
//
// The forms made by CreateForm are owned by the application: Components() lists them with
// their names.
#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/MessageBox.h"

#include <functional>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TApplication : public TComponent {
    QVPREV_CLASS(TApplication, TComponent);

public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Starts the platform's user-interface services (the Qt application).
    void Initialize();

    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value);
    // On this platform every top-level window has its own task-bar entry whatever the flag
    // says; it is kept for the program.
    bool MainFormOnTaskbar() const { return FMainFormOnTaskbar; }
    void SetMainFormOnTaskbar(bool Value) { FMainFormOnTaskbar = Value; }
    bool ShowMainForm() const { return FShowMainForm; }
    void SetShowMainForm(bool Value) { FShowMainForm = Value; }

    TCustomForm* MainForm() const { return FMainForm; }

    // Creates a form of class T owned by the application, stores it in Reference, then fires
    // its OnCreate; the first form created becomes the main form.
    template <class T> void CreateForm(T*& Reference)
    {
        Reference = new T(this);
        Reference->AfterConstruction();
        if (!FMainForm)
            FMainForm = Reference;
    }

    // Shows the main form and processes events until Terminate (closing the main form
    // terminates); then frees the forms the application owns. Without a main form it
    // returns at once.
    void Run();
    // Processes the events waiting now, without waiting for more.
    void ProcessMessages();
    // Waits for events and processes them.
    void HandleMessage();
    // Ends Run's loop (and any modal loop) at the next event. Terminated stays true after Run
    // has returned, until the next Run.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Runs `call` once, the next time events are processed (Run, ProcessMessages, a modal
    // loop). An error it raises goes to HandleException.
    void QueueCall(std::function<void()> call);

    HWND Handle() const;

    // A message box through the dialog seam (DialogSeam.h); returns the button's ID.
    Integer MessageBox(const String& Text, const String& Caption, UINT Flags = MB_OK);

    // The error being handled (call it in a catch block): OnException when assigned,
    // otherwise ShowException.
    void HandleException(TObject* Sender);
    // A message box with the error's message, the title as caption and the error icon.
    void ShowException(const Exception& E);
    TEvent<void(TObject* Sender, const Exception& E)> OnException;

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    String FTitle;
    bool FMainFormOnTaskbar = false;
    bool FShowMainForm = true;
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
};

// The application object, made on first use.
struct TApplicationRef {
    TApplication* operator->() const { return Get(); }
    TApplication& operator*() const { return *Get(); }
    operator TApplication*() const { return Get(); }
    static TApplication* Get();
};
inline constexpr TApplicationRef Application{};

#pragma GCC visibility pop
