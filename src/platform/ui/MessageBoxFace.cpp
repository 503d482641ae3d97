// SPDX-License-Identifier: MIT
#include "platform/ui/DesktopDialogs_p.h"

#include "platform/ui/UiRuntime_p.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace platform {
namespace {

struct ButtonFace {
    Integer result;
    const char* text; // UTF-8
    QMessageBox::ButtonRole role;
};

std::vector<ButtonFace> ButtonsOf(UINT buttons)
{
    const ButtonFace ok{IDOK, "OK", QMessageBox::AcceptRole};
    const ButtonFace cancel{IDCANCEL, "キャンセル", QMessageBox::RejectRole};
    const ButtonFace yes{IDYES, "はい(&Y)", QMessageBox::YesRole};
    const ButtonFace no{IDNO, "いいえ(&N)", QMessageBox::NoRole};
    const ButtonFace abort{IDABORT, "中止(&A)", QMessageBox::RejectRole};
    const ButtonFace retry{IDRETRY, "再試行(&R)", QMessageBox::AcceptRole};
    const ButtonFace ignore{IDIGNORE, "無視(&I)", QMessageBox::AcceptRole};
    switch (buttons) {
    case MB_OKCANCEL:
        return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
        return {abort, retry, ignore};
    case MB_YESNOCANCEL:
        return {yes, no, cancel};
    case MB_YESNO:
        return {yes, no};
    case MB_RETRYCANCEL:
        return {retry, cancel};
    default:
        return {ok};
    }
}

QMessageBox::Icon IconOf(UINT icon)
{
    switch (icon) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

Integer ShowMessageBoxFace(const TMessageBoxRequest& request)
{
    EnsureUi();
    QMessageBox box(IconOf(request.Icon()), QString::fromStdU16String(request.Caption),
                    QString::fromStdU16String(request.Text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    const std::vector<ButtonFace> faces = ButtonsOf(request.Buttons());
    std::vector<QPushButton*> buttons;
    for (const ButtonFace& face : faces)
        buttons.push_back(box.addButton(QString::fromUtf8(face.text), face.role));
    const std::size_t def = std::min<std::size_t>((request.Flags & MB_DEFMASK) >> 8, faces.size() - 1);
    box.setDefaultButton(buttons[def]);
    // Escape answers with Cancel where there is one, as the platform's boxes do.
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (faces[i].result == IDCANCEL || (faces.size() == 1))
            box.setEscapeButton(buttons[i]);
    box.exec();
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return faces[i].result;
    return faces.size() == 1 ? faces[0].result : IDCANCEL;
}

} // namespace platform
