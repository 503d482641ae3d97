// SPDX-License-Identifier: MIT
// The settings stream of TqvSetPrinter: its bytes, settings files and the text snapshot.
#include "StreamBuilder.h"
#include "VirtualSpooler.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "printer/qvSetPrinter.h"
#include "support/NoInodesLeft.h"
#include "support/PrinterRecord.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/resource.h>

using qvtest::StreamBuilder;
using qvtest::VirtualSpooler;

using qvtest::PlatformRecordBytes;

namespace {

std::vector<Byte> StreamOf(TComponent* component)
{
    TMemoryStream stream;
    stream.WriteComponent(component);
    return stream.Bytes();
}

void ReadInto(TComponent* component, const std::vector<Byte>& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), Int64(bytes.size()));
    stream.SetPosition(0);
    stream.ReadComponent(component);
}

std::vector<Byte> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const std::vector<Byte>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Settings {
    String printer;
    TPrinterOrientation orientation;
    Integer paper;
    Integer bin;
    Integer copies;
    friend bool operator==(const Settings&, const Settings&) = default;
};

void PrintTo(const Settings& s, std::ostream* os)
{
    *os << ToUtf8(s.printer) << " orientation " << int(s.orientation) << " paper " << s.paper << " bin "
        << s.bin << " copies " << s.copies;
}

Settings SettingsOf(const TqvSetPrinter& sp)
{
    return {sp.PrinterName(), sp.Orientation(), sp.PaperNumber(), sp.BinNumber(), sp.Copies()};
}

class SetPrinterStream : public ::testing::Test {
protected:
    VirtualSpooler spooler_{qvtest::OfficePrinters()};
    std::unique_ptr<TComponent> owner_ = std::make_unique<TComponent>(nullptr);

    TqvSetPrinter* NewSetPrinter() { return new TqvSetPrinter(owner_.get()); }

    // Laser 600 with A5, landscape, the manual bin, 3 copies and long-edge duplex.
    TqvSetPrinter* ConfiguredLaser()
    {
        TqvSetPrinter* sp = NewSetPrinter();
        sp->SetPrinterName(u"Laser 600");
        EXPECT_TRUE(sp->SetPaperName(u"A5"));
        EXPECT_TRUE(sp->SetOrientation(poLandscape));
        EXPECT_TRUE(sp->SetBinName(u"Manual"));
        sp->SetCopies(3);
        sp->SetDuplex(2);
        return sp;
    }
};

TEST(SetPrinterStreamExample, EpsonDefaultInstanceIs706BytesAsLaidOut)
{
    VirtualSpooler spooler(qvtest::EpsonPrinter());
    TComponent owner(nullptr);
    auto* sp = new TqvSetPrinter(&owner);
    sp->SetName(u"Default");
    sp->SetPrinterName(u"EPSON PM-3300C");

    const std::vector<Byte> record = PlatformRecordBytes();
    ASSERT_EQ(record.size(), 578u);
    DEVMODEW dm;
    std::memcpy(&dm, record.data(), sizeof dm);
    EXPECT_EQ(dm.dmSize, 220);
    EXPECT_EQ(dm.dmDriverExtra, 358);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm.dmPaperSize, 9);
    EXPECT_EQ(dm.dmDefaultSource, 7);
    EXPECT_EQ(dm.dmCopies, 1);
    EXPECT_EQ(dm.dmColor, DMCOLOR_COLOR);

    const std::vector<Byte> expected = StreamBuilder()
                                           .Header("Default")
                                           .Short("PrinterName")
                                           .Str("EPSON PM-3300C")
                                           .Short("DevDataSize")
                                           .Int(578)
                                           .Short("ADevData")
                                           .Binary(record)
                                           .DesignValue("EPSON PM-3300C", 0, 9, 7)
                                           .End()
                                           .Data();
    const std::vector<Byte> stream = StreamOf(sp);
    EXPECT_EQ(stream.size(), 706u);
    EXPECT_EQ(stream, expected);

    // Read into a new component, it is in the same state and writes the same bytes.
    TComponent otherOwner(nullptr);
    auto* copy = new TqvSetPrinter(&otherOwner);
    ReadInto(copy, stream);
    EXPECT_EQ(copy->Name(), u"Default");
    EXPECT_EQ(copy->dsPrinterName(), u"EPSON PM-3300C");
    EXPECT_EQ(SettingsOf(*copy), (Settings{u"EPSON PM-3300C", poPortrait, 9, 7, 1}));
    EXPECT_EQ(copy->Color(), DMCOLOR_COLOR);
    EXPECT_EQ(PlatformRecordBytes(), record);
    EXPECT_EQ(StreamOf(copy), stream);
}

