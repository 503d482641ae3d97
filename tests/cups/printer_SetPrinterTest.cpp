// SPDX-License-Identifier: MIT
// TqvSetPrinter on the fixture's CUPS scheduler: queue choice, the driver's lists, settings
// that reach a job's IPP attributes, and settings files.
#include "CupsJobs.h"

#include "platform/gdi/Gdi.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/spool/Printers.h"
#include "platform/spool/WinSpool.h"
#include "printer/qvSetPrinter.h"
#include "support/PrinterRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using qvtest::PlatformRecordBytes;

namespace {

std::vector<String> Items(const TStringList* list)
{
    std::vector<String> items;
    for (Integer i = 0; i < list->Count(); ++i)
        items.push_back((*list)[i]);
    return items;
}

class CupsSetPrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ =
            std::filesystem::temp_directory_path() / ("qvprev-cups-setprinter-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    String File(const char* name) const { return FromUtf8((folder_ / name).string()); }

    // qvprev-laser with A5, landscape, the manual feed, 2 copies and long-edge duplex.
    TqvSetPrinter* ConfiguredLaser()
    {
        auto* sp = new TqvSetPrinter(owner_.get());
        sp->SetPrinterName(u"QVPREV-Laser");
        EXPECT_TRUE(sp->SetPaperName(u"A5"));
        EXPECT_TRUE(sp->SetOrientation(poLandscape));
        EXPECT_TRUE(sp->SetBinName(u"Manual Feed"));
        sp->SetCopies(2);
        sp->SetDuplex(DMDUP_VERTICAL);
        return sp;
    }
    // Another component takes the printer object to the PDF queue.
    void MovePrinterObjectElsewhere()
    {
        auto* other = new TqvSetPrinter(owner_.get());
        other->SetPrinterName(u"qvprev-pdf");
    }

    std::filesystem::path folder_;
    std::unique_ptr<TComponent> owner_ = std::make_unique<TComponent>(nullptr);
};

TEST_F(CupsSetPrinter, QueueChosenInAnotherCaseWithTheDriversLists)
{
    auto* sp = new TqvSetPrinter(owner_.get());
    sp->SetPrinterName(u"QVPREV-LASER");
    EXPECT_EQ(sp->PrinterName(), u"qvprev-laser");
    EXPECT_EQ(Printer()->Printers().at(std::size_t(sp->PrinterNumber())), u"qvprev-laser");

    std::vector<String> papers;
    DeviceCapabilitiesW(u"qvprev-laser", {}, DC_PAPERNAMES, papers);
    EXPECT_EQ(Items(sp->PaperList()), papers);
    EXPECT_EQ(sp->PaperList()->Count(), 8);
    EXPECT_EQ(Items(sp->BinList()), (std::vector<String>{u"Tray 1", u"Manual Feed"}));
    EXPECT_EQ(sp->PaperName(), u"A4");
    EXPECT_EQ(sp->BinName(), u"Tray 1");
    EXPECT_EQ(sp->XResolution(), 600);
    EXPECT_EQ(sp->BottomOffset() - sp->TopOffset(), sp->PageHeight());
}

TEST_F(CupsSetPrinter, SettingsReachTheJobsIppAttributesAfterCallSetting)
{
    TqvSetPrinter* sp = ConfiguredLaser();
    EXPECT_EQ(sp->PaperNumber(), DMPAPER_A5);
    EXPECT_EQ(sp->BinNumber(), DMBIN_MANUAL);
    EXPECT_EQ(sp->Copies(), 2);
    EXPECT_EQ(sp->Duplex(), DMDUP_VERTICAL);
    MovePrinterObjectElsewhere();

    sp->CallSetting();
    TPrinter* printer = Printer();
    const std::string title = cupstest::UniqueTitle("setprinter job");
    printer->SetTitle(FromUtf8(title));
    printer->BeginDoc();
    Rectangle(printer->Handle(), 100, 100, 1000, 600);
    printer->EndDoc();

    std::string why;
    const std::optional<cupstest::FinishedJob> job = cupstest::WaitForJob(cupstest::kLaserQueue, title, &why);
    ASSERT_TRUE(job) << why;
    const auto& a = job->attributes;
    EXPECT_EQ(a.at("media"), "iso_a5_148x210mm");
    EXPECT_EQ(a.at("media-source"), "manual");
    EXPECT_EQ(a.at("orientation-requested"), "landscape");
    EXPECT_EQ(a.at("sides"), "two-sided-long-edge");
    EXPECT_EQ(a.at("copies"), "2");
}

TEST_F(CupsSetPrinter, SettingsFileRestoresTheRecordAndOutlivesItsQueue)
{
    TqvSetPrinter* saved = ConfiguredLaser();
    const std::vector<Byte> record = PlatformRecordBytes();
    ASSERT_TRUE(saved->SaveToFile(File("laser.dat")));
    MovePrinterObjectElsewhere();

    TComponent otherOwner(nullptr);
    auto* loaded = new TqvSetPrinter(&otherOwner);
    ASSERT_TRUE(loaded->LoadFromFile(File("laser.dat")));
    EXPECT_EQ(PlatformRecordBytes(), record);
    EXPECT_EQ(loaded->PrinterName(), u"qvprev-laser");

    // The same settings saved for a queue that is gone: the default queue takes its
    // orientation, paper and bin, and nothing else.
    String text = ComponentToText(saved);
    for (std::size_t at; (at = text.find(u"qvprev-laser")) != String::npos;)
        text.replace(at, 12, u"qvprev-gone!");
    {
        const std::string utf8 = ToUtf8(text);
        TMemoryStream input;
        input.WriteBuffer(utf8.data(), Int64(utf8.size()));
        input.SetPosition(0);
        TMemoryStream binary;
        ObjectTextToBinary(input, binary);
        binary.SaveToFile(File("gone.dat"));
    }

    auto* elsewhere = new TqvSetPrinter(&otherOwner);
    ASSERT_TRUE(elsewhere->LoadFromFile(File("gone.dat")));
    EXPECT_EQ(elsewhere->PrinterName(), u"qvprev-laser");
    EXPECT_EQ(elsewhere->Orientation(), poLandscape);
    EXPECT_EQ(elsewhere->PaperName(), u"A5");
    EXPECT_EQ(elsewhere->BinName(), u"Manual Feed");
    EXPECT_EQ(elsewhere->Copies(), 1);
    EXPECT_EQ(elsewhere->Duplex(), DMDUP_SIMPLEX);
}

} // namespace
