// SPDX-License-Identifier: MIT
// TqvSetPrinter: construction, printer choice and the device-mode life cycle.
#include "printer/qvSetPrinter.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TypInfo.h"
#include "platform/spool/WinSpool.h"
#include "printer/DevModeLock_p.h"
#include "printer/PrinterNameMatch_p.h"
#include "printer/qvSetPrinterState_p.h"

#include <algorithm>
#include <cstring>

using qvprinter::DevModeLock;

QVPREV_REGISTER_CLASS(TqvPrinterProperties)
void TqvPrinterProperties::DeclarePublished(TClassBuilder<TqvPrinterProperties>&) {}

QVPREV_REGISTER_CLASS(TqvSetPrinter)
void TqvSetPrinter::DeclarePublished(TClassBuilder<TqvSetPrinter>& c)
{
    c.ObjectProp(u"Properties", &TqvSetPrinter::Properties);
    // Written only when the chosen name matches an installed printer (the read value is not
    // empty).
    c.StrProp(u"PrinterName", &TqvSetPrinter::PrinterName, &TqvSetPrinter::SetPrinterName);
    c.EventProp(u"OnPrinterChange", &TqvSetPrinter::OnPrinterChange);
    c.EventProp(u"OnSetupDialogShow", &TqvSetPrinter::OnSetupDialogShow);
    c.EventProp(u"OnSetupDialogClose", &TqvSetPrinter::OnSetupDialogClose);
    c.EventProp(u"OnDialogClose", &TqvSetPrinter::OnDialogClose);
}

namespace {

std::vector<qvprinter::PrinterEntry> Enumerate()
{
    std::vector<qvprinter::PrinterEntry> entries;
    for (const PRINTER_INFO_4W& info : EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS))
        entries.push_back({info.pPrinterName, (info.Attributes & PRINTER_ATTRIBUTE_HIDDEN) != 0});
    return entries;
}

// The name at `index` of the printer object's list; empty out of range.
String PlatformPrinterAt(Integer index)
{
    const std::vector<String>& printers = Printer()->Printers();
    if (index < 0 || std::size_t(index) >= printers.size())
        return {};
    return printers[std::size_t(index)];
}

} // namespace

TqvSetPrinter::TqvSetPrinter(TComponent* AOwner) : TComponent(AOwner), FState(std::make_unique<State>(*this))
{
    FState->FPrintersCount = PrintersCount();
}

TqvSetPrinter::~TqvSetPrinter() = default;

void TqvSetPrinter::Loaded()
{
    inherited::Loaded();
    if (FState->FPrintersCount != 0) {
        FState->SelectPrinter();
        FState->RestoreSettings();
    }
}

TqvPrinterProperties* TqvSetPrinter::Properties() const
{
    return FState->FProperties;
}

const String& TqvSetPrinter::dsPrinterName() const
{
    return FState->FdsPrinterName;
}

Integer TqvSetPrinter::PrinterNumber() const
{
    return FState->FPrinterNumber;
}

void TqvSetPrinter::SetdsPrinterName(const String& Value)
{
    FState->FdsPrinterName = Value;
}

// --- Enumeration and name matching -------------------------------------------------------

Integer TqvSetPrinter::PrintersCount() const
{
    return Integer(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS).size());
}

Integer TqvSetPrinter::State::FindPrinterIndex(const String& Name) const
{
    if (Name.empty())
        return -1;
    const std::vector<qvprinter::PrinterEntry> entries = Enumerate();
    if (entries.empty())
        return -1;
    FPrintersCount = Integer(entries.size());
    return qvprinter::MatchPrinterName(entries, Name);
}

String TqvSetPrinter::State::FindPrinterName(const String& Name) const
{
    if (Name.empty())
        return {};
    const std::vector<qvprinter::PrinterEntry> entries = Enumerate();
    if (entries.empty())
        return {};
    FPrintersCount = Integer(entries.size());
    const Integer index = qvprinter::MatchPrinterName(entries, Name);
    return index < 0 ? String() : entries[std::size_t(index)].Name;
}

String TqvSetPrinter::State::CurrentPlatformPrinterName() const
{
    return PlatformPrinterAt(Printer()->PrinterIndex());
}

