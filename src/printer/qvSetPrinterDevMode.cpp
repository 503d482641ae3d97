// SPDX-License-Identifier: MIT
// TqvSetPrinter: device-mode members, capability values and the driver's paper and bin lists.
#include "printer/qvSetPrinter.h"

#include "platform/gdi/Gdi.h"
#include "platform/spool/WinSpool.h"
#include "printer/DevModeLock_p.h"
#include "printer/DriverLists_p.h"
#include "printer/qvSetPrinterState_p.h"

using qvprinter::DevModeLock;

// --- Reading members ----------------------------------------------------------------------

DevModeLock TqvSetPrinter::State::LockCurrentRecord() const
{
    // The handle last obtained may be stale when another party made Printer() replace its
    // block since; then the block Printer() holds now is read.
    DevModeLock lock(hPrtHandle);
    if (!lock) {
        GetPlatformPrinter();
        lock = DevModeLock(hPrtHandle);
    }
    return lock;
}

template <class Read> Integer TqvSetPrinter::State::ReadMember(Integer Default, Read read) const
{
    if (FPrintersCount <= 0)
        return Default;
    const DevModeLock lock = LockCurrentRecord();
    const DEVMODEW* dm = lock.Record();
    return dm ? Integer(read(*dm)) : Default;
}

Integer TqvSetPrinter::PaperNumber() const
{
    return FState->ReadMember(0, [](const DEVMODEW& dm) { return dm.dmPaperSize; });
}

TPrinterOrientation TqvSetPrinter::Orientation() const
{
    // Landscape only when the record says so: 0 (no orientation support) reads as portrait.
    const Integer landscape = FState->ReadMember(
        0, [](const DEVMODEW& dm) { return dm.dmOrientation == DMORIENT_LANDSCAPE ? 1 : 0; });
    return landscape ? poLandscape : poPortrait;
}

Integer TqvSetPrinter::BinNumber() const
{
    return FState->ReadMember(0, [](const DEVMODEW& dm) { return dm.dmDefaultSource; });
}

Integer TqvSetPrinter::Color() const
{
    return FState->ReadMember(DMCOLOR_MONOCHROME, [](const DEVMODEW& dm) { return dm.dmColor; });
}

Integer TqvSetPrinter::Collate() const
{
    return FState->ReadMember(DMCOLLATE_FALSE, [](const DEVMODEW& dm) { return dm.dmCollate; });
}

Integer TqvSetPrinter::Copies() const
{
    return FState->ReadMember(1, [](const DEVMODEW& dm) { return dm.dmCopies; });
}

Integer TqvSetPrinter::Duplex() const
{
    return FState->ReadMember(DMDUP_SIMPLEX, [](const DEVMODEW& dm) { return dm.dmDuplex; });
}

Integer TqvSetPrinter::DriverVersion() const
{
    return FState->ReadMember(0, [](const DEVMODEW& dm) { return dm.dmDriverVersion; });
}

Integer TqvSetPrinter::ColorBit() const
{
    if (FState->FPrintersCount <= 0)
        return 0;
    const DevModeLock lock = FState->LockCurrentRecord();
    const DEVMODEW* dm = lock.Record();
    if (!dm || dm->dmColor != DMCOLOR_COLOR)
        return 0;
    const HDC dc = Printer()->Handle();
    return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
}

Integer TqvSetPrinter::State::GetCapability(Integer Index) const
{
    if (FPrintersCount <= 0 || Index < 1 || Index > 10)
        return 0;
    const HDC dc = Printer()->Handle();
    switch (Index) {
    case 1:
        return GetDeviceCaps(dc, LOGPIXELSY);
    case 2:
        return GetDeviceCaps(dc, LOGPIXELSX);
    case 3:
        return GetDeviceCaps(dc, PHYSICALWIDTH);
    case 4:
        return GetDeviceCaps(dc, PHYSICALHEIGHT);
    case 5:
        return GetDeviceCaps(dc, HORZRES);
    case 6:
        return GetDeviceCaps(dc, VERTRES);
    case 7:
        return GetDeviceCaps(dc, PHYSICALOFFSETY);
    case 8:
        return GetDeviceCaps(dc, PHYSICALOFFSETY) + GetDeviceCaps(dc, VERTRES);
    case 9:
        return GetDeviceCaps(dc, PHYSICALOFFSETX);
    default:
        return GetDeviceCaps(dc, PHYSICALOFFSETX) + GetDeviceCaps(dc, HORZRES);
    }
}

Integer TqvSetPrinter::YResolution() const
{
    return FState->GetCapability(1);
}

Integer TqvSetPrinter::XResolution() const
{
    return FState->GetCapability(2);
}

Integer TqvSetPrinter::PaperWidth() const
{
    return FState->GetCapability(3);
}

Integer TqvSetPrinter::PaperHeight() const
{
    return FState->GetCapability(4);
}

Integer TqvSetPrinter::PageWidth() const
{
    return FState->GetCapability(5);
}

Integer TqvSetPrinter::PageHeight() const
{
    return FState->GetCapability(6);
}

Integer TqvSetPrinter::TopOffset() const
{
    return FState->GetCapability(7);
}

Integer TqvSetPrinter::BottomOffset() const
{
    return FState->GetCapability(8);
}

Integer TqvSetPrinter::LeftOffset() const
{
    return FState->GetCapability(9);
}

