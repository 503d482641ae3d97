// SPDX-License-Identifier: MIT
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/UiRuntime_p.h"

#include "support/UiInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string>* lifeLog = nullptr;

// A form that logs its life cycle in lifeLog.
class LoggingForm : public TForm {
public:
    explicit LoggingForm(TComponent* owner) : TForm(owner)
    {
        OnCreate = [this](TObject*) { Log("create"); };
        OnShow = [this](TObject*) { Log("show"); };
        OnHide = [this](TObject*) { Log("hide"); };
        OnDestroy = [this](TObject*) { Log("destroy " + ToUtf8(Name())); };
    }
    void Log(const std::string& s)
    {
        if (lifeLog)
            lifeLog->push_back(s);
    }
};

TEST(Application, ClosingTheMainFormEndsRunAndFreesTheForms)
{
    std::vector<std::string> log;
    lifeLog = &log;
    LoggingForm* mainForm = nullptr;
    LoggingForm* second = nullptr;
    Application->CreateForm(mainForm);
    mainForm->SetName(u"Form1");
    Application->CreateForm(second);
    second->SetName(u"qvPrevForm1");
    EXPECT_EQ(Application->MainForm(), mainForm);
    ASSERT_EQ(Application->ComponentCount(), 2);
    EXPECT_EQ(Application->Components(1)->Name(), u"qvPrevForm1");

    bool closedWhileShowing = false;
    Application->QueueCall([&] {
        closedWhileShowing = mainForm->Showing() && !second->Showing();
        mainForm->Close();
    });
    Application->Run();

    EXPECT_TRUE(closedWhileShowing) << "Run shows the main form only";
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(log,
              (std::vector<std::string>{"create", "create", "show", "destroy qvPrevForm1", "destroy Form1"}));
    lifeLog = nullptr;
}

TEST(Destroy, OnDestroySeesTheWholeFormWithItsControlsWhetherDeletedOrFreed)
{
    for (bool plainDelete : {true, false}) {
        auto* form = TCustomForm::Create<LoggingForm>(nullptr);
        new TPanel(form);
        bool derivedPart = false;
        Integer components = -1;
        form->OnDestroy = [&](TObject* sender) {
            derivedPart = dynamic_cast<LoggingForm*>(sender) != nullptr;
            components = form->ComponentCount();
        };
        if (plainDelete)
            delete form;
        else
            form->Free();
        EXPECT_TRUE(derivedPart) << "delete: " << plainDelete;
        EXPECT_EQ(components, 1) << "delete: " << plainDelete;
    }
}

TEST(Application, RunWithoutMainFormReturnsAtOnce)
{
    // A run that handled messages would see this timer; it ends such a run, so that the test
    // fails instead of waiting.
    platform::EnsureUi(); // timers need the application object
    bool handledMessages = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        handledMessages = true;
        Application->Terminate();
    });
    timer.start(0);
    Application->Run();
    EXPECT_FALSE(handledMessages);
}

