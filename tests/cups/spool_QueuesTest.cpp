// SPDX-License-Identifier: MIT
// The spooler over the fixture's scheduler: queues, defaults and capabilities as CUPS reports them.
#include "CupsJobs.h"

#include "platform/spool/Printers.h"
#include "platform/spool/WinSpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const String kLaser = u"qvprev-laser";

std::vector<String> names(const std::vector<PRINTER_INFO_4W>& entries)
{
    std::vector<String> result;
    for (const auto& e : entries)
        result.push_back(e.pPrinterName);
    return result;
}

template <typename T> std::vector<T> list(const String& device, WORD capability)
{
    std::vector<T> values;
    EXPECT_GT(DeviceCapabilitiesW(device, {}, capability, values), 0);
    return values;
}

std::vector<BYTE> defaultRecord(const String& device)
{
    HANDLE h = nullptr;
    EXPECT_EQ(OpenPrinterW(device, &h), TRUE_);
    std::vector<BYTE> record(
        std::size_t(std::max<LONG>(0, DocumentPropertiesW(nullptr, h, device, {}, {}, 0))));
    EXPECT_EQ(DocumentPropertiesW(nullptr, h, device, record, {}, DM_OUT_BUFFER), 1);
    ClosePrinter(h);
    return record;
}

} // namespace

TEST(CupsQueues, EnumeratedWithTheSchedulersDefaultThenThePdfPrinter)
{
    std::vector<PRINTER_INFO_4W> all = EnumPrintersW();
    EXPECT_EQ(names(all),
              (std::vector<String>{u"qvprev-broken", u"qvprev-closed", u"qvprev-laser", u"qvprev-pdf",
                                   u"qvprev-raster", u"qvprev-roll", u"qvprev PDF"}));
    EXPECT_EQ(GetDefaultPrinterW(), kLaser);
    for (const auto& e : all) {
        EXPECT_TRUE(e.Attributes & PRINTER_ATTRIBUTE_LOCAL);
        EXPECT_FALSE(e.Attributes & PRINTER_ATTRIBUTE_HIDDEN);
    }
    EXPECT_TRUE(all[2].Attributes & PRINTER_ATTRIBUTE_DEFAULT);

    TPrinter* printer = Printer();
    EXPECT_EQ(printer->Printers(), names(all));
    EXPECT_EQ(printer->PrinterIndex(), 2);
    String device, driver, port;
    HGLOBAL mode = 0;
    printer->GetPrinter(device, driver, port, mode);
    EXPECT_EQ(device, kLaser);
    EXPECT_EQ(driver, u"qvprev Test Laser");
    EXPECT_EQ(ToUtf8(port).rfind("qvprev-capture:", 0), 0u);
}

TEST(CupsQueues, PapersBinsAndResolutionsComeFromTheScheduler)
{
    std::vector<String> papers = list<String>(kLaser, DC_PAPERNAMES);
    std::vector<WORD> numbers = list<WORD>(kLaser, DC_PAPERS);
    std::vector<POINT> sizes = list<POINT>(kLaser, DC_PAPERSIZE);
    ASSERT_EQ(papers.size(), 8u);
    ASSERT_EQ(numbers.size(), 8u);
    auto numberOf = [&](const String& name) -> int {
        auto it = std::find(papers.begin(), papers.end(), name);
        return it == papers.end() ? -1 : numbers[std::size_t(it - papers.begin())];
    };
    // The PPD's names; the platform's numbers for the standard sizes, 256 up for the others.
    EXPECT_EQ(numberOf(u"A4"), 9);
    EXPECT_EQ(numberOf(u"A5"), 11);
    EXPECT_EQ(numberOf(u"A3"), 8);
    EXPECT_EQ(numberOf(u"JIS B5"), 13);
    EXPECT_EQ(numberOf(u"US Letter"), 1);
    EXPECT_EQ(numberOf(u"US Legal"), 5);
    EXPECT_EQ(numberOf(u"Postcard"), 43);
    EXPECT_EQ(numberOf(u"Business Card"), 256);
    auto a4 = std::find(numbers.begin(), numbers.end(), WORD(9)) - numbers.begin();
    EXPECT_EQ(sizes[std::size_t(a4)], (POINT{2100, 2970}));

    EXPECT_EQ(list<String>(kLaser, DC_BINNAMES), (std::vector<String>{u"Tray 1", u"Manual Feed"}));
    EXPECT_EQ(list<WORD>(kLaser, DC_BINS), (std::vector<WORD>{256, DMBIN_MANUAL}));
    EXPECT_EQ(list<POINT>(kLaser, DC_ENUMRESOLUTIONS), (std::vector<POINT>{{300, 300}, {600, 600}}));
    EXPECT_EQ(DeviceCapabilitiesW(kLaser, {}, DC_DUPLEX), 1);
    EXPECT_EQ(DeviceCapabilitiesW(kLaser, {}, DC_COLORDEVICE), 1);
    EXPECT_EQ(DeviceCapabilitiesW(kLaser, {}, DC_COLLATE), 1);
    EXPECT_EQ(DeviceCapabilitiesW(kLaser, {}, DC_COPIES), 9999);
    EXPECT_EQ(DeviceCapabilitiesW(kLaser, {}, DC_EXTRA), 512);
}