Integer TqvSetPrinter::RightOffset() const
{
    return FState->GetCapability(10);
}

// --- Writing members ----------------------------------------------------------------------

template <class Change> void TqvSetPrinter::State::WriteMember(DWORD RequiredField, Change change)
{
    if (FPrintersCount == 0)
        return;
    {
        const DevModeLock lock = LockDevMode();
        DEVMODEW* dm = lock.Record();
        // A member the driver does not support is neither written nor merged.
        if (dm && (dm->dmFields & RequiredField) && change(*dm))
            UpdateDevMode(dm, lock.Size());
    }
    HandBackDevMode();
}

bool TqvSetPrinter::SetPaperNumber(Integer Value)
{
    FState->WriteMember(DM_PAPERSIZE, [Value](DEVMODEW& dm) {
        dm.dmPaperSize = SHORT(Value);
        // The driver then takes the paper by its number, not by a custom length and width.
        dm.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
        return true;
    });
    return PaperNumber() == Value;
}

bool TqvSetPrinter::SetOrientation(TPrinterOrientation Value)
{
    FState->WriteMember(DM_ORIENTATION, [Value](DEVMODEW& dm) {
        dm.dmOrientation = Value == poPortrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
        return true;
    });
    return Orientation() == Value;
}

void TqvSetPrinter::SetBinNumber(Integer Value)
{
    FState->WriteMember(DM_DEFAULTSOURCE, [Value](DEVMODEW& dm) {
        dm.dmDefaultSource = SHORT(Value);
        return true;
    });
}

void TqvSetPrinter::SetColor(Integer Value)
{
    FState->WriteMember(DM_COLOR, [Value](DEVMODEW& dm) {
        dm.dmColor = SHORT(Value);
        return true;
    });
}

void TqvSetPrinter::SetCollate(Integer Value)
{
    FState->WriteMember(DM_COLLATE, [Value](DEVMODEW& dm) {
        if (dm.dmCopies < 2)
            return false;
        dm.dmCollate = SHORT(Value);
        return true;
    });
}

void TqvSetPrinter::SetCopies(Integer Value)
{
    FState->WriteMember(DM_COPIES, [Value](DEVMODEW& dm) {
        dm.dmCopies = SHORT(Value);
        if (Value <= 1 && (dm.dmFields & DM_COLLATE))
            dm.dmCollate = DMCOLLATE_FALSE;
        return true;
    });
}

void TqvSetPrinter::SetDuplex(Integer Value)
{
    FState->WriteMember(DM_DUPLEX, [Value](DEVMODEW& dm) {
        dm.dmDuplex = SHORT(Value);
        return true;
    });
}

// --- Paper and bin names ------------------------------------------------------------------

String TqvSetPrinter::PaperName() const
{
    if (FState->FPrintersCount <= 0)
        return {};
    const Integer number = PaperNumber();
    if (number < 0)
        return FState->FCustomPaperName;
    for (const qvprinter::DriverItem& paper : qvprinter::DriverPapers(FState->ADevice, FState->APort)) {
        if (paper.Number == number)
            return paper.Name;
    }
    return {};
}

bool TqvSetPrinter::State::FindPaperNumber(const String& Name, Integer& Number) const
{
    if (FPrintersCount == 0)
        return false;
    Number = -1;
    for (const qvprinter::DriverItem& paper : qvprinter::DriverPapers(ADevice, APort)) {
        if (paper.Name == Name) {
            Number = paper.Number;
            return true;
        }
    }
    return false;
}

bool TqvSetPrinter::SetPaperName(const String& Value)
{
    Integer number = 0;
    if (FState->FindPaperNumber(Value, number))
        SetPaperNumber(number);
    return PaperName() == Value;
}

String TqvSetPrinter::BinName() const
{
    if (FState->FPrintersCount <= 0)
        return {};
    const Integer number = BinNumber();
    for (const qvprinter::DriverItem& bin : qvprinter::DriverBins(FState->ADevice, FState->APort)) {
        if (bin.Number == number)
            return bin.Name;
    }
    return {};
}

bool TqvSetPrinter::SetBinName(const String& Value)
{
    if (FState->FPrintersCount != 0) {
        FState->LockDevMode().Unlock();
        FState->GetPlatformPrinter();
        for (const qvprinter::DriverItem& bin : qvprinter::DriverBins(FState->ADevice, FState->APort)) {
            if (bin.Name == Value) {
                SetBinNumber(bin.Number);
                break;
            }
        }
    }
    return BinName() == Value;
}

// --- Lists --------------------------------------------------------------------------------

TStringList* TqvSetPrinter::PaperList()
{
    FState->FPaperList->Clear();
    if (FState->FPrintersCount > 0) {
        const DevModeLock lock = FState->LockDevMode();
        for (const String& name : qvprinter::DriverPaperNames(FState->ADevice, FState->APort))
            FState->FPaperList->Add(name);
    }
    return FState->FPaperList.get();
}

TStringList* TqvSetPrinter::BinList()
{
    FState->FBinList->Clear();
    if (FState->FPrintersCount > 0) {
        const DevModeLock lock = FState->LockDevMode();
        for (const String& name : qvprinter::DriverBinNames(FState->ADevice, FState->APort))
            FState->FBinList->Add(name);
    }
    return FState->FBinList.get();
}
