// SPDX-License-Identifier: MIT
// The desktop's dialog handler: real Qt dialogs.
#pragma once

#include "platform/ui/DialogSeam.h"

namespace platform {

TDialogHandler& DesktopDialogs();

// The faces of the dialogs, each a modal Qt dialog. They are only called with a visible
// desktop.
Integer ShowMessageBoxFace(const TMessageBoxRequest& request);
Integer ShowPopupMenuFace(const TPopupMenuRequest& request);
bool ShowPrintDialogFace(TPrintDialogRequest& request);
bool ShowPrinterSetupFace(TPrinterSetupRequest& request);
bool ShowDriverSettingsFace(TDriverSettingsRequest& request);

} // namespace platform
