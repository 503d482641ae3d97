// SPDX-License-Identifier: MIT
#include "platform/spool/WinSpool.h"

#include "platform/rtl/Component.h"
#include "platform/spool/Spooler_p.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace platform::spool {

namespace {

std::mutex& SetMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const PrinterSet>& CurrentSet()
{
    static std::shared_ptr<const PrinterSet> set;
    return set;
}

PrinterSet LoadPrinters()
{
    if (const char* path = std::getenv("QVPREV_PRINTERS"); path && *path) {
        PrinterSet set = LoadVirtualPrinters(path);
        if (!set.error.empty())
            qWarning("qvprev: %s", ToUtf8(set.error).c_str());
        return set;
    }
    PrinterSet set;
    if (std::optional<PrinterSet> cups = LoadCupsPrinters())
        set = std::move(*cups);
    set.printers.push_back(BuiltinPdfPrinter());
    if (set.defaultIndex < 0)
        set.defaultIndex = int(set.printers.size()) - 1;
    return set;
}

// Open printer handles: a handle value is never reused, so a closed handle stays dead.
struct HandleTable {
    std::mutex mutex;
    std::map<std::uintptr_t, std::shared_ptr<PrinterDriver>> open;
    std::uintptr_t last = 0;
};

HandleTable& Handles()
{
    static HandleTable* table = new HandleTable;
    return *table;
}

std::shared_ptr<PrinterDriver> DriverFor(HANDLE printer)
{
    HandleTable& table = Handles();
    std::lock_guard lock(table.mutex);
    auto it = table.open.find(reinterpret_cast<std::uintptr_t>(printer));
    return it == table.open.end() ? nullptr : it->second;
}

std::mutex& DialogMutex()
{
    static std::mutex mutex;
    return mutex;
}

DriverSettingsDialog& DialogSlot()
{
    static DriverSettingsDialog dialog;
    return dialog;
}

const DriverModel* ModelFor(const String& device)
{
    std::shared_ptr<const PrinterSet> set = CurrentPrinters();
    const PrinterEntry* entry = FindPrinter(*set, device);
    return entry ? entry->driver->Model() : nullptr;
}

} // namespace

std::shared_ptr<const PrinterSet> CurrentPrinters()
{
    std::lock_guard lock(SetMutex());
    auto& set = CurrentSet();
    if (!set)
        set = std::make_shared<const PrinterSet>(LoadPrinters());
    return set;
}

void ReloadPrinters()
{
    auto fresh = std::make_shared<const PrinterSet>(LoadPrinters());
    std::lock_guard lock(SetMutex());
    CurrentSet() = std::move(fresh);
}

const PrinterEntry* FindPrinter(const PrinterSet& set, const String& name)
{
    for (const PrinterEntry& entry : set.printers)
        if (entry.info.pPrinterName == name)
            return &entry;
    for (const PrinterEntry& entry : set.printers)
        if (SameText(entry.info.pPrinterName, name))
            return &entry;
    return nullptr;
}

} // namespace platform::spool

using namespace platform::spool;

std::vector<PRINTER_INFO_4W> EnumPrintersW(DWORD flags, const String& serverName)
{
    std::shared_ptr<const PrinterSet> set = CurrentPrinters();
    std::vector<PRINTER_INFO_4W> result;
    for (std::size_t i = 0; i < set->printers.size(); ++i) {
        const PRINTER_INFO_4W& info = set->printers[i].info;
        bool network = (info.Attributes & PRINTER_ATTRIBUTE_NETWORK) != 0;
        bool wanted = (flags & PRINTER_ENUM_DEFAULT) ? int(i) == set->defaultIndex
                                                     : ((flags & PRINTER_ENUM_LOCAL) && !network) ||
                                                           ((flags & PRINTER_ENUM_CONNECTIONS) && network);
        if (wanted && (serverName.empty() || SameText(serverName, info.pServerName)))
            result.push_back(info);
    }
    return result;
}

String GetDefaultPrinterW()
{
    std::shared_ptr<const PrinterSet> set = CurrentPrinters();
    if (set->defaultIndex < 0)
        return {};
    return set->printers[std::size_t(set->defaultIndex)].info.pPrinterName;
}