TEST(SetPrinterStreamWithoutPrinters, FormDataCarriesTheRawFieldsAndFilesAreRefused)
{
    VirtualSpooler spooler(qvtest::NoPrinters());
    TqvSetPrinter sp(nullptr);
    sp.SetName(u"Default");
    // No PrinterName (it reads empty), an empty stored copy, the raw fields.
    const std::vector<Byte> expected = StreamBuilder()
                                           .Header("Default")
                                           .Short("DevDataSize")
                                           .Int(0)
                                           .Short("ADevData")
                                           .Binary({})
                                           .DesignValue("", 0, 0, 0)
                                           .End()
                                           .Data();
    EXPECT_EQ(StreamOf(&sp), expected);

    const std::string file = spooler.File("settings.dat");
    EXPECT_FALSE(sp.SaveToFile(FromUtf8(file)));
    EXPECT_FALSE(std::filesystem::exists(file));
    WriteFile(file, expected);
    EXPECT_FALSE(sp.LoadFromFile(FromUtf8(file)));
}

TEST_F(SetPrinterStream, SaveThenLoadRestoresTheRecordByteForByte)
{
    TqvSetPrinter* saved = ConfiguredLaser();
    const std::vector<Byte> record = PlatformRecordBytes();
    const String file = FromUtf8(spooler_.File("laser.dat"));
    ASSERT_TRUE(saved->SaveToFile(file));

    // Another component moves the printer object elsewhere.
    TqvSetPrinter* other = NewSetPrinter();
    other->SetPrinterName(u"PDF");
    ASSERT_NE(PlatformRecordBytes(), record);

    TComponent otherOwner(nullptr);
    auto* loaded = new TqvSetPrinter(&otherOwner);
    ASSERT_TRUE(loaded->LoadFromFile(file));
    EXPECT_EQ(PlatformRecordBytes(), record);
    EXPECT_EQ(SettingsOf(*loaded), (Settings{u"Laser 600", poLandscape, 11, 4, 3}));
    EXPECT_EQ(loaded->Duplex(), 2);
    EXPECT_EQ(loaded->dsPrinterName(), u"Laser 600");
    EXPECT_EQ(StreamOf(loaded), StreamOf(saved));
}

TEST_F(SetPrinterStream, LoadingAppliesOnlyOrientationPaperAndBinWhenTheRecordDoesNotFit)
{
    const String file = FromUtf8(spooler_.File("laser.dat"));
    ASSERT_TRUE(ConfiguredLaser()->SaveToFile(file));

    // The same printer with a driver whose record is longer.
    spooler_.Reinstall(qvtest::OfficePrinters(80));
    auto* loaded = NewSetPrinter();
    ASSERT_TRUE(loaded->LoadFromFile(file));
    EXPECT_EQ(SettingsOf(*loaded), (Settings{u"Laser 600", poLandscape, 11, 4, 1}));
    EXPECT_EQ(loaded->Duplex(), 1);
    EXPECT_EQ(PlatformRecordBytes().size(), 300u);

    // A printer that is not installed any more: the default printer takes them.
    spooler_.Reinstall(qvtest::EpsonPrinter());
    auto* elsewhere = NewSetPrinter();
    ASSERT_TRUE(elsewhere->LoadFromFile(file));
    EXPECT_EQ(SettingsOf(*elsewhere), (Settings{u"EPSON PM-3300C", poLandscape, 11, 4, 1}));
    EXPECT_EQ(elsewhere->dsPrinterName(), u"EPSON PM-3300C");
}

