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
    std::shared_ptr<const PrinterSet> set_;
    std::vector<String> names_;
    int index_ = -1;
    HGLOBAL block_ = 0;

    HDC infoDC_ = nullptr;
    std::vector<BYTE> infoRecord_;                 // the record infoDC_'s caps were taken from
    std::shared_ptr<const StoredForms> infoForms_; // and the user's forms at that time
    std::unique_ptr<TCanvas> canvas_ = std::make_unique<TCanvas>();

    String title_;
    std::unique_ptr<PrintJob> job_;
    std::shared_ptr<PrinterDriver> jobDriver_;
    JobSettings jobSettings_;
    bool aborted_ = false;
    int pageNumber_ = 0;

    ~State()
    {
        canvas_->SetHandle(nullptr);
        job_.reset();
        DropDC();
        DropBlock();
    }

    // Follows the spooler's list when it was read afresh, keeping the printer by name.
    void Sync()
    {
        std::shared_ptr<const PrinterSet> current = CurrentPrinters();
        if (current == set_ || job_)
            return;
        String chosen = index_ >= 0 ? names_[std::size_t(index_)] : String();
        set_ = std::move(current);
        names_.clear();
        for (const PrinterEntry& entry : set_->printers)
            names_.push_back(entry.info.pPrinterName);
        int found = -1;
        for (std::size_t i = 0; i < names_.size() && !chosen.empty(); ++i)
            if (names_[i] == chosen)
                found = int(i);
        DropDC();
        if (found < 0) {
            index_ = set_->defaultIndex;
            DropBlock();
        } else {
            index_ = found;
        }
    }

    const PrinterEntry& Entry()
    {
        Sync();
        if (index_ < 0)
            throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "No printer is installed")));
        return set_->printers[std::size_t(index_)];
    }

    void EnsureIdle() const
    {
        if (job_)
            throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Printing in progress")));
    }

    void EnsurePrinting() const
    {
        if (!job_)
            throw EPrinter(
                platform::Message(QT_TRANSLATE_NOOP("qvprev", "Printer is not currently printing")));
    }

    void DropBlock()
    {
        if (block_)
            GlobalFree(block_);
        block_ = 0;
    }

    // The device context is rebuilt on its next use.
    void DropDC()
    {
        if (canvas_->HandleAllocated() && canvas_->Handle() == infoDC_)
            canvas_->SetHandle(nullptr);
        DeleteDC(infoDC_);
        infoDC_ = nullptr;
        infoRecord_.clear();
        infoForms_.reset();
    }

    // The block, built from the printer's defaults when there is none (or a caller freed it).
    HGLOBAL EnsureBlock()
    {
        const PrinterEntry& printer = Entry();
        if (block_ && GlobalSize(block_) > 0)
            return block_;
        std::vector<BYTE> record = printer.driver->DefaultRecord();
        if (record.empty())
            throw EPrinter(printer.driver->LoadError());
        block_ = GlobalAlloc(GHND, record.size());
        void* memory = GlobalLock(block_);
        if (!memory)
            throw EOutOfResources(
                platform::Message(QT_TRANSLATE_NOOP("qvprev", "No memory for the printer's device mode")));
        std::memcpy(memory, record.data(), record.size());
        GlobalUnlock(block_);
        return block_;
    }

    // The record as the block holds it now.
    std::vector<BYTE> Record()
    {
        HGLOBAL h = EnsureBlock();
        const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(h));
        std::vector<BYTE> copy(bytes, bytes + GlobalSize(h));
        GlobalUnlock(h);
        return copy;
    }

    platform::DeviceCaps CapsFor(const std::vector<BYTE>& bytes)
    {
        PrinterDriver& driver = *Entry().driver;
        return PrinterCaps(driver.Geometry(bytes), driver.Settings(bytes).color);
    }

    HDC Handle()
    {
        if (job_)
            return job_->Handle();
        std::vector<BYTE> bytes = Record();
        // A form added or deleted (here or by another program) changes the page the same
        // record gives: a record selecting a deleted form gets the driver's default paper.
        std::shared_ptr<const StoredForms> forms = CurrentForms();
        if (!infoDC_) {
            infoDC_ = CreatePrinterInformationDC(CapsFor(bytes));
            infoRecord_ = std::move(bytes);
            infoForms_ = std::move(forms);
        } else if (bytes != infoRecord_ || forms != infoForms_) {
            // The block was changed in place: the same context follows the record.
            infoDC_->caps = CapsFor(bytes);
            infoRecord_ = std::move(bytes);
            infoForms_ = std::move(forms);
        }
        return infoDC_;
    }
};

