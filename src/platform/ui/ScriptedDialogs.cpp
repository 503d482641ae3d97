// SPDX-License-Identifier: MIT
#include "platform/ui/ScriptedDialogs.h"

TScriptedDialogs::TScriptedDialogs() : FPrevious(SetDialogHandler(this)) {}

TScriptedDialogs::~TScriptedDialogs()
{
    SetDialogHandler(FPrevious);
}

void TScriptedDialogs::AnswerMessageBox(Integer result)
{
    FMessageAnswers.push_back(result);
}

void TScriptedDialogs::AnswerPrintDialog(TPrintAnswer answer)
{
    FPrintAnswers.push_back(std::move(answer));
}

void TScriptedDialogs::AnswerPrinterSetup(TSetupAnswer answer)
{
    FSetupAnswers.push_back(std::move(answer));
}

void TScriptedDialogs::AnswerDriverSettings(TDriverAnswer answer)
{
    FDriverAnswers.push_back(std::move(answer));
}

void TScriptedDialogs::AnswerPopupMenu(Integer index)
{
    FMenuAnswers.push_back(index);
}

std::vector<TShownDialog> TScriptedDialogs::Shown(TDialogKind kind) const
{
    std::vector<TShownDialog> result;
    for (const TShownDialog& d : FShown)
        if (d.Kind == kind)
            result.push_back(d);
    return result;
}

std::size_t TScriptedDialogs::PendingAnswers() const
{
    return FMessageAnswers.size() + FMenuAnswers.size() + FPrintAnswers.size() + FSetupAnswers.size() +
           FDriverAnswers.size();
}

Integer TScriptedDialogs::MessageBox(const TMessageBoxRequest& request)
{
    TShownDialog d;
    d.Kind = dkMessageBox;
    d.MessageBox = request;
    d.Answered = !FMessageAnswers.empty();
    if (d.Answered) {
        d.Result = FMessageAnswers.front();
        FMessageAnswers.pop_front();
    } else {
        d.Result = request.DefaultResult();
    }
    FShown.push_back(d);
    return d.Result;
}

Integer TScriptedDialogs::PopupMenu(const TPopupMenuRequest& request)
{
    TShownDialog d;
    d.Kind = dkPopupMenu;
    d.Menu = request;
    d.Answered = !FMenuAnswers.empty();
    d.Result = -1;
    if (d.Answered) {
        d.Result = FMenuAnswers.front();
        FMenuAnswers.pop_front();
    }
    FShown.push_back(d);
    return d.Result;
}

namespace {

// Records the request as opened, then lets the next scripted answer (if any) edit it.
template <class Request, class Answer>
bool AnswerDialog(std::vector<TShownDialog>& shown, std::deque<Answer>& answers, TDialogKind kind,
                  Request TShownDialog::*field, Request& request)
{
    TShownDialog d;
    d.Kind = kind;
    d.*field = request;
    d.Answered = !answers.empty();
    bool confirmed = false;
    if (d.Answered) {
        Answer answer = std::move(answers.front());
        answers.pop_front();
        confirmed = answer(request);
    }
    d.Result = confirmed ? 1 : 0;
    shown.push_back(std::move(d));
    return confirmed;
}

} // namespace

bool TScriptedDialogs::PrintDialog(TPrintDialogRequest& request)
{
    return AnswerDialog(FShown, FPrintAnswers, dkPrintDialog, &TShownDialog::Print, request);
}

bool TScriptedDialogs::PrinterSetupDialog(TPrinterSetupRequest& request)
{
    return AnswerDialog(FShown, FSetupAnswers, dkPrinterSetupDialog, &TShownDialog::Setup, request);
}

bool TScriptedDialogs::DriverSettings(TDriverSettingsRequest& request)
{
    return AnswerDialog(FShown, FDriverAnswers, dkDriverSettings, &TShownDialog::Driver, request);
}

void TScriptedDialogs::ModalFormTimedOut(const String& caption)
{
    TShownDialog d;
    d.Kind = dkModalForm;
    d.MessageBox.Caption = caption;
    FShown.push_back(d);
}
