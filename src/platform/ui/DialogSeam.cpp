// SPDX-License-Identifier: MIT
#include "platform/ui/DialogSeam.h"

#include "platform/ui/DesktopDialogs_p.h"

namespace {

TDialogHandler* installedHandler = nullptr;

} // namespace

Integer TMessageBoxRequest::DefaultResult() const
{
    static const Integer results[][3] = {
        {IDOK, IDOK, IDOK},            // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},    // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},  // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},       // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},           // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL}, // MB_RETRYCANCEL
    };
    const UINT buttons = Buttons() <= MB_RETRYCANCEL ? Buttons() : MB_OK;
    const UINT index = ((Flags & MB_DEFMASK) >> 8) <= 2 ? (Flags & MB_DEFMASK) >> 8 : 0;
    return results[buttons][index];
}

TDialogHandler& DialogHandler()
{
    return installedHandler ? *installedHandler : platform::DesktopDialogs();
}

TDialogHandler* SetDialogHandler(TDialogHandler* handler)
{
    TDialogHandler* previous = installedHandler;
    installedHandler = handler;
    return previous;
}
