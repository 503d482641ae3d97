// SPDX-License-Identifier: MIT
#include "PrinterChoice.h"

#include "platform/rtl/StringList.h"
#include "platform/spool/Printers.h"
#include "printer/qvSetPrinter.h"

#include <cstdio>

namespace viewer {

namespace {

String Upper(String s)
{
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
    return s;
}

// The entry of `list` equal to `wanted` with ASCII case ignored; empty when there is none.
String Find(const std::vector<String>& list, const String& wanted)
{
    for (const String& entry : list)
        if (Upper(entry) == Upper(wanted))
            return entry;
    return {};
}

std::vector<String> Entries(const TStrings& list)
{
    std::vector<String> entries;
    for (Integer i = 0; i < list.Count(); ++i)
        entries.push_back(list[i]);
    return entries;
}

std::string Joined(const std::vector<String>& entries)
{
    std::string text;
    for (const String& entry : entries)
        text += (text.empty() ? "" : ", ") + ToUtf8(entry);
    return text.empty() ? "(none)" : text;
}

bool Unknown(const char* what, const String& name, const std::vector<String>& there, const String& printer)
{
    std::fprintf(stderr, "qvprev-view: %s has no %s '%s'; it has: %s\n", ToUtf8(printer).c_str(), what,
                 ToUtf8(name).c_str(), Joined(there).c_str());
    return false;
}

} // namespace

bool ChoosePrinter(TqvPrev& prev, const String& printer, const Options& o)
{
    const std::vector<String>& printers = Printer()->Printers();
    const String installed = Find(printers, printer);
    if (installed.empty()) {
        std::fprintf(stderr, "qvprev-view: no printer named '%s'; printers: %s\n", ToUtf8(printer).c_str(),
                     Joined(printers).c_str());
        return false;
    }
    TqvSetPrinter* settings = prev.qvSetPrinter();
    settings->SetPrinterName(installed);
    if (o.landscape)
        settings->SetOrientation(poLandscape);
    if (!o.paper.empty()) {
        const std::vector<String> papers = Entries(*settings->PaperList());
        const String paper = Find(papers, FromUtf8(o.paper));
        if (paper.empty() || !settings->SetPaperName(paper))
            return Unknown("paper", FromUtf8(o.paper), papers, installed);
    }
    if (!o.bin.empty()) {
        const std::vector<String> bins = Entries(*settings->BinList());
        const String bin = Find(bins, FromUtf8(o.bin));
        if (bin.empty() || !settings->SetBinName(bin))
            return Unknown("paper source", FromUtf8(o.bin), bins, installed);
    }
    if (o.copies > 1)
        settings->SetCopies(o.copies);
    return true;
}

int ListPrinters()
{
    TPrinter* printer = Printer();
    const std::vector<String> printers = printer->Printers();
    if (printers.empty()) {
        std::printf("no printers\n");
        return kExitOk;
    }
    const Integer defaultIndex = printer->PrinterIndex();
    TqvSetPrinter settings(nullptr);
    for (std::size_t i = 0; i < printers.size(); ++i) {
        settings.SetPrinterName(printers[i]);
        std::printf("%s%s\n", ToUtf8(printers[i]).c_str(), Integer(i) == defaultIndex ? "  (default)" : "");
        std::printf("  papers: %s\n", Joined(Entries(*settings.PaperList())).c_str());
        std::printf("  bins:   %s\n", Joined(Entries(*settings.BinList())).c_str());
    }
    return kExitOk;
}

} // namespace viewer
