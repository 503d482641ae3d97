// SPDX-License-Identifier: MIT
// A dialog handler for tests: it answers message boxes and dialogs from a script, in the
// order they come, and records everything that was shown. Constructing one installs it;
// destroying it puts back the handler that was installed before.
//
//   TScriptedDialogs dialogs;
//   dialogs.AnswerMessageBox(IDYES);
//   dialogs.AnswerPrintDialog([](TPrintDialogRequest& r) { r.PrintRange = prAllPages; return true; });
//   ... code that shows a message box and a print dialog ...
//   ASSERT_EQ(dialogs.Shown().size(), 2u);
//   EXPECT_EQ(dialogs.Shown()[0].MessageBox.Text, u"...");
//   EXPECT_EQ(dialogs.Shown()[1].Print.FromPage, 3);   // as the dialog was opened
//
// Without a scripted answer a message box gives its default button's result, a dialog is
// cancelled and a pop-up menu dismissed; the record says Answered = false. A form's ShowModal under a script
// is a real nested loop that the test ends itself (Application->QueueCall(...) closing the form); one still
// open after ModalTimeout milliseconds (10000 unless set) ends with mrAbort and is recorded as a dkModalForm
// entry, so that a forgotten close fails instead of hanging.
#pragma once

#include "platform/ui/DialogSeam.h"

#include <deque>
#include <functional>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

struct TShownDialog {
    TDialogKind Kind = dkMessageBox;
    TMessageBoxRequest MessageBox; // dkMessageBox; for dkModalForm the Caption is the form's
    TPrintDialogRequest Print;     // dkPrintDialog, as it was opened
    TPrinterSetupRequest Setup;    // dkPrinterSetupDialog, as it was opened
    TDriverSettingsRequest Driver; // dkDriverSettings, as it was opened
    TPopupMenuRequest Menu;        // dkPopupMenu
    bool Answered = false;         // a scripted answer was used
    // Message box: the button; dialogs: 1 confirmed, 0 cancelled; menu: the item chosen or -1.
    Integer Result = 0;
};

class TScriptedDialogs : public TDialogHandler {
public:
    using TPrintAnswer = std::function<bool(TPrintDialogRequest&)>;
    using TSetupAnswer = std::function<bool(TPrinterSetupRequest&)>;
    using TDriverAnswer = std::function<bool(TDriverSettingsRequest&)>;

    TScriptedDialogs();
    ~TScriptedDialogs() override;
    TScriptedDialogs(const TScriptedDialogs&) = delete;
    TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;

    void AnswerMessageBox(Integer result);
    // Each answer edits the request as the user would and returns whether OK was pressed.
    void AnswerPrintDialog(TPrintAnswer answer);
    void AnswerPrinterSetup(TSetupAnswer answer);
    void AnswerDriverSettings(TDriverAnswer answer);
    // The index (in TPopupMenuRequest::Items) of the item to choose, -1 to dismiss.
    void AnswerPopupMenu(Integer index);

    const std::vector<TShownDialog>& Shown() const { return FShown; }
    std::vector<TShownDialog> Shown(TDialogKind kind) const;
    // Scripted answers not used yet.
    std::size_t PendingAnswers() const;

    void SetModalTimeout(Integer milliseconds) { FModalTimeout = milliseconds; }

    Integer MessageBox(const TMessageBoxRequest& request) override;
    Integer PopupMenu(const TPopupMenuRequest& request) override;
    bool PrintDialog(TPrintDialogRequest& request) override;
    bool PrinterSetupDialog(TPrinterSetupRequest& request) override;
    bool DriverSettings(TDriverSettingsRequest& request) override;
    Integer ModalFormTimeout() const override { return FModalTimeout; }
    void ModalFormTimedOut(const String& caption) override;

private:
    TDialogHandler* FPrevious;
    std::deque<Integer> FMessageAnswers;
    std::deque<Integer> FMenuAnswers;
    std::deque<TPrintAnswer> FPrintAnswers;
    std::deque<TSetupAnswer> FSetupAnswers;
    std::deque<TDriverAnswer> FDriverAnswers;
    std::vector<TShownDialog> FShown;
    Integer FModalTimeout = 10000;
};

#pragma GCC visibility pop