void RefreshPrinters()
{
    ReloadPrinters();
}

String SpoolerConfigurationError()
{
    return CurrentPrinters()->error;
}

BOOL OpenPrinterW(const String& printerName, HANDLE* printer, const PRINTER_DEFAULTSW*)
{
    if (!printer)
        return FALSE_;
    *printer = nullptr;
    std::shared_ptr<const PrinterSet> set = CurrentPrinters();
    const PrinterEntry* entry = FindPrinter(*set, printerName);
    if (!entry)
        return FALSE_;
    if (!entry->driver->Model()) {
        qWarning("qvprev: %s", ToUtf8(entry->driver->LoadError()).c_str());
        return FALSE_;
    }
    HandleTable& table = Handles();
    std::lock_guard lock(table.mutex);
    std::uintptr_t id = ++table.last;
    table.open.emplace(id, entry->driver);
    *printer = reinterpret_cast<HANDLE>(id);
    return TRUE_;
}

BOOL ClosePrinter(HANDLE printer)
{
    HandleTable& table = Handles();
    std::lock_guard lock(table.mutex);
    return table.open.erase(reinterpret_cast<std::uintptr_t>(printer)) ? TRUE_ : FALSE_;
}

LONG DocumentPropertiesW(void* ownerWindow, HANDLE printer, const String&, std::span<BYTE> output,
                         std::span<const BYTE> input, DWORD mode)
{
    std::shared_ptr<PrinterDriver> driver = DriverFor(printer);
    if (!driver)
        return -1;
    std::size_t size = driver->RecordSize();
    if (size == 0)
        return -1;
    if (mode == 0)
        return LONG(size);
    std::vector<BYTE> record = (mode & DM_IN_BUFFER) ? driver->Merge(input) : driver->DefaultRecord();
    if (mode & DM_IN_PROMPT) {
        DriverSettingsDialog dialog;
        {
            std::lock_guard lock(DialogMutex());
            dialog = DialogSlot();
        }
        if (!dialog || !dialog(ownerWindow, driver->PrinterName(), record))
            return 2;
        record = driver->Merge(record);
    }
    if (mode & DM_OUT_BUFFER) {
        if (output.size() < record.size())
            return -1;
        std::memmove(output.data(), record.data(), record.size());
    }
    return 1;
}

void SetDriverSettingsDialog(DriverSettingsDialog dialog)
{
    std::lock_guard lock(DialogMutex());
    DialogSlot() = std::move(dialog);
}

LONG DeviceCapabilitiesW(const String& device, const String&, WORD capability)
{
    const DriverModel* m = ModelFor(device);
    if (!m)
        return -1;
    switch (capability) {
    case DC_PAPERS:
    case DC_PAPERNAMES:
    case DC_PAPERSIZE:
        return LONG(m->papers.size());
    case DC_BINS:
    case DC_BINNAMES:
        return LONG(m->bins.size());
    case DC_ENUMRESOLUTIONS:
        return LONG(m->resolutions.size());
    case DC_FIELDS:
        return LONG(m->fields);
    case DC_DUPLEX:
        return m->duplex ? 1 : 0;
    case DC_COLLATE:
        return m->collate ? 1 : 0;
    case DC_COLORDEVICE:
        return m->color ? 1 : 0;
    case DC_COPIES:
        return m->maxCopies;
    case DC_ORIENTATION:
        return 90;
    case DC_SIZE:
        return LONG(sizeof(DEVMODEW));
    case DC_EXTRA:
        return m->privateSize;
    case DC_VERSION:
        return DM_SPECVERSION;
    case DC_DRIVER:
        return m->driverVersion;
    default:
        return -1;
    }
}