// Streams made by hand, read into a fresh component or into one that holds Laser 600 with A5
// and 3 copies.
TEST_F(SetPrinterStream, WhatAStreamAppliesDependsOnPrinterAndStoredCopy)
{
    // A record of Laser 600 that differs from its defaults: A5, landscape, manual bin, 3 copies.
    const std::vector<Byte> laserRecord = [&] {
        TqvSetPrinter* sp = ConfiguredLaser();
        std::vector<Byte> bytes = PlatformRecordBytes();
        sp->Free();
        return bytes;
    }();
    const std::vector<Byte> wrongSize(230, 0);

    struct Case {
        const char* what;
        bool configuredBefore;
        std::vector<Byte> stream;
        Settings expected;
    };
    const Case cases[] = {
        {"printer not installed: cached values on the default printer",
         false,
         StreamBuilder().Header("S").DesignValue("Gone Printer", 1, 11, 4).End().Data(),
         {u"Laser 600", poLandscape, 11, 4, 1}},
        {"an orientation other than 0 or 1 leaves the driver's",
         false,
         StreamBuilder().Header("S").DesignValue("Gone Printer", 5, 11, 4).End().Data(),
         {u"Laser 600", poPortrait, 11, 4, 1}},
        {"DevDataSize disagrees with ADevData: copy dropped, defaults kept",
         false,
         StreamBuilder()
             .Header("S")
             .Short("PrinterName")
             .Str("Laser 600")
             .Short("DevDataSize")
             .Int(int(laserRecord.size()) + 1)
             .Short("ADevData")
             .Binary(laserRecord)
             .DesignValue("Laser 600", 1, 11, 4)
             .End()
             .Data(),
         {u"Laser 600", poPortrait, 9, 7, 1}},
        {"a copy of another size: cached values",
         false,
         StreamBuilder()
             .Header("S")
             .Short("DevDataSize")
             .Int(230)
             .Short("ADevData")
             .Binary(wrongSize)
             .DesignValue("Laser 600", 1, 11, 4)
             .End()
             .Data(),
         {u"Laser 600", poLandscape, 11, 4, 1}},
        {"no DevDataSize and ADevData: the copy held before applies",
         true,
         StreamBuilder()
             .Header("S")
             .Short("PrinterName")
             .Str("Laser 600")
             .DesignValue("Laser 600", 0, 9, 7)
             .End()
             .Data(),
         {u"Laser 600", poLandscape, 11, 4, 3}},
    };
    for (const Case& c : cases) {
        TqvSetPrinter* sp = c.configuredBefore ? ConfiguredLaser() : NewSetPrinter();
        ASSERT_NO_THROW(ReadInto(sp, c.stream)) << c.what;
        EXPECT_EQ(SettingsOf(*sp), c.expected) << c.what;
        EXPECT_EQ(sp->dsPrinterName(), c.expected.printer) << c.what;
        sp->Free();
    }
}

TEST_F(SetPrinterStream, DamagedFilesGiveFalseAndLeaveTheComponentUsable)
{
    const std::vector<Byte> good = StreamOf(ConfiguredLaser());
    std::vector<Byte> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    std::vector<Byte> hugeBinary =
        StreamBuilder().Header("S").Short("ADevData").Bytes({10}).Le32(0x7FFFFFFF).Bytes({1, 2, 3}).Data();
    std::vector<Byte> badSignature = good;
    badSignature[3] = '1';
    const std::vector<Byte> unknownEntry = StreamBuilder().Header("S").Short("Shade").Int(1).End().Data();

    const std::pair<const char*, std::vector<Byte>> cases[] = {
        {"empty file", {}},
        {"wrong signature", badSignature},
        {"truncated", truncated},
        {"binary length beyond the file", hugeBinary},
        {"unknown entry", unknownEntry},
    };
    const String file = FromUtf8(spooler_.File("bad.dat"));
    for (const auto& [what, bytes] : cases) {
        TqvSetPrinter* sp = NewSetPrinter();
        WriteFile(ToUtf8(file), bytes);
        EXPECT_FALSE(sp->LoadFromFile(file)) << what;
        EXPECT_FALSE(sp->ComponentState().Contains(csLoading)) << what;
        EXPECT_FALSE(sp->ComponentState().Contains(csReading)) << what;
        // Still in use afterwards.
        int changes = 0;
        sp->OnPrinterChange = [&](TObject*) { ++changes; };
        sp->SetPrinterName(u"PDF Writer");
        EXPECT_EQ(sp->PaperName(), u"Letter") << what;
        EXPECT_EQ(changes, 1) << what;
        sp->Free();
    }
    EXPECT_FALSE(NewSetPrinter()->LoadFromFile(FromUtf8(spooler_.File("missing.dat"))));
    // A file that exists but is no regular file cannot be opened: the file-open error.
    EXPECT_THROW(NewSetPrinter()->LoadFromFile(FromUtf8(qvtest::ScratchFifo("settings.dat").string())),
                 EFOpenError);
    EXPECT_THROW(NewSetPrinter()->LoadFromFile(u"/dev/zero"), EFOpenError);
}

