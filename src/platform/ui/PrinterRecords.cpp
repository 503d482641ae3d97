// SPDX-License-Identifier: MIT
#include "platform/ui/PrinterRecords_p.h"

#include "platform/spool/DevMode.h"
#include "platform/spool/Printers.h"
#include "platform/spool/WinSpool.h"

#include <cstring>

namespace platform {

std::vector<BYTE> CurrentRecord()
{
    TPrinter* printer = Printer();
    if (printer->PrinterIndex() < 0)
        return {};
    String device, driver, port;
    HGLOBAL handle = 0;
    printer->GetPrinter(device, driver, port, handle);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(handle));
    if (!bytes)
        return {};
    std::vector<BYTE> record(bytes, bytes + GlobalSize(handle));
    GlobalUnlock(handle);
    return record;
}

namespace {

std::vector<BYTE> FromDriver(const String& name, const std::vector<BYTE>* input)
{
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name, &handle))
        return {};
    std::vector<BYTE> record;
    const LONG size = DocumentPropertiesW(nullptr, handle, name, {}, {}, 0);
    if (size > 0) {
        record.resize(std::size_t(size));
        const DWORD mode = DM_OUT_BUFFER | (input ? DM_IN_BUFFER : 0);
        const std::span<const BYTE> in = input ? std::span<const BYTE>(*input) : std::span<const BYTE>();
        if (DocumentPropertiesW(nullptr, handle, name, record, in, mode) != 1)
            record.clear();
    }
    ClosePrinter(handle);
    return record;
}

} // namespace

std::vector<BYTE> DefaultRecord(const String& printer)
{
    return FromDriver(printer, nullptr);
}

std::vector<BYTE> ValidatedRecord(const String& printer, const std::vector<BYTE>& record)
{
    return FromDriver(printer, &record);
}

void AdoptPrinter(Integer index, const std::vector<BYTE>& record)
{
    TPrinter* printer = Printer();
    const String name = printer->Printers().at(std::size_t(index));
    if (record.empty()) {
        printer->SetPrinter(name, String(), String(), 0);
        return;
    }
    HGLOBAL handle = GlobalAlloc(GHND, record.size());
    void* bytes = GlobalLock(handle);
    std::memcpy(bytes, record.data(), record.size());
    GlobalUnlock(handle);
    printer->SetPrinter(name, String(), String(), handle);
}

} // namespace platform
