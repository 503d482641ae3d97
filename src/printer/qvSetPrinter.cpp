// SPDX-License-Identifier: MIT
// TqvSetPrinter: construction, printer choice and the device-mode life cycle.
#include "printer/qvSetPrinter.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TypInfo.h"
#include "platform/spool/WinSpool.h"
#include "printer/DevModeLock_p.h"
#include "printer/PrinterNameMatch_p.h"

#include <algorithm>
#include <cstring>

using qvprinter::DevModeLock;

QVPREV_REGISTER_CLASS(TqvPrinterProperties)
void TqvPrinterProperties::DeclarePublished(TClassBuilder<TqvPrinterProperties>&) {}

QVPREV_REGISTER_CLASS(TqvSetPrinter)
void TqvSetPrinter::DeclarePublished(TClassBuilder<TqvSetPrinter>& c)
{
    c.ObjectProp(u"Properties", &TqvSetPrinter::FProperties);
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

TqvSetPrinter::TqvSetPrinter(TComponent* AOwner)
    : TComponent(AOwner), FPrinterList(std::make_unique<TStringList>()),
      FPaperList(std::make_unique<TStringList>()), FBinList(std::make_unique<TStringList>())
{
    FPrintersCount = PrintersCount();
}

TqvSetPrinter::~TqvSetPrinter() = default;

void TqvSetPrinter::Loaded()
{
    inherited::Loaded();
    if (FPrintersCount != 0) {
        SelectPrinter();
        RestoreSettings();
    }
}

// --- Enumeration and name matching -------------------------------------------------------

Integer TqvSetPrinter::PrintersCount() const
{
    return Integer(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS).size());
}

Integer TqvSetPrinter::FindPrinterIndex(const String& Name) const
{
    if (Name.empty())
        return -1;
    const std::vector<qvprinter::PrinterEntry> entries = Enumerate();
    if (entries.empty())
        return -1;
    FPrintersCount = Integer(entries.size());
    return qvprinter::MatchPrinterName(entries, Name);
}

String TqvSetPrinter::FindPrinterName(const String& Name) const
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

String TqvSetPrinter::CurrentPlatformPrinterName() const
{
    return PlatformPrinterAt(Printer()->PrinterIndex());
}

String TqvSetPrinter::PrinterName() const
{
    return FPrintersCount != 0 ? FindPrinterName(FPrinterName) : String();
}

TStringList* TqvSetPrinter::PrinterList()
{
    FPrinterList->Clear();
    const std::vector<qvprinter::PrinterEntry> entries = Enumerate();
    if (!entries.empty())
        FPrintersCount = Integer(entries.size());
    for (const qvprinter::PrinterEntry& entry : entries) {
        if (!entry.Hidden)
            FPrinterList->Add(entry.Name);
    }
    FPrinterList->Sort();
    return FPrinterList.get();
}

// --- Printer choice -----------------------------------------------------------------------

void TqvSetPrinter::SetPrinterName(const String& Value)
{
    if (FPrintersCount == 0)
        return;
    const String oldName = FPrinterName;
    String found = FindPrinterName(Value);
    if (!found.empty()) {
        FPrinterName = std::move(found);
    } else {
        Printer()->SetPrinterIndex(-1);
        FPrinterName = FindPrinterName(CurrentPlatformPrinterName());
    }
    const TComponentState state = ComponentState();
    if (state.Contains(csReading) || state.Contains(csLoading))
        return;
    SelectPrinter();
    RestoreSettings();
    if (!state.Contains(csDesigning) && OnPrinterChange && FPrinterName != oldName)
        OnPrinterChange(this);
}

void TqvSetPrinter::SetPrinterNumber(Integer Value)
{
    if (FPrintersCount == 0)
        return;
    const String oldName = FPrinterName;
    if (Value >= 0 && Value < FPrintersCount) {
        FPrinterNumber = Value;
        FPrinterName = FindPrinterName(PlatformPrinterAt(Value));
    } else {
        Printer()->SetPrinterIndex(-1);
        FPrinterNumber = Printer()->PrinterIndex();
        FPrinterName = FindPrinterName(CurrentPlatformPrinterName());
    }
    SelectPrinter();
    RestoreSettings();
    if (OnPrinterChange && FPrinterName != oldName)
        OnPrinterChange(this);
}

void TqvSetPrinter::GetPrinterInfo(bool GetFlag)
{
    if (FPrintersCount == 0)
        return;
    FPrinterName = FindPrinterName(CurrentPlatformPrinterName());
    if (GetFlag) {
        SelectPrinter();
        return;
    }
    StoreSettings();
    if (FPrinterName != FdsPrinterName)
        SelectPrinter();
    RestoreSettings();
}

void TqvSetPrinter::CallSetting()
{
    if (FPrintersCount == 0)
        return;
    SelectPrinter();
    RestoreSettings();
}

// --- Device-mode life cycle ---------------------------------------------------------------

void TqvSetPrinter::GetPlatformPrinter() const
{
    Printer()->GetPrinter(ADevice, ADriver, APort, hPrtHandle);
}

void TqvSetPrinter::HandBackDevMode()
{
    Printer()->SetPrinter(ADevice, ADriver, APort, hPrtHandle);
}

void TqvSetPrinter::SelectPrinter()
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

DevModeLock TqvSetPrinter::LockDevMode()
{
    if (FindPrinterName(CurrentPlatformPrinterName()) != FPrinterName)
        SelectPrinter();
    RestoreSettings();
    GetPlatformPrinter();
    return DevModeLock(hPrtHandle);
}

bool TqvSetPrinter::UpdateDevMode(DEVMODEW* DevMode, std::size_t Size)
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

void TqvSetPrinter::TakeStoredCopy(const DevModeLock& lock)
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

void TqvSetPrinter::StoreSettings()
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

bool TqvSetPrinter::RestoreSettings()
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
