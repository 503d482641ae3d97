#include "platform/ui/ScriptedDialogs.h"

TScriptedDialogs::TScriptedDialogs() : previous_(SetDialogHandler(this)) {}

TScriptedDialogs::~TScriptedDialogs() { SetDialogHandler(previous_); }

void TScriptedDialogs::AnswerMessageBox(Integer result) { messageAnswers_.push_back(result); }

void TScriptedDialogs::AnswerPrintDialog(TPrintAnswer answer) { printAnswers_.push_back(std::move(answer)); }

void TScriptedDialogs::AnswerPrinterSetup(TSetupAnswer answer) { setupAnswers_.push_back(std::move(answer)); }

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
    return messageAnswers_.size() + printAnswers_.size() + setupAnswers_.size();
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

bool TScriptedDialogs::PrintDialog(TPrintDialogRequest& request)
{
    TShownDialog d;
    d.Kind = dkPrintDialog;
    d.Print = request;
    d.Answered = !printAnswers_.empty();
    bool confirmed = false;
    if (d.Answered) {
        TPrintAnswer answer = std::move(printAnswers_.front());
        printAnswers_.pop_front();
        confirmed = answer(request);
    }
    d.Result = confirmed ? 1 : 0;
    shown_.push_back(d);
    return confirmed;
}

bool TScriptedDialogs::PrinterSetupDialog(TPrinterSetupRequest& request)
{
    TShownDialog d;
    d.Kind = dkPrinterSetupDialog;
    d.Setup = request;
    d.Answered = !setupAnswers_.empty();
    bool confirmed = false;
    if (d.Answered) {
        TSetupAnswer answer = std::move(setupAnswers_.front());
        setupAnswers_.pop_front();
        confirmed = answer(request);
    }
    d.Result = confirmed ? 1 : 0;
    shown_.push_back(d);
    return confirmed;
}

void TScriptedDialogs::ModalFormTimedOut(const String& caption)
{
    TShownDialog d;
    d.Kind = dkModalForm;
    d.MessageBox.Caption = caption;
    shown_.push_back(d);
}