String TqvSetPrinter::PrinterName() const
{
    return FState->FPrintersCount != 0 ? FState->FindPrinterName(FState->FPrinterName) : String();
}

TStringList* TqvSetPrinter::PrinterList() const
{
    FState->FPrinterList->Clear();
    const std::vector<qvprinter::PrinterEntry> entries = Enumerate();
    if (!entries.empty())
        FState->FPrintersCount = Integer(entries.size());
    for (const qvprinter::PrinterEntry& entry : entries) {
        if (!entry.Hidden)
            FState->FPrinterList->Add(entry.Name);
    }
    FState->FPrinterList->Sort();
    return FState->FPrinterList.get();
}

// --- Printer choice -----------------------------------------------------------------------

void TqvSetPrinter::SetPrinterName(const String& Value)
{
    if (FState->FPrintersCount == 0)
        return;
    const String oldName = FState->FPrinterName;
    String found = FState->FindPrinterName(Value);
    if (!found.empty()) {
        FState->FPrinterName = std::move(found);
    } else {
        Printer()->SetPrinterIndex(-1);
        FState->FPrinterName = FState->FindPrinterName(FState->CurrentPlatformPrinterName());
    }
    const TComponentState state = ComponentState();
    if (state.Contains(csReading) || state.Contains(csLoading))
        return;
    FState->SelectPrinter();
    FState->RestoreSettings();
    if (!state.Contains(csDesigning) && OnPrinterChange && FState->FPrinterName != oldName)
        OnPrinterChange(this);
}

void TqvSetPrinter::SetPrinterNumber(Integer Value)
{
    if (FState->FPrintersCount == 0)
        return;
    const String oldName = FState->FPrinterName;
    if (Value >= 0 && Value < FState->FPrintersCount) {
        FState->FPrinterNumber = Value;
        FState->FPrinterName = FState->FindPrinterName(PlatformPrinterAt(Value));
    } else {
        Printer()->SetPrinterIndex(-1);
        FState->FPrinterNumber = Printer()->PrinterIndex();
        FState->FPrinterName = FState->FindPrinterName(FState->CurrentPlatformPrinterName());
    }
    FState->SelectPrinter();
    FState->RestoreSettings();
    if (OnPrinterChange && FState->FPrinterName != oldName)
        OnPrinterChange(this);
}

void TqvSetPrinter::GetPrinterInfo(bool GetFlag)
{
    if (FState->FPrintersCount == 0)
        return;
    FState->FPrinterName = FState->FindPrinterName(FState->CurrentPlatformPrinterName());
    if (GetFlag) {
        FState->SelectPrinter();
        return;
    }
    FState->StoreSettings();
    if (FState->FPrinterName != FState->FdsPrinterName)
        FState->SelectPrinter();
    FState->RestoreSettings();
}

void TqvSetPrinter::CallSetting()
{
    if (FState->FPrintersCount == 0)
        return;
    FState->SelectPrinter();
    FState->RestoreSettings();
}

// --- Device-mode life cycle ---------------------------------------------------------------

void TqvSetPrinter::State::GetPlatformPrinter() const
{
    Printer()->GetPrinter(ADevice, ADriver, APort, hPrtHandle);
}

void TqvSetPrinter::State::HandBackDevMode()
{
    Printer()->SetPrinter(ADevice, ADriver, APort, hPrtHandle);
}

void TqvSetPrinter::State::SelectPrinter()
{
    FPrinterNumber = FindPrinterIndex(FPrinterName);
    Printer()->SetPrinterIndex(FPrinterNumber);
    GetPlatformPrinter();
    // Handle 0: the printer object builds a fresh record of the printer's defaults.
    Printer()->SetPrinter(ADevice, ADriver, APort, 0);
    if (FPrinterNumber == -1) {
        // Not installed: the system's default printer stands in, under its own name.
        FPrinterName = FindPrinterName(CurrentPlatformPrinterName());
        FPrinterNumber = Printer()->PrinterIndex();
    }
}

DevModeLock TqvSetPrinter::State::LockDevMode()
{
    if (FindPrinterName(CurrentPlatformPrinterName()) != FPrinterName)
        SelectPrinter();
    RestoreSettings();
    GetPlatformPrinter();
    return DevModeLock(hPrtHandle);
}