TPrinter::TPrinter() : FState(std::make_unique<State>()) {}

TPrinter::~TPrinter() = default;

const std::vector<String>& TPrinter::Printers() const
{
    FState->Sync();
    return FState->names_;
}

Integer TPrinter::PrinterIndex() const
{
    FState->Sync();
    return FState->index_;
}

void TPrinter::SetPrinterIndex(Integer index)
{
    FState->EnsureIdle();
    FState->Sync();
    if (index == -1)
        index = FState->set_->defaultIndex;
    if (index < 0 || std::size_t(index) >= FState->names_.size())
        throw EPrinter(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Printer index out of range")));
    if (index != FState->index_) {
        FState->index_ = index;
        FState->DropBlock();
        FState->DropDC();
    }
}

void TPrinter::GetPrinter(String& device, String& driver, String& port, HGLOBAL& deviceMode)
{
    const PrinterEntry& printer = FState->Entry();
    deviceMode = FState->EnsureBlock();
    device = printer.info.pPrinterName;
    driver = printer.driverName;
    port = printer.port;
}

void TPrinter::SetPrinter(const String& device, const String&, const String&, HGLOBAL deviceMode)
{
    FState->EnsureIdle();
    FState->Sync();
    const PrinterEntry* printer = FindPrinter(*FState->set_, device);
    if (!printer)
        throw EPrinter(
            platform::Message(QT_TRANSLATE_NOOP("qvprev", "Printer \"%1\" is not installed"), {device}));
    FState->index_ = int(printer - FState->set_->printers.data());
    if (deviceMode != FState->block_) {
        FState->DropBlock();
        FState->block_ = deviceMode; // 0: a fresh default block on next use
    }
    FState->DropDC();
}

void TPrinter::Refresh()
{
    FState->EnsureIdle();
    RefreshPrinters();
    FState->Sync();
}

HDC TPrinter::Handle() const
{
    return FState->Handle();
}

TCanvas* TPrinter::Canvas() const
{
    FState->canvas_->SetHandle(FState->Handle());
    return FState->canvas_.get();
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
    return FState->title_;
}

void TPrinter::SetTitle(const String& title)
{
    FState->title_ = title;
}

void TPrinter::BeginDoc()
{
    FState->EnsureIdle();
    std::vector<BYTE> bytes = FState->Record();
    std::shared_ptr<PrinterDriver> driver = FState->Entry().driver;
    JobSettings settings = driver->Settings(bytes);
    FState->job_ =
        std::make_unique<PrintJob>(PrinterCaps(driver->Geometry(bytes), settings.color), FState->title_);
    FState->jobDriver_ = std::move(driver);
    FState->jobSettings_ = std::move(settings);
    FState->aborted_ = false;
    FState->pageNumber_ = 1;
    FState->canvas_->SetHandle(FState->job_->Handle());
}

void TPrinter::NewPage()
{
    FState->EnsurePrinting();
    FState->job_->NewPage();
    FState->canvas_->SetHandle(FState->job_->Handle());
    ++FState->pageNumber_;
}

void TPrinter::EndDoc()
{
    FState->EnsurePrinting();
    std::unique_ptr<PrintJob> job = std::move(FState->job_);
    std::shared_ptr<PrinterDriver> driver = std::move(FState->jobDriver_);
    FState->pageNumber_ = 0;
    FState->canvas_->SetHandle(nullptr);
    FinishedJob finished{job->Finish(), FState->title_, std::move(FState->jobSettings_)};
    driver->Deliver(finished);
}

void TPrinter::Abort()
{
    if (!FState->job_)
        return;
    FState->canvas_->SetHandle(nullptr);
    FState->job_.reset();
    FState->jobDriver_.reset();
    FState->pageNumber_ = 0;
    FState->aborted_ = true;
}

bool TPrinter::Printing() const
{
    return FState->job_ != nullptr;
}

bool TPrinter::Aborted() const
{
    return FState->aborted_;
}

Integer TPrinter::PageNumber() const
{
    return FState->pageNumber_;
}

TPrinter* Printer()
{
    static TPrinter* printer = new TPrinter;
    return printer;
}