TEST(ShowModal, ReturnsTheResultThatAScriptedCallSets)
{
    TScriptedDialogs dialogs; // bounds the loop if the call never comes
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    form->SetCaption(u"modal");
    Application->QueueCall([&] {
        EXPECT_TRUE(form->Showing());
        form->SetModalResult(mrOk);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->Visible());

    Application->QueueCall([&] { form->Close(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST(ShowModal, CloseQueryRefusingKeepsTheFormOpen)
{
    TScriptedDialogs dialogs;
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    int queries = 0;
    form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
    TCloseAction seen = caNone;
    form->OnClose = [&](TObject*, TCloseAction& action) { seen = action; };
    bool openAfterRefusal = false;
    Application->QueueCall([&] {
        form->Close(); // refused
        Application->QueueCall([&] {
            openAfterRefusal = form->Showing();
            form->Close();
        });
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(queries, 2);
    EXPECT_EQ(seen, caHide);
}

TEST(ShowModal, AForgottenModalLoopEndsUnderAScript)
{
    TScriptedDialogs dialogs;
    dialogs.SetModalTimeout(50);
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    form->SetCaption(u"forgotten");
    EXPECT_EQ(form->ShowModal(), mrAbort);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Kind, dkModalForm);
    EXPECT_EQ(dialogs.Shown()[0].MessageBox.Caption, u"forgotten");
}

TEST(ShowModal, ACloseActionOfFreeFreesTheFormAfterTheLoop)
{
    TScriptedDialogs dialogs;
    auto* form = TCustomForm::Create<TForm>(nullptr);
    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    Application->QueueCall([form] { form->SetModalResult(mrOk); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(destroyed) << "still there when ShowModal returns";
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
}

TEST(ShowModal, AVisibleFormCannotGoModal)
{
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    form->Show();
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);
}

TEST(Close, CarriesOutTheCloseAction)
{
    for (TCloseAction action : {caNone, caHide, caMinimize, caFree}) {
        bool destroyed = false;
        auto* form = TCustomForm::Create<TForm>(nullptr);
        form->OnClose = [action](TObject*, TCloseAction& a) { a = action; };
        form->OnDestroy = [&](TObject*) { destroyed = true; };
        form->Show();
        form->Close();
        Application->ProcessMessages();
        switch (action) {
        case caNone:
            EXPECT_TRUE(form->Visible());
            break;
        case caHide:
            EXPECT_FALSE(form->Visible());
            break;
        case caMinimize:
            EXPECT_EQ(form->WindowState(), wsMinimized);
            break;
        case caFree:
            EXPECT_TRUE(destroyed);
            break;
        }
        if (action != caFree)
            form->Free();
    }
}

TEST(Close, OnCloseQueryRefusingKeepsAModelessForm)
{
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    form->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
    bool closed = false;
    form->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
    form->Show();
    form->Close();
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(closed);
}

// A form that refuses to be moved, as a preview window does for its engine.
class FixedForm : public TForm {
public:
    using TForm::TForm;
    bool canMove = false;
    int commands = 0;

protected:
    void WMSysCommand(TWMSysCommand& m) override
    {
        ++commands;
        if (!canMove && (m.CmdType & 0xFFF0) == SC_MOVE) {
            m.Result = 0;
            return;
        }
        TForm::WMSysCommand(m);
    }
};

TEST(SystemCommands, ARefusedMoveLeavesTheWindowWhereItWas)
{
    std::unique_ptr<FixedForm> form(TCustomForm::Create<FixedForm>(nullptr));
    form->SetBounds(100, 80, 300, 200);
    form->Show();
    EXPECT_EQ(form->Perform(WM_SYSCOMMAND, SC_MOVE | 2, 0), 0);
    EXPECT_EQ(form->commands, 1);

    // The window system moves the window (the user dragged its title bar).
    QWidget* window = platform::ControlAccess::Widget(*form);
    window->setGeometry(150, 90, 300, 200);
    EXPECT_EQ(form->commands, 2);
    EXPECT_EQ(form->Left(), 100);
    EXPECT_EQ(window->geometry().topLeft(), QPoint(100, 80)) << "put back";

    form->canMove = true;
    window->setGeometry(150, 90, 300, 200);
    EXPECT_EQ(form->Left(), 150);
    EXPECT_EQ(form->Top(), 90);

    // Other commands go to the platform's handling.
    form->Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(form->WindowState(), wsMaximized);
}

TEST(Sizing, CanResizeClampsAndRefusesEveryNewSize)
{
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    bool allow = true;
    form->OnCanResize = [&](TObject*, Integer& w, Integer& h, bool& resize) {
        w = std::max(w, 350);
        h = std::max(h, 350);
        resize = allow;
    };
    int resizes = 0;
    form->OnResize = [&](TObject*) { ++resizes; };
    form->SetBounds(0, 0, 100, 100);
    EXPECT_EQ(form->Width(), 350);
    EXPECT_EQ(form->Height(), 350);
    form->Show();
    // A resize by the window system goes the same way.
    platform::ControlAccess::Widget(*form)->resize(200, 500);
    EXPECT_EQ(form->Width(), 350);
    EXPECT_EQ(form->Height(), 500);
    allow = false;
    form->SetWidth(800);
    EXPECT_EQ(form->Width(), 350);
    EXPECT_EQ(resizes, 2);
}

TEST(Keys, KeyPreviewGivesTheFormTheKeyFirst)
{
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    std::vector<std::string> seen;
    form->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        seen.push_back("form " + std::to_string(key));
        if (key == 'X')
            key = 0; // taken by the form
    };
    panel->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        seen.push_back("panel " + std::to_string(key));
    };
    auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(platform::ControlAccess::Widget(*panel), &event);
    };
    press(Qt::Key_A);
    EXPECT_EQ(seen, (std::vector<std::string>{"panel 65"}));
    form->SetKeyPreview(true);
    seen.clear();
    press(Qt::Key_A);
    press(Qt::Key_X);
    EXPECT_EQ(seen, (std::vector<std::string>{"form 65", "panel 65", "form 88"}));
}

TEST(Position, BorderStylesGiveTheWindowItsFrame)
{
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    QWidget* w = platform::ControlAccess::Widget(*form);
    form->SetBorderStyle(bsNone);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    form->SetBorderStyle(bsSingle);
    form->SetBounds(0, 0, 300, 200);
    EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->minimumSize(), QSize(300, 200)) << "the user cannot size a single border";
    EXPECT_EQ(w->maximumSize(), QSize(300, 200));
    form->SetBorderStyle(bsSizeable);
    form->SetBorderIcons({biSystemMenu});
    form->SetBounds(0, 0, 320, 200);
    EXPECT_EQ(w->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form->Width(), 320);
}

TEST(Position, PlacesTheWindowWhenShown)
{
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    form->SetBounds(0, 0, 300, 200);
    form->SetPosition(poScreenCenter);
    form->Show();
    EXPECT_EQ(form->Left(), (Screen->Width() - 300) / 2);
    EXPECT_EQ(form->Top(), (Screen->Height() - 200) / 2);
    EXPECT_EQ(form->ClientToScreen(TPoint{1, 2}), (TPoint{form->Left() + 1, form->Top() + 2}));
}

} // namespace

TEST(ActiveControl, ShowingAFormWithAnActiveControlFocusesItOnce)
{
    // Offscreen no window becomes active, so the control never reports focus: the form and
    // the control must not keep handing the focus to each other.
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    form->SetActiveControl(panel);
    form->Show();
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(form->ActiveControl(), panel);
    panel->SetFocus();
    EXPECT_EQ(form->ActiveControl(), panel);
}
