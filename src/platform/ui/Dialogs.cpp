// SPDX-License-Identifier: MIT
#include "platform/ui/Dialogs.h"

#include "platform/rtl/TypInfo.h"
#include "platform/spool/DevMode.h"
#include "platform/spool/Printers.h"
#include "platform/spool/WinSpool.h"
#include "platform/ui/PrinterRecords_p.h"
#include "platform/ui/UiRuntime_p.h"

#include <algorithm>
#include <cstring>

QVPREV_REGISTER_CLASS(TCommonDialog)
QVPREV_REGISTER_CLASS(TPrintDialog)
QVPREV_REGISTER_CLASS(TPrinterSetupDialog)

void TCommonDialog::DeclarePublished(TClassBuilder<TCommonDialog>& c)
{
    c.EventProp(u"OnShow", &TCommonDialog::OnShow);
    c.EventProp(u"OnClose", &TCommonDialog::OnClose);
}
void TPrintDialog::DeclarePublished(TClassBuilder<TPrintDialog>& c)
{
    c.BoolProp(u"Collate", &TPrintDialog::Collate, &TPrintDialog::SetCollate).Default(false);
    c.IntProp(u"Copies", &TPrintDialog::Copies, &TPrintDialog::SetCopies).Default(1);
    c.IntProp(u"FromPage", &TPrintDialog::FromPage, &TPrintDialog::SetFromPage).Default(0);
    c.IntProp(u"MinPage", &TPrintDialog::MinPage, &TPrintDialog::SetMinPage).Default(0);
    c.IntProp(u"MaxPage", &TPrintDialog::MaxPage, &TPrintDialog::SetMaxPage).Default(0);
    c.SetProp(u"Options", &TPrintDialog::Options, &TPrintDialog::SetOptions,
              {u"TPrintDialogOption",
               {u"poPrintToFile", u"poPageNums", u"poSelection", u"poWarning", u"poHelp",
                u"poDisablePrintToFile"}})
        .Default(TPrintDialogOptions{});
    c.EnumProp(u"PrintRange", &TPrintDialog::PrintRange, &TPrintDialog::SetPrintRange,
               {u"TPrintRange", {u"prAllPages", u"prSelection", u"prPageNums"}})
        .Default(prAllPages);
    c.BoolProp(u"PrintToFile", &TPrintDialog::PrintToFile, &TPrintDialog::SetPrintToFile).Default(false);
    c.IntProp(u"ToPage", &TPrintDialog::ToPage, &TPrintDialog::SetToPage).Default(0);
}
void TPrinterSetupDialog::DeclarePublished(TClassBuilder<TPrinterSetupDialog>&) {}

namespace {

// The public part of a record, read and written by value (the bytes need no alignment).
DEVMODEW PublicPart(const std::vector<BYTE>& record)
{
    DEVMODEW dm{};
    if (record.size() >= sizeof(DEVMODEW))
        std::memcpy(&dm, record.data(), sizeof dm);
    return dm;
}

void SetPublicPart(std::vector<BYTE>& record, const DEVMODEW& dm)
{
    if (record.size() >= sizeof(DEVMODEW))
        std::memcpy(record.data(), &dm, sizeof dm);
}

// The record the dialog opens with: the printer object's own.
bool OpenWith(Integer& index, std::vector<BYTE>& record)
{
    platform::EnsureUi();
    index = Printer()->PrinterIndex();
    if (index < 0)
        return false;
    record = platform::CurrentRecord();
    return true;
}

// The record of the printer the user ended with: the one the dialog edited, or the new
// printer's defaults when the user chose another printer and left its record alone.
std::vector<BYTE> ChosenRecord(Integer index, Integer opened, const std::vector<BYTE>& openedRecord,
                               const std::vector<BYTE>& record)
{
    const String name = Printer()->Printers().at(std::size_t(index));
    if (record.empty() || (index != opened && record == openedRecord))
        return platform::DefaultRecord(name);
    return record;
}

bool ValidIndex(Integer index)
{
    return index >= 0 && index < Integer(Printer()->Printers().size());
}

} // namespace

