// SPDX-License-Identifier: MIT
#include "platform/spool/Printers.h"

#include "platform/gdi/DeviceContext_p.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Messages_p.h"
#include "platform/spool/FormsFile_p.h"
#include "platform/spool/PrintJob_p.h"
#include "platform/spool/Spooler_p.h"

#include <cstring>

using namespace platform::spool;

struct TPrinter::State {
    std::shared_ptr<const PrinterSet> set;
    std::vector<String> names;
    int index = -1;
    HGLOBAL block = 0;

    HDC infoDC = nullptr;
    std::vector<BYTE> infoRecord;                 // the record infoDC's caps were taken from
    std::shared_ptr<const StoredForms> infoForms; // and the user's forms at that time
    std::unique_ptr<TCanvas> canvas = std::make_unique<TCanvas>();

    String title;
    std::unique_ptr<PrintJob> job;
    std::shared_ptr<PrinterDriver> jobDriver;
    JobSettings jobSettings;
    bool aborted = false;
    int pageNumber = 0;

    ~State()
    {
        canvas->SetHandle(nullptr);
        job.reset();
        dropDC();
        dropBlock();
    }

    // Follows the spooler's list when it was read afresh, keeping the printer by name.
    void sync()
    {
        std::shared_ptr<const PrinterSet> current = CurrentPrinters();
        if (current == set || job)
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
        dropDC();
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
            throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "No printer is installed")));
        return set->printers[std::size_t(index)];
    }

    void ensureIdle() const
    {
        if (job)
            throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Printing in progress")));
    }

    void ensurePrinting() const
    {
        if (!job)
            throw EPrinter(
                platform::Message(QT_TRANSLATE_NOOP("qvprev", "Printer is not currently printing")));
    }

    void dropBlock()
    {
        if (block)
            GlobalFree(block);
        block = 0;
    }

    // The device context is rebuilt on its next use.
    void dropDC()
    {
        if (canvas->HandleAllocated() && canvas->Handle() == infoDC)
            canvas->SetHandle(nullptr);
        DeleteDC(infoDC);
        infoDC = nullptr;
        infoRecord.clear();
        infoForms.reset();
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
            throw EOutOfResources(
                platform::Message(QT_TRANSLATE_NOOP("qvprev", "No memory for the printer's device mode")));
        std::memcpy(memory, record.data(), record.size());
        GlobalUnlock(block);
        return block;
    }

    // The record as the block holds it now.
    std::vector<BYTE> record()
    {
        HGLOBAL h = ensureBlock();
        const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(h));
        std::vector<BYTE> copy(bytes, bytes + GlobalSize(h));
        GlobalUnlock(h);
        return copy;
    }

    platform::DeviceCaps capsFor(const std::vector<BYTE>& bytes)
    {
        PrinterDriver& driver = *entry().driver;
        return PrinterCaps(driver.Geometry(bytes), driver.Settings(bytes).color);
    }

    HDC handle()
    {
        if (job)
            return job->Handle();
        std::vector<BYTE> bytes = record();
        // A form added or deleted (here or by another program) changes the page the same
        // record gives: a record selecting a deleted form gets the driver's default paper.
        std::shared_ptr<const StoredForms> forms = CurrentForms();
        if (!infoDC) {
            infoDC = CreatePrinterInformationDC(capsFor(bytes));
            infoRecord = std::move(bytes);
            infoForms = std::move(forms);
        } else if (bytes != infoRecord || forms != infoForms) {
            // The block was changed in place: the same context follows the record.
            infoDC->caps = capsFor(bytes);
            infoRecord = std::move(bytes);
            infoForms = std::move(forms);
        }
        return infoDC;
    }
};

TPrinter::TPrinter() : d(std::make_unique<State>()) {}

TPrinter::~TPrinter() = default;

const std::vector<String>& TPrinter::Printers() const
{
    d->sync();
    return d->names;
}

Integer TPrinter::PrinterIndex() const
{
    d->sync();
    return d->index;
}

void TPrinter::SetPrinterIndex(Integer index)
{
    d->ensureIdle();
    d->sync();
    if (index == -1)
        index = d->set->defaultIndex;
    if (index < 0 || std::size_t(index) >= d->names.size())
        throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Printer index out of range")));
    if (index != d->index) {
        d->index = index;
        d->dropBlock();
        d->dropDC();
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
    d->ensureIdle();
    d->sync();
    const PrinterEntry* printer = FindPrinter(*d->set, device);
    if (!printer)
        throw EPrinter(
            platform::Message(QT_TRANSLATE_NOOP("qvprev", "Printer \"%1\" is not installed"), {device}));
    d->index = int(printer - d->set->printers.data());
    if (deviceMode != d->block) {
        d->dropBlock();
        d->block = deviceMode; // 0: a fresh default block on next use
    }
    d->dropDC();
}

void TPrinter::Refresh()
{
    d->ensureIdle();
    RefreshPrinters();
    d->sync();
}

HDC TPrinter::Handle() const
{
    return d->handle();
}

TCanvas* TPrinter::Canvas()
{
    d->canvas->SetHandle(d->handle());
    return d->canvas.get();
}

Integer TPrinter::PageWidth() const
{
    return GetDeviceCaps(Handle(), HORZRES);
}

Integer TPrinter::PageHeight() const
{
    return GetDeviceCaps(Handle(), VERTRES);
}

const String& TPrinter::Title() const
{
    return d->title;
}

void TPrinter::SetTitle(const String& title)
{
    d->title = title;
}

void TPrinter::BeginDoc()
{
    d->ensureIdle();
    std::vector<BYTE> bytes = d->record();
    std::shared_ptr<PrinterDriver> driver = d->entry().driver;
    JobSettings settings = driver->Settings(bytes);
    d->job = std::make_unique<PrintJob>(PrinterCaps(driver->Geometry(bytes), settings.color), d->title);
    d->jobDriver = std::move(driver);
    d->jobSettings = std::move(settings);
    d->aborted = false;
    d->pageNumber = 1;
    d->canvas->SetHandle(d->job->Handle());
}

void TPrinter::NewPage()
{
    d->ensurePrinting();
    d->job->NewPage();
    d->canvas->SetHandle(d->job->Handle());
    ++d->pageNumber;
}

void TPrinter::EndDoc()
{
    d->ensurePrinting();
    std::unique_ptr<PrintJob> job = std::move(d->job);
    std::shared_ptr<PrinterDriver> driver = std::move(d->jobDriver);
    d->pageNumber = 0;
    d->canvas->SetHandle(nullptr);
    FinishedJob finished{job->Finish(), d->title, std::move(d->jobSettings)};
    driver->Deliver(finished);
}

void TPrinter::Abort()
{
    if (!d->job)
        return;
    d->canvas->SetHandle(nullptr);
    d->job.reset();
    d->jobDriver.reset();
    d->pageNumber = 0;
    d->aborted = true;
}

bool TPrinter::Printing() const
{
    return d->job != nullptr;
}

bool TPrinter::Aborted() const
{
    return d->aborted;
}

Integer TPrinter::PageNumber() const
{
    return d->pageNumber;
}

TPrinter* Printer()
{
    static TPrinter* printer = new TPrinter;
    return printer;
}
