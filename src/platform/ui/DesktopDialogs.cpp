// SPDX-License-Identifier: MIT
#include "platform/ui/DesktopDialogs_p.h"

#include "platform/ui/UiRuntime_p.h"

#include <cstdio>

namespace platform {
namespace {

class DesktopHandler : public TDialogHandler {
public:
    Integer MessageBox(const TMessageBoxRequest& request) override
    {
        if (HasVisibleDesktop())
            return ShowMessageBoxFace(request);
        // Nobody can see a box here: say it on standard error and take the default.
        std::fprintf(stderr, "[message box] %s: %s\n", ToUtf8(request.Caption).c_str(),
                     ToUtf8(request.Text).c_str());
        return request.DefaultResult();
    }

    Integer PopupMenu(const TPopupMenuRequest& request) override
    {
        return HasVisibleDesktop() ? ShowPopupMenuFace(request) : -1;
    }

    bool PrintDialog(TPrintDialogRequest& request) override
    {
        return HasVisibleDesktop() && ShowPrintDialogFace(request);
    }

    bool PrinterSetupDialog(TPrinterSetupRequest& request) override
    {
        return HasVisibleDesktop() && ShowPrinterSetupFace(request);
    }

    bool DriverSettings(TDriverSettingsRequest& request) override
    {
        return HasVisibleDesktop() && ShowDriverSettingsFace(request);
    }
};

} // namespace

TDialogHandler& DesktopDialogs()
{
    static DesktopHandler handler;
    return handler;
}

} // namespace platform
