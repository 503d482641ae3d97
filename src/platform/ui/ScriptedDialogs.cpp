#include "platform/ui/ScriptedDialogs.h"

TScriptedDialogs::TScriptedDialogs() : previous_(SetDialogHandler(this)) {}

TScriptedDialogs::~TScriptedDialogs() { SetDialogHandler(previous_); }

void TScriptedDialogs::AnswerMessageBox(Integer result) { messageAnswers_.push_back(result); }


void TScriptedDialogs::AnswerPopupMenu(Integer index) { menuAnswers_.push_back(index); }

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
    return messageAnswers_.size() + menuAnswers_.size();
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

void TScriptedDialogs::ModalFormTimedOut(const String& caption)
{
    TShownDialog d;
    d.Kind = dkModalForm;
    d.MessageBox.Caption = caption;
    shown_.push_back(d);
}