bool TqvSetPrinter::State::UpdateDevMode(DEVMODEW* DevMode, std::size_t Size)
{
    HANDLE printer = nullptr;
    TScopeGuard closer([&printer] {
        if (printer)
            ClosePrinter(printer);
    });

    bool merged = false;
    if (OpenPrinterW(ADevice, &printer)) {
        const std::span<BYTE> record(reinterpret_cast<BYTE*>(DevMode), Size);
        merged =
            DocumentPropertiesW(nullptr, printer, ADevice, record, record, DM_IN_BUFFER | DM_OUT_BUFFER) >= 0;
    }
    StoreSettings();
    return merged;
}

void TqvSetPrinter::State::TakeStoredCopy(const DevModeLock& lock)
{
    ASettings.assign(lock.Bytes().begin(), lock.Bytes().end());
    DevSize = Integer(ASettings.size());
    if (const DEVMODEW* dm = lock.Record()) {
        // A record without an orientation (0: the driver does not support one) is portrait.
        FOrientation = dm->dmOrientation == DMORIENT_LANDSCAPE ? Byte(poLandscape) : Byte(poPortrait);
        FPaperNumber = dm->dmPaperSize;
        FBinNumber = dm->dmDefaultSource;
    }
}

void TqvSetPrinter::State::StoreSettings()
{
    if (FPrintersCount == 0)
        return;
    GetPlatformPrinter();
    ASettings.clear();
    DevSize = 0;
    const DevModeLock lock(hPrtHandle);
    TakeStoredCopy(lock);
}

namespace {

// A stored copy fits the driver's record when it has the record's length and describes
// itself as the driver does (public and private sizes): a copy with damaged size fields is
// refused like one of another length, before it overwrites the printer object's record.
bool CopyFitsRecord(const std::vector<Byte>& copy, const DevModeLock& lock)
{
    const DEVMODEW* record = lock.Record();
    if (copy.size() != lock.Size() || !record)
        return copy.size() == lock.Size();
    DEVMODEW stored;
    std::memcpy(&stored, copy.data(), sizeof stored);
    return stored.dmSize == record->dmSize && stored.dmDriverExtra == record->dmDriverExtra;
}

} // namespace

bool TqvSetPrinter::State::RestoreSettings()
{
    if (FPrintersCount == 0)
        return true;

    bool result = false;
    if (FdsPrinterName == FPrinterName) {
        // The stored copy belongs to this printer: put it back whole, when it fits the
        // driver's record.
        GetPlatformPrinter();
        {
            DevModeLock lock(hPrtHandle);
            result = true;
            if (lock.Size() > 0) {
                if (!ASettings.empty()) {
                    if (CopyFitsRecord(ASettings, lock))
                        std::copy(ASettings.begin(), ASettings.end(), lock.Bytes().begin());
                    else
                        result = false;
                }
                if (result) {
                    try {
                        result = UpdateDevMode(reinterpret_cast<DEVMODEW*>(lock.Bytes().data()), lock.Size());
                    } catch (const Exception&) {
                        result = false;
                    }
                }
            }
        }
        HandBackDevMode();
    }

    if (!result) {
        // Another printer, or a copy that does not fit: carry over orientation, paper and bin
        // onto the printer's current record, as far as it supports them.
        ASettings.clear();
        DevSize = 0;
        GetPlatformPrinter();
        {
            DevModeLock lock(hPrtHandle);
            if (DEVMODEW* dm = lock.Record(); dm && (dm->dmFields & DM_PAPERSIZE)) {
                if (dm->dmFields & DM_ORIENTATION) {
                    if (FOrientation == Byte(poPortrait))
                        dm->dmOrientation = DMORIENT_PORTRAIT;
                    else if (FOrientation == Byte(poLandscape))
                        dm->dmOrientation = DMORIENT_LANDSCAPE;
                }
                dm->dmPaperSize = SHORT(FPaperNumber);
                if (dm->dmFields & DM_DEFAULTSOURCE)
                    dm->dmDefaultSource = SHORT(FBinNumber);
                UpdateDevMode(dm, lock.Size());
            } else if (lock) {
                TakeStoredCopy(lock);
            }
        }
        HandBackDevMode();
    }

    FdsPrinterName = FPrinterName;
    return result;
}