bool TPrintDialog::Execute()
{
    TPrintDialogRequest request;
    if (!OpenWith(request.PrinterIndex, request.DeviceMode))
        return false;
    request.Options = FOptions;
    request.MinPage = FMinPage;
    request.MaxPage = FMaxPage;
    request.PrintRange = FPrintRange;
    request.FromPage = FFromPage;
    request.ToPage = FToPage;
    const DEVMODEW dm = PublicPart(request.DeviceMode);
    request.Copies = (dm.dmFields & DM_COPIES) && dm.dmCopies > 0 ? dm.dmCopies : std::max(1, FCopies);
    request.Collate = (dm.dmFields & DM_COLLATE) ? dm.dmCollate == DMCOLLATE_TRUE : FCollate;
    request.PrintToFile = FPrintToFile;
    const Integer opened = request.PrinterIndex;
    const std::vector<BYTE> openedRecord = request.DeviceMode;

    if (OnShow)
        OnShow(this);
    const bool ok = DialogHandler().PrintDialog(request);
    if (OnClose)
        OnClose(this);
    if (!ok || !ValidIndex(request.PrinterIndex))
        return false;

    FPrintRange = request.PrintRange;
    FFromPage = request.FromPage;
    FToPage = request.ToPage;
    if (FOptions.Contains(poPageNums) && FMaxPage >= FMinPage) {
        FFromPage = std::clamp(FFromPage, FMinPage, FMaxPage);
        FToPage = std::clamp(FToPage, FFromPage, FMaxPage);
    }
    FCopies = std::max(1, request.Copies);
    FCollate = request.Collate;
    FPrintToFile =
        request.PrintToFile && FOptions.Contains(poPrintToFile) && !FOptions.Contains(poDisablePrintToFile);

    std::vector<BYTE> record = ChosenRecord(request.PrinterIndex, opened, openedRecord, request.DeviceMode);
    DEVMODEW chosen = PublicPart(record);
    chosen.dmCopies = SHORT(std::min(FCopies, 32767));
    chosen.dmCollate = FCollate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    chosen.dmFields |= DM_COPIES | DM_COLLATE;
    SetPublicPart(record, chosen);
    const String name = Printer()->Printers().at(std::size_t(request.PrinterIndex));
    platform::AdoptPrinter(request.PrinterIndex, platform::ValidatedRecord(name, record));
    return true;
}

bool TPrinterSetupDialog::Execute()
{
    TPrinterSetupRequest request;
    if (!OpenWith(request.PrinterIndex, request.DeviceMode))
        return false;
    const DEVMODEW dm = PublicPart(request.DeviceMode);
    request.Orientation = dm.dmOrientation ? dm.dmOrientation : SHORT(DMORIENT_PORTRAIT);
    request.PaperSize = dm.dmPaperSize;
    request.DefaultSource = dm.dmDefaultSource;
    const Integer opened = request.PrinterIndex;
    const std::vector<BYTE> openedRecord = request.DeviceMode;

    if (OnShow)
        OnShow(this);
    const bool ok = DialogHandler().PrinterSetupDialog(request);
    if (OnClose)
        OnClose(this);
    if (!ok || !ValidIndex(request.PrinterIndex))
        return false;

    std::vector<BYTE> record = ChosenRecord(request.PrinterIndex, opened, openedRecord, request.DeviceMode);
    const String name = Printer()->Printers().at(std::size_t(request.PrinterIndex));
    DEVMODEW chosen = PublicPart(record);
    chosen.dmOrientation = request.Orientation;
    chosen.dmPaperSize = request.PaperSize;
    chosen.dmDefaultSource = request.DefaultSource;
    chosen.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE;
    // The paper is the one chosen by number, not a form name or a size the record named.
    chosen.dmFields &= ~(DM_FORMNAME | DM_PAPERLENGTH | DM_PAPERWIDTH);
    SetPublicPart(record, chosen);
    platform::AdoptPrinter(request.PrinterIndex, platform::ValidatedRecord(name, record));
    return true;
}
