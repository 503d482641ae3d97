// SPDX-License-Identifier: MIT
// TqvSetPrinter: user paper forms in the spooler's forms database.
#include "printer/qvSetPrinter.h"

#include "platform/spool/WinSpool.h"
#include "printer/DevModeLock_p.h"
#include "printer/qvSetPrinterState_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

using qvprinter::DevModeLock;

namespace {

// A length in 0.1 mm as the form record's 0.001 mm; lengths beyond the record's range are
// kept at its bounds (the spooler refuses them as unsound).
LONG Microns(Integer tenths)
{
    return LONG(std::clamp<std::int64_t>(std::int64_t(tenths) * 100, INT32_MIN, INT32_MAX));
}

// Names that fit dmFormName with its terminating zero.
bool FitsFormName(const String& name)
{
    return name.size() < std::size_t(CCHFORMNAME);
}

class PrinterHandle {
public:
    explicit PrinterHandle(const String& device)
    {
        PRINTER_DEFAULTSW defaults;
        defaults.DesiredAccess = PRINTER_ALL_ACCESS;
        OpenPrinterW(device, &handle_, &defaults);
    }
    ~PrinterHandle()
    {
        if (handle_)
            ClosePrinter(handle_);
    }
    PrinterHandle(const PrinterHandle&) = delete;
    PrinterHandle& operator=(const PrinterHandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

bool KeepsForms(const String& device)
{
    const PrinterHandle printer(device);
    return PrinterKeepsForms(printer.Get()) != FALSE_;
}

} // namespace

bool TqvSetPrinter::SetUserPaper(const String& UserPaperName, Integer CustomW, Integer CustomH)
{
    if (FState->FPrintersCount == 0 || !FitsFormName(UserPaperName))
        return false;
    // On a printer that keeps forms, a call that fails puts the settings it had back: a form
    // that could not be stored must not leave another paper selected.
    auto settings = std::tie(FState->ASettings, FState->DevSize, FState->FdsPrinterName, FState->FOrientation,
                             FState->FPaperNumber, FState->FBinNumber);
    const auto kept = std::make_tuple(FState->ASettings, FState->DevSize, FState->FdsPrinterName,
                                      FState->FOrientation, FState->FPaperNumber, FState->FBinNumber);
    FState->AddUserForm(UserPaperName, CustomW, CustomH);
    const bool result = FState->CheckPaperSize(CustomW, CustomH);
    if (!result && KeepsForms(FState->ADevice)) {
        settings = kept;
        FState->RestoreSettings();
    }
    if (!result)
        FState->FCustomPaperName.clear();
    else if (FState->FCustomPaperName.empty())
        FState->FCustomPaperName = UserPaperName;
    return result;
}

bool TqvSetPrinter::State::AddUserForm(const String& Name, Integer CustomW, Integer CustomH)
{
    // The form goes to this component's printer, whichever printer Printer() had before.
    LockDevMode().Unlock();
    GetPlatformPrinter();
    const bool keepsForms = KeepsForms(ADevice);
    {
        const PrinterHandle printer(ADevice);
        Integer number = 0;
        const bool exists = FindPaperNumber(Name, number);
        FORM_INFO_1W form;
        form.Flags = FORM_USER;
        form.pName = Name;
        form.Size = SIZE{Microns(CustomW), Microns(CustomH)};
        form.ImageableArea = RECT{0, 0, Microns(CustomW), Microns(CustomH)};
        if (exists)
            SetFormW(printer.Get(), Name, 1, form);
        else if (!AddFormW(printer.Get(), 1, form))
            // A form of that name that the driver does not list: updated in place.
            SetFormW(printer.Get(), Name, 1, form);
    }
    // DMPAPER_USER stands for "the length and width asked for" only on a printer without forms:
    // where forms are kept, it is the number of a form, and a form that is not listed (the
    // forms file could not take it) selects nothing.
    Integer listedNumber = 0;
    if (keepsForms && !FindPaperNumber(Name, listedNumber))
        return false;

    bool found = false;
    {
        const DevModeLock lock = LockDevMode();
        if (DEVMODEW* dm = lock.Record()) {
            std::fill(std::begin(dm->dmFormName), std::end(dm->dmFormName), u'\0');
            std::copy_n(Name.begin(), std::min<std::size_t>(Name.size(), CCHFORMNAME - 1), dm->dmFormName);
            Integer number = 0;
            found = FindPaperNumber(Name, number);
            if (!found)
                number = DMPAPER_USER;
            dm->dmPaperSize = SHORT(number);
            dm->dmPaperLength = SHORT(CustomH);
            dm->dmPaperWidth = SHORT(CustomW);
            FCustomPaperName = Name;
            found = UpdateDevMode(dm, lock.Size()) && found;
        }
    }
    HandBackDevMode();
    if (!found)
        FComponent.DeleteUserPaper(Name);
    return found;
}

bool TqvSetPrinter::State::CheckPaperSize(Integer CustomW, Integer CustomH) const
{
    // The physical page as Printer()'s device context reports it, in 0.1 mm rounded up.
    double w = std::ceil(FComponent.PaperWidth() * 254.0 / FComponent.XResolution());
    double h = std::ceil(FComponent.PaperHeight() * 254.0 / FComponent.YResolution());
    if (FComponent.Orientation() == poLandscape)
        std::swap(w, h);
    return CustomW - 2.0 <= w && w <= CustomW + 2.0 && CustomH - 2.0 <= h && h <= CustomH + 2.0;
}

bool TqvSetPrinter::DeleteUserPaper(const String& UserPaperName)
{
    if (FState->FPrintersCount == 0)
        return false;
    // The form of this component's printer. Its device mode is not changed: the printer is
    // re-established only when Printer() has another one.
    FState->GetPlatformPrinter();
    if (FState->FindPrinterName(FState->CurrentPlatformPrinterName()) != FState->FPrinterName) {
        FState->LockDevMode().Unlock();
        FState->GetPlatformPrinter();
    }
    bool result = false;
    {
        const PrinterHandle printer(FState->ADevice);
        Integer number = 0;
        if (FState->FindPaperNumber(UserPaperName, number))
            result = DeleteFormW(printer.Get(), UserPaperName) != FALSE_;
    }
    if (result)
        FState->FCustomPaperName.clear();
    return result;
}