LONG DeviceCapabilitiesW(const String& device, const String&, WORD capability, std::vector<String>& names)
{
    names.clear();
    const DriverModel* m = ModelFor(device);
    if (!m)
        return -1;
    if (capability == DC_PAPERNAMES) {
        for (const Paper& paper : m->papers)
            names.push_back(FixedField(paper.name, DC_PAPERNAME_LENGTH));
    } else if (capability == DC_BINNAMES) {
        for (const Bin& bin : m->bins)
            names.push_back(FixedField(bin.name, DC_BINNAME_LENGTH));
    } else {
        return -1;
    }
    return LONG(names.size());
}

LONG DeviceCapabilitiesW(const String& device, const String&, WORD capability, std::vector<WORD>& numbers)
{
    numbers.clear();
    const DriverModel* m = ModelFor(device);
    if (!m)
        return -1;
    if (capability == DC_PAPERS) {
        for (const Paper& paper : m->papers)
            numbers.push_back(paper.number);
    } else if (capability == DC_BINS) {
        for (const Bin& bin : m->bins)
            numbers.push_back(bin.number);
    } else {
        return -1;
    }
    return LONG(numbers.size());
}

LONG DeviceCapabilitiesW(const String& device, const String&, WORD capability, std::vector<POINT>& points)
{
    points.clear();
    const DriverModel* m = ModelFor(device);
    if (!m)
        return -1;
    if (capability == DC_PAPERSIZE) {
        for (const Paper& paper : m->papers)
            points.push_back(POINT{UnitsToPixels(paper.width, 254, m->unitsPerInchX),
                                   UnitsToPixels(paper.height, 254, m->unitsPerInchY)});
    } else if (capability == DC_ENUMRESOLUTIONS) {
        for (const Resolution& r : m->resolutions)
            points.push_back(POINT{r.x, r.y});
    } else {
        return -1;
    }
    return LONG(points.size());
}

BOOL PrinterKeepsForms(HANDLE printer)
{
    std::shared_ptr<PrinterDriver> driver = DriverFor(printer);
    return driver && driver->Model() && driver->Model()->forms ? TRUE_ : FALSE_;
}

BOOL AddFormW(HANDLE printer, DWORD level, const FORM_INFO_1W& form)
{
    std::shared_ptr<PrinterDriver> driver = DriverFor(printer);
    return level == 1 && driver && driver->AddForm(form) ? TRUE_ : FALSE_;
}

BOOL SetFormW(HANDLE printer, const String& formName, DWORD level, const FORM_INFO_1W& form)
{
    std::shared_ptr<PrinterDriver> driver = DriverFor(printer);
    return level == 1 && driver && driver->SetForm(formName, form) ? TRUE_ : FALSE_;
}

BOOL DeleteFormW(HANDLE printer, const String& formName)
{
    std::shared_ptr<PrinterDriver> driver = DriverFor(printer);
    return driver && driver->DeleteForm(formName) ? TRUE_ : FALSE_;
}

String FormsDatabaseError()
{
    return FormsError();
}

namespace {

std::shared_ptr<PrinterDriver> DriverNamed(const String& printerName)
{
    std::shared_ptr<const PrinterSet> set = CurrentPrinters();
    const PrinterEntry* entry = FindPrinter(*set, printerName);
    return entry && entry->driver->Model() ? entry->driver : nullptr;
}

} // namespace

std::vector<PRINTER_CHOICE> PrinterChoices(const String& printerName)
{
    std::shared_ptr<PrinterDriver> driver = DriverNamed(printerName);
    return driver ? driver->Choices() : std::vector<PRINTER_CHOICE>();
}

std::string GetPrinterChoice(const String& printerName, std::span<const BYTE> record, const std::string& key)
{
    std::shared_ptr<PrinterDriver> driver = DriverNamed(printerName);
    return driver && record.size() == driver->RecordSize() ? driver->Choice(record, key) : std::string();
}

bool SetPrinterChoice(const String& printerName, std::vector<BYTE>& record, const std::string& key,
                      const std::string& value)
{
    std::shared_ptr<PrinterDriver> driver = DriverNamed(printerName);
    if (!driver || record.size() != driver->RecordSize())
        return false;
    std::optional<std::vector<BYTE>> changed = driver->WithChoice(record, key, value);
    if (!changed)
        return false;
    record = std::move(*changed);
    return true;
}
