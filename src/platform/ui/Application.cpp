// SPDX-License-Identifier: MIT
#include "platform/ui/Application.h"

#include "platform/rtl/Messages_p.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/Forms_p.h"
#include "platform/ui/HandleTable_p.h"
#include "platform/ui/UiRuntime_p.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>

#include <cerrno>

QVPREV_REGISTER_CLASS(TApplication)

void TApplication::DeclarePublished(TClassBuilder<TApplication>&) {}

TApplication* TApplicationRef::Get()
{
    static TApplication* app = new TApplication(nullptr);
    return app;
}

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), FTitle(FromUtf8(program_invocation_short_name))
{
}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    platform::EnsureUi();
}

void TApplication::SetTitle(const String& Value)
{
    // The title names the application (print jobs take it); it is not appended to window
    // titles: each window shows its own caption.
    FTitle = Value;
}

void TApplication::Run()
{
    Initialize();
    FTerminated = false;
    if (!FMainForm)
        return;
    if (FShowMainForm)
        FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
    FMainForm = nullptr;
    DestroyComponents();
}

void TApplication::ProcessMessages()
{
    platform::EnsureUi();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleMessage()
{
    platform::EnsureUi();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::Terminate()
{
    FTerminated = true;
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void TApplication::QueueCall(std::function<void()> call)
{
    QApplication& app = platform::EnsureUi();
    QMetaObject::invokeMethod(
        &app, [call = std::move(call)] { platform::Guarded(call); }, Qt::QueuedConnection);
}

HWND TApplication::Handle() const
{
    return platform::ApplicationHandle();
}

Integer TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags)
{
    platform::EnsureUi();
    return DialogHandler().MessageBox(TMessageBoxRequest{Text, Caption, Flags});
}

void TApplication::HandleException(TObject* Sender)
{
    auto handle = [&](const Exception& e) {
        if (OnException)
            OnException(Sender, e);
        else
            ShowException(e);
    };
    try {
        throw;
    } catch (const Exception& e) {
        handle(e);
    } catch (const std::exception& e) {
        handle(Exception(FromUtf8(e.what())));
    } catch (...) {
        handle(Exception(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Unknown error"))));
    }
}

void TApplication::ShowException(const Exception& E)
{
    MessageBox(E.Message(), FTitle, MB_OK | MB_ICONSTOP);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMainForm)
        FMainForm = nullptr;
}

namespace platform {

void HandleCurrentException()
{
    try {
        Application->HandleException(nullptr);
    } catch (...) {
        // An error handler that fails has nowhere else to go.
    }
}

} // namespace platform
