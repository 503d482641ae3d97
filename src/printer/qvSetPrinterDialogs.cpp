// SPDX-License-Identifier: MIT
// TqvSetPrinter: the printer-setup dialog and the printer driver's settings dialog.
#include "printer/qvSetPrinter.h"

#include "platform/spool/WinSpool.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "printer/DevModeLock_p.h"
#include "printer/qvSetPrinterState_p.h"

#include <memory>

using qvprinter::DevModeLock;

bool TqvSetPrinter::ShowSetupDialog()
{
    if (FState->FPrintersCount == 0)
        return false;
    // Owned by this component for the dialog's length; freed however the dialog ends.
    const std::unique_ptr<TPrinterSetupDialog> dialog = std::make_unique<TPrinterSetupDialog>(this);
    dialog->OnShow = [this](TObject* Sender) { FState->DoSetupDialogShow(Sender); };
    dialog->OnClose = [this](TObject* Sender) { FState->DoSetupDialogClose(Sender); };
    // The dialog opens with this component's printer and stored copy.
    FState->LockDevMode().Unlock();
    if (!dialog->Execute())
        return false;
    FState->FPrinterNumber = Printer()->PrinterIndex();
    FState->FPrinterName = FState->FindPrinterName(FState->CurrentPlatformPrinterName());
    FState->FdsPrinterName = FState->FPrinterName;
    FState->StoreSettings();
    return true;
}

void TqvSetPrinter::State::DoSetupDialogShow(TObject* Sender)
{
    if (FComponent.OnSetupDialogShow)
        FComponent.OnSetupDialogShow(Sender);
}

void TqvSetPrinter::State::DoSetupDialogClose(TObject* Sender)
{
    if (FComponent.OnSetupDialogClose)
        FComponent.OnSetupDialogClose(Sender);
}

bool TqvSetPrinter::ShowDialog()
{
    if (FState->FPrintersCount == 0)
        return false;
    const bool accepted = FState->ExecutePropertiesDialog();
    if (OnDialogClose)
        OnDialogClose(this, accepted ? 1 : 2);
    return accepted;
}

bool TqvSetPrinter::State::ExecutePropertiesDialog()
{
    if (FPrintersCount == 0)
        return false;
    LONG result = -1;
    {
        const DevModeLock lock = LockDevMode();
        HANDLE printer = nullptr;
        if (lock && OpenPrinterW(ADevice, &printer)) {
            struct Closer {
                HANDLE handle;
                ~Closer() { ClosePrinter(handle); }
            } closer{printer};
            result = DocumentPropertiesW(Application->Handle(), printer, ADevice, lock.Bytes(), lock.Bytes(),
                                         DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
        }
    }
    if (result != 1)
        return false;
    HandBackDevMode();
    StoreSettings();
    return true;
}
