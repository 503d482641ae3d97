// SPDX-License-Identifier: MIT
#include "platform/spool/Printers.h"
#include "platform/spool/WinSpool.h"
#include "support/VirtualPrinters.h"

#include <gtest/gtest.h>

namespace {

std::vector<String> names(const std::vector<PRINTER_INFO_4W>& entries)
{
    std::vector<String> result;
    for (const auto& e : entries)
        result.push_back(e.pPrinterName);
    return result;
}

} // namespace

TEST(Enumeration, SpoolerOrderWithHiddenPrinterAndDefault)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kThreePrintersJson);
    std::vector<PRINTER_INFO_4W> all = EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(names(all), (std::vector<String>{u"Draft Printer", u"Hidden Fax", u"Label Writer"}));
    EXPECT_FALSE(all[0].Attributes & PRINTER_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(all[1].Attributes & PRINTER_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(all[1].pServerName, u"faxserver");
    EXPECT_TRUE(all[1].Attributes & PRINTER_ATTRIBUTE_NETWORK);

    // The flags split local printers from connections; the default is the hidden fax.
    EXPECT_EQ(names(EnumPrintersW(PRINTER_ENUM_LOCAL)),
              (std::vector<String>{u"Draft Printer", u"Label Writer"}));
    EXPECT_EQ(names(EnumPrintersW(PRINTER_ENUM_CONNECTIONS)), (std::vector<String>{u"Hidden Fax"}));
    EXPECT_EQ(names(EnumPrintersW(PRINTER_ENUM_DEFAULT)), (std::vector<String>{u"Hidden Fax"}));
    EXPECT_EQ(GetDefaultPrinterW(), u"Hidden Fax");

    // The printer object lists the same entries in the same order and starts on the default.
    EXPECT_EQ(Printer()->Printers(), names(all));
    EXPECT_EQ(Printer()->PrinterIndex(), 1);
}

TEST(Enumeration, FileWithoutPrintersIsAMachineWithoutPrinters)
{
    qvtest::ScopedVirtualPrinters printers(R"({"printers": []})");
    EXPECT_TRUE(EnumPrintersW().empty());
    EXPECT_EQ(GetDefaultPrinterW(), u"");
    EXPECT_EQ(SpoolerConfigurationError(), u"");
    EXPECT_TRUE(Printer()->Printers().empty());
    EXPECT_EQ(Printer()->PrinterIndex(), -1);
    String device, driver, port;
    HGLOBAL mode = 0;
    EXPECT_THROW(Printer()->GetPrinter(device, driver, port, mode), EPrinter);
    HANDLE h = nullptr;
    EXPECT_EQ(OpenPrinterW(u"Office Laser", &h), FALSE_);
    EXPECT_EQ(h, nullptr);
}

TEST(Enumeration, OpenPrinterByNameInAnyAsciiCase)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kThreePrintersJson);
    HANDLE h = nullptr;
    ASSERT_EQ(OpenPrinterW(u"label WRITER", &h), TRUE_);
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(ClosePrinter(h), TRUE_);
    EXPECT_EQ(ClosePrinter(h), FALSE_); // closed handles stay dead
    EXPECT_EQ(OpenPrinterW(u"Label", &h), FALSE_);
}

TEST(PrinterObject, GetAndSetPrinterWithTheRecordHandle)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kThreePrintersJson);
    TPrinter* printer = Printer();
    printer->SetPrinterIndex(0);
    String device, driver, port;
    HGLOBAL mode = 0;
    printer->GetPrinter(device, driver, port, mode);
    EXPECT_EQ(device, u"Draft Printer");
    EXPECT_EQ(driver, u"Draft Driver");
    EXPECT_EQ(port, u"USB001");
    ASSERT_NE(mode, 0u);
    EXPECT_EQ(GlobalSize(mode), sizeof(DEVMODEW));

    // Changed in place and handed back: the same block stays.
    auto* record = static_cast<DEVMODEW*>(GlobalLock(mode));
    record->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(mode);
    printer->SetPrinter(device, driver, port, mode);
    HGLOBAL same = 0;
    printer->GetPrinter(device, driver, port, same);
    EXPECT_EQ(same, mode);
    EXPECT_EQ(static_cast<DEVMODEW*>(GlobalLock(same))->dmOrientation, DMORIENT_LANDSCAPE);
    GlobalUnlock(same);

    // Handle 0: the old block is discarded (its handle dies) and a fresh default one is built.
    printer->SetPrinter(u"label writer", {}, {}, 0);
    EXPECT_EQ(GlobalLock(mode), nullptr);
    EXPECT_EQ(printer->PrinterIndex(), 2);
    HGLOBAL fresh = 0;
    printer->GetPrinter(device, driver, port, fresh);
    EXPECT_EQ(device, u"Label Writer");
    auto* defaults = static_cast<DEVMODEW*>(GlobalLock(fresh));
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(defaults->dmPaperSize, 256);
    GlobalUnlock(fresh);

    // Another block is adopted, and the one it replaces is freed.
    HGLOBAL adopted = GlobalAlloc(GHND, GlobalSize(fresh));
    printer->SetPrinter(u"Label Writer", {}, {}, adopted);
    EXPECT_EQ(GlobalSize(fresh), 0u);
    printer->GetPrinter(device, driver, port, same);
    EXPECT_EQ(same, adopted);

    EXPECT_THROW(printer->SetPrinter(u"No Such Printer", {}, {}, 0), EPrinter);
    EXPECT_THROW(printer->SetPrinterIndex(3), EPrinter);
    printer->SetPrinterIndex(-1);
    EXPECT_EQ(printer->PrinterIndex(), 1);
}

TEST(PrinterObject, FollowsARefreshedListByName)
{
    qvtest::ScopedVirtualPrinters first(qvtest::kThreePrintersJson);
    Printer()->SetPrinterIndex(2);
    ASSERT_EQ(Printer()->Printers()[2], u"Label Writer");
    {
        qvtest::ScopedVirtualPrinters second(qvtest::kOfficeLaserJson);
        EXPECT_EQ(Printer()->Printers(), std::vector<String>{u"Office Laser"});
        EXPECT_EQ(Printer()->PrinterIndex(), 0); // Label Writer is gone: the default
    }
}
