#include "platform/spool/Printers.h"

#include "platform/spool/Spooler_p.h"

#include <cstring>

using namespace platform::spool;

struct TPrinter::State {
    std::shared_ptr<const PrinterSet> set;
    std::vector<String> names;
    int index = -1;
    HGLOBAL block = 0;

    ~State() { dropBlock(); }

    // Follows the spooler's list when it was read afresh, keeping the printer by name.
    void sync()
    {
        std::shared_ptr<const PrinterSet> current = CurrentPrinters();
        if (current == set)
            return;
        String chosen = index >= 0 ? names[std::size_t(index)] : String();
        set = std::move(current);
        names.clear();
        for (const PrinterEntry& entry : set->printers)
            names.push_back(entry.info.pPrinterName);
        int found = -1;
        for (std::size_t i = 0; i < names.size() && !chosen.empty(); ++i)
            if (names[i] == chosen)
                found = int(i);
        if (found < 0) {
            index = set->defaultIndex;
            dropBlock();
        } else {
            index = found;
        }
    }

    const PrinterEntry& entry()
    {
        sync();
        if (index < 0)
            throw EPrinter(u"No printer is installed");
        return set->printers[std::size_t(index)];
    }

    void dropBlock()
    {
        if (block)
            GlobalFree(block);
        block = 0;
    }

    // The block, built from the printer's defaults when there is none (or a caller freed it).
    HGLOBAL ensureBlock()
    {
        const PrinterEntry& printer = entry();
        if (block && GlobalSize(block) > 0)
            return block;
        std::vector<BYTE> record = printer.driver->DefaultRecord();
        if (record.empty())
            throw EPrinter(printer.driver->LoadError());
        block = GlobalAlloc(GHND, record.size());
        void* memory = GlobalLock(block);
        if (!memory)
            throw EOutOfResources(u"No memory for the printer's device mode");
        std::memcpy(memory, record.data(), record.size());
        GlobalUnlock(block);
        return block;
    }
};

TPrinter::TPrinter() : d(std::make_unique<State>()) {}

TPrinter::~TPrinter() = default;

const std::vector<String>& TPrinter::Printers()
{
    d->sync();
    return d->names;
}

Integer TPrinter::PrinterIndex()
{
    d->sync();
    return d->index;
}

void TPrinter::SetPrinterIndex(Integer index)
{
    d->sync();
    if (index == -1)
        index = d->set->defaultIndex;
    if (index < 0 || std::size_t(index) >= d->names.size())
        throw EPrinter(u"Printer index out of range");
    if (index != d->index) {
        d->index = index;
        d->dropBlock();
    }
}

void TPrinter::GetPrinter(String& device, String& driver, String& port, HGLOBAL& deviceMode)
{
    const PrinterEntry& printer = d->entry();
    deviceMode = d->ensureBlock();
    device = printer.info.pPrinterName;
    driver = printer.driverName;
    port = printer.port;
}

void TPrinter::SetPrinter(const String& device, const String&, const String&, HGLOBAL deviceMode)
{
    d->sync();
    const PrinterEntry* printer = FindPrinter(*d->set, device);
    if (!printer)
        throw EPrinter(u"Printer \"" + device + u"\" is not installed");
    d->index = int(printer - d->set->printers.data());
    if (deviceMode != d->block) {
        d->dropBlock();
        d->block = deviceMode; // 0: a fresh default block on next use
    }
}

void TPrinter::Refresh()
{
    RefreshPrinters();
    d->sync();
}

TPrinter* Printer()
{
    static TPrinter* printer = new TPrinter;
    return printer;
}