TEST_F(SetPrinterStream, FailedLoadLeavesTheComponentAsItWas)
{
    // Another printer's settings, cut after the printer's name and in the stored copy.
    TqvSetPrinter* pdf = NewSetPrinter();
    pdf->SetPrinterName(u"PDF Writer");
    pdf->SetName(u"Other");
    const std::vector<Byte> good = StreamOf(pdf);
    pdf->Free();
    const String file = FromUtf8(spooler_.File("cut.dat"));
    for (std::size_t length : {good.size() / 2, good.size() - 40}) {
        SCOPED_TRACE(length);
        WriteFile(ToUtf8(file), std::vector<Byte>(good.begin(), good.begin() + std::ptrdiff_t(length)));
        TqvSetPrinter* sp = ConfiguredLaser();
        sp->SetName(u"Mine");
        const std::vector<Byte> before = StreamOf(sp);
        int changes = 0;
        sp->OnPrinterChange = [&](TObject*) { ++changes; };

        EXPECT_FALSE(sp->LoadFromFile(file));
        EXPECT_EQ(sp->Name(), u"Mine");
        EXPECT_EQ(sp->dsPrinterName(), u"Laser 600");
        EXPECT_EQ(StreamOf(sp), before);
        // Its next change starts from its own settings.
        sp->SetCopies(2);
        EXPECT_EQ(SettingsOf(*sp), (Settings{u"Laser 600", poLandscape, 11, 4, 2}));
        EXPECT_EQ(changes, 0);
        sp->Free();
    }
}

TEST_F(SetPrinterStream, DamagedDesignValueIsSkippedKeepingWhatWasRead)
{
    // The orientation is a string: the printer name before it is taken, the rest of the entry
    // is skipped and the stream goes on after it.
    const std::vector<Byte> stream = StreamBuilder()
                                         .Header("S")
                                         .Short("DesignValue")
                                         .Bytes({1})
                                         .Str("PDF")
                                         .Str("landscape")
                                         .EmptyWide()
                                         .Int(11)
                                         .Int(4)
                                         .Int(0)
                                         .Bytes({0})
                                         .End()
                                         .Data();
    const String file = FromUtf8(spooler_.File("design.dat"));
    WriteFile(ToUtf8(file), stream);
    TqvSetPrinter* sp = NewSetPrinter();
    sp->SetPrinterName(u"PDF Writer");
    ASSERT_TRUE(sp->SetOrientation(poLandscape));
    sp->SetCopies(3);
    ASSERT_TRUE(sp->LoadFromFile(file));
    // The stored copy still belongs to PDF Writer (dsPrinterName kept), so only its
    // orientation and paper carry over to PDF, not its copies.
    EXPECT_EQ(SettingsOf(*sp), (Settings{u"PDF", poLandscape, 9, 0, 1}));
}

TEST_F(SetPrinterStream, SaveReplacesTheFileWholeOrNotAtAll)
{
    const std::string path = spooler_.File("settings.dat");
    const std::vector<Byte> earlier = {'o', 'l', 'd'};
    WriteFile(path, earlier);
    TqvSetPrinter* sp = ConfiguredLaser();

    // Writing fails (a file size limit, as a full disk would): false, the old file whole.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = sp->SaveToFile(FromUtf8(path));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(path), earlier);

    // No inode left for the new file: the same false, not an error, and the old file whole.
    {
        qvtest::NoInodesLeft noInodes;
        EXPECT_FALSE(sp->SaveToFile(FromUtf8(path)));
    }
    EXPECT_EQ(ReadFile(path), earlier);

    ASSERT_TRUE(sp->SaveToFile(FromUtf8(path)));
    EXPECT_EQ(ReadFile(path), StreamOf(sp));
    EXPECT_THROW(sp->SaveToFile(FromUtf8(spooler_.File("no-folder/settings.dat"))), EFCreateError);
}