TEST(CupsQueues, DefaultRecordFollowsTheQueuesDefaults)
{
    std::vector<BYTE> record = defaultRecord(kLaser);
    ASSERT_EQ(record.size(), 220u + 512u); // the private part holds the queue's other options
    const auto& r = *reinterpret_cast<const DEVMODEW*>(record.data());
    EXPECT_EQ(r.dmPaperSize, DMPAPER_A4); // media-default
    EXPECT_EQ(r.dmDefaultSource, 256);    // the PPD's default slot, Tray 1
    EXPECT_EQ(r.dmPrintQuality, 600);
    EXPECT_EQ(r.dmYResolution, 600);
    EXPECT_EQ(r.dmColor, DMCOLOR_COLOR);
    EXPECT_EQ(r.dmDuplex, DMDUP_SIMPLEX);
    EXPECT_EQ(r.dmCopies, 1);
    EXPECT_EQ(String(r.dmFormName), u"A4");
}

TEST(CupsQueues, GenericPdfQueueKeepsBorderlessSizesApart)
{
    std::vector<String> papers = list<String>(u"qvprev-pdf", DC_PAPERNAMES);
    std::vector<WORD> numbers = list<WORD>(u"qvprev-pdf", DC_PAPERS);
    auto numberOf = [&](const String& name) -> int {
        auto it = std::find(papers.begin(), papers.end(), name);
        return it == papers.end() ? -1 : numbers[std::size_t(it - papers.begin())];
    };
    EXPECT_EQ(numberOf(u"A4"), 9);
    EXPECT_GE(numberOf(u"A4 (Borderless)"), 256);
    EXPECT_EQ(numberOf(u"Letter"), 1);
    std::vector<WORD> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()); // every number once
    std::vector<BYTE> record = defaultRecord(u"qvprev-pdf");
    ASSERT_GE(record.size(), sizeof(DEVMODEW));
    const auto& r = *reinterpret_cast<const DEVMODEW*>(record.data());
    EXPECT_EQ(r.dmPaperSize, DMPAPER_LETTER);
    EXPECT_FALSE(r.dmFields & DM_DEFAULTSOURCE); // no sources reported
}

TEST(CupsQueues, UsersOwnDefaultsComeFirst)
{
    // lpoptions of a private home: A5 from the manual slot, two-sided, for the laser only.
    std::string home = std::filesystem::temp_directory_path() / ("qvprev-home-" + std::to_string(getpid()));
    std::filesystem::create_directories(home + "/.cups");
    std::ofstream(home + "/.cups/lpoptions")
        << "Dest qvprev-laser media=A5 media-source=manual sides=two-sided-short-edge\n";
    std::string previous = std::getenv("HOME");
    setenv("HOME", home.c_str(), 1);
    RefreshPrinters();
    std::vector<BYTE> record = defaultRecord(kLaser);
    setenv("HOME", previous.c_str(), 1);
    RefreshPrinters();
    std::filesystem::remove_all(home);
    ASSERT_GE(record.size(), sizeof(DEVMODEW));
    const auto& r = *reinterpret_cast<const DEVMODEW*>(record.data());
    EXPECT_EQ(r.dmPaperSize, DMPAPER_A5);
    EXPECT_EQ(r.dmDefaultSource, DMBIN_MANUAL);
    EXPECT_EQ(r.dmDuplex, DMDUP_HORIZONTAL);
}
