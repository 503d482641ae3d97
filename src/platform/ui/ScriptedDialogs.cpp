// SPDX-License-Identifier: MIT
#include "platform/ui/ScriptedDialogs.h"

TScriptedDialogs::TScriptedDialogs() : previous_(SetDialogHandler(this)) {}

TScriptedDialogs::~TScriptedDialogs()
{
    SetDialogHandler(previous_);
}

void TScriptedDialogs::AnswerMessageBox(Integer result)
{
    messageAnswers_.push_back(result);
}

void TScriptedDialogs::AnswerPrintDialog(TPrintAnswer answer)
{
    printAnswers_.push_back(std::move(answer));
}

void TScriptedDialogs::AnswerPrinterSetup(TSetupAnswer answer)
{
    setupAnswers_.push_back(std::move(answer));
}

void TScriptedDialogs::AnswerDriverSettings(TDriverAnswer answer)
{
    driverAnswers_.push_back(std::move(answer));
}

void TScriptedDialogs::AnswerPopupMenu(Integer index)
{
    menuAnswers_.push_back(index);
}

std::vector<TShownDialog> TScriptedDialogs::Shown(TDialogKind kind) const
{
    std::vector<TShownDialog> result;
    for (const TShownDialog& d : shown_)
        if (d.Kind == kind)
            result.push_back(d);
    return result;
}

std::size_t TScriptedDialogs::PendingAnswers() const
{
    return messageAnswers_.size() + menuAnswers_.size() + printAnswers_.size() + setupAnswers_.size() +
           driverAnswers_.size();
}

Integer TScriptedDialogs::MessageBox(const TMessageBoxRequest& request)
{
    TShownDialog d;
    d.Kind = dkMessageBox;
    d.MessageBox = request;
    d.Answered = !messageAnswers_.empty();
    if (d.Answered) {
        d.Result = messageAnswers_.front();
        messageAnswers_.pop_front();
    } else {
        d.Result = request.DefaultResult();
    }
    shown_.push_back(d);
    return d.Result;
}

Integer TScriptedDialogs::PopupMenu(const TPopupMenuRequest& request)
{
    TShownDialog d;
    d.Kind = dkPopupMenu;
    d.Menu = request;
    d.Answered = !menuAnswers_.empty();
    d.Result = -1;
    if (d.Answered) {
        d.Result = menuAnswers_.front();
        menuAnswers_.pop_front();
    }
    shown_.push_back(d);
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
    return AnswerDialog(shown_, printAnswers_, dkPrintDialog, &TShownDialog::Print, request);
}

bool TScriptedDialogs::PrinterSetupDialog(TPrinterSetupRequest& request)
{
    return AnswerDialog(shown_, setupAnswers_, dkPrinterSetupDialog, &TShownDialog::Setup, request);
}

bool TScriptedDialogs::DriverSettings(TDriverSettingsRequest& request)
{
    return AnswerDialog(shown_, driverAnswers_, dkDriverSettings, &TShownDialog::Driver, request);
}

void TScriptedDialogs::ModalFormTimedOut(const String& caption)
{
    TShownDialog d;
    d.Kind = dkModalForm;
    d.MessageBox.Caption = caption;
    shown_.push_back(d);
}