// A settings file that is no regular file is not replaced: the file-creation error reaches the
// caller and the FIFO and the link loop stay. One that cannot be read raises the file-open
// error.
TEST_F(SetPrinterStream, SpecialFilesAreNeitherReplacedNorRead)
{
    TqvSetPrinter* sp = ConfiguredLaser();
    const std::string fifo = spooler_.File("settings.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = spooler_.File("loop.dat");
    std::filesystem::create_symlink("loop.dat", loop);
    for (const std::string& name : {fifo, loop})
        EXPECT_THROW(sp->SaveToFile(FromUtf8(name)), EFCreateError) << name;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
    // A file this process may not read (root reads every file).
    const std::string locked = spooler_.File("locked.dat");
    ASSERT_TRUE(sp->SaveToFile(FromUtf8(locked)));
    ::chmod(locked.c_str(), 0);
    if (::geteuid() != 0) {
        EXPECT_THROW(sp->LoadFromFile(FromUtf8(locked)), EFOpenError);
    }
    EXPECT_EQ(sp->PaperName(), u"A5");
}

TEST_F(SetPrinterStream, LoadedComponentTakesTheStoredName)
{
    TqvSetPrinter* source = ConfiguredLaser();
    source->SetName(u"Default");
    const String file = FromUtf8(spooler_.File("default.dat"));
    ASSERT_TRUE(source->SaveToFile(file));

    TComponent otherOwner(nullptr);
    auto* mine = new TqvSetPrinter(&otherOwner);
    mine->SetName(u"Mine");
    ASSERT_TRUE(mine->LoadFromFile(file));
    EXPECT_EQ(mine->Name(), u"Default");
}

TEST_F(SetPrinterStream, TextSnapshotReadsBackToTheSameSettings)
{
    TqvSetPrinter* sp = ConfiguredLaser();
    sp->SetName(u"Default");
    const std::vector<Byte> before = StreamOf(sp);
    const String text = ComponentToText(sp);
    EXPECT_EQ(text.rfind(u"object Default: TqvSetPrinter", 0), 0u) << ToUtf8(text);
    EXPECT_NE(text.find(u"PrinterName = 'Laser 600'"), String::npos) << ToUtf8(text);

    // Another printer in between, as a print dialog would choose.
    sp->SetPrinterName(u"PDF");
    TextToComponent(text, sp);
    EXPECT_EQ(SettingsOf(*sp), (Settings{u"Laser 600", poLandscape, 11, 4, 3}));
    EXPECT_EQ(StreamOf(sp), before);
}

} // namespace

namespace {

// A stored copy of the right length whose own size fields are damaged is refused like a copy
// of another length: the printer object keeps a record the driver accepts, carrying the
// stream's cached orientation, paper and bin.
TEST_F(SetPrinterStream, StoredCopyWithDamagedSizeFieldsLeavesAValidRecord)
{
    const std::vector<Byte> good = [&] {
        TqvSetPrinter* sp = ConfiguredLaser();
        std::vector<Byte> bytes = PlatformRecordBytes();
        sp->Free();
        return bytes;
    }();
    const std::pair<const char*, std::pair<WORD, WORD>> damages[] = {
        {"public size beyond the record", {0xFFFF, 64}},
        {"private size beyond the record", {220, 0xFFFF}},
        {"private size too small", {220, 0}},
        {"public size too small", {4, 64}},
    };
    for (const auto& [what, sizes] : damages) {
        SCOPED_TRACE(what);
        std::vector<Byte> damaged = good;
        std::memcpy(damaged.data() + offsetof(DEVMODEW, dmSize), &sizes.first, sizeof(WORD));
        std::memcpy(damaged.data() + offsetof(DEVMODEW, dmDriverExtra), &sizes.second, sizeof(WORD));
        const std::vector<Byte> stream = StreamBuilder()
                                             .Header("S")
                                             .Short("PrinterName")
                                             .Str("Laser 600")
                                             .Short("DevDataSize")
                                             .Int(int(damaged.size()))
                                             .Short("ADevData")
                                             .Binary(damaged)
                                             .DesignValue("Laser 600", 1, 11, 4)
                                             .End()
                                             .Data();
        TqvSetPrinter* sp = NewSetPrinter();
        ASSERT_NO_THROW(ReadInto(sp, stream));
        sp->CallSetting();
        const std::vector<Byte> record = PlatformRecordBytes();
        ASSERT_EQ(record.size(), good.size());
        DEVMODEW dm;
        std::memcpy(&dm, record.data(), sizeof dm);
        EXPECT_EQ(dm.dmSize, sizeof(DEVMODEW));
        EXPECT_EQ(dm.dmDriverExtra, good.size() - sizeof(DEVMODEW));
        EXPECT_EQ(SettingsOf(*sp), (Settings{u"Laser 600", poLandscape, 11, 4, 1}));
        sp->Free();
    }
}

} // namespace
