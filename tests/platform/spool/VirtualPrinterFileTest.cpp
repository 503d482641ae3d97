// SPDX-License-Identifier: MIT
#include "platform/spool/WinSpool.h"
#include "support/Scratch.h"
#include "support/VirtualPrinters.h"

#include <gtest/gtest.h>

namespace {

std::string utf8(const String& s)
{
    return ToUtf8(s);
}

} // namespace

TEST(VirtualPrinterFile, MalformedFileNamesFilePlaceAndReasonAndGivesNoPrinter)
{
    struct Case {
        const char* what;
        const char* json;
        const char* place;
        const char* reason;
    };
    const char* good =
        R"({"name": "Good", "xResolution": 600, "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 7016}]})";
    const Case cases[] = {
        {"syntax", "{\"printers\": [\n  {\"name\": \"A\",}\n]}", "line 2, column", ""},
        {"no list", R"({"printer": []})", "printer", "unknown key"},
        {"paper width",
         R"({"printers": [{"name": "B", "xResolution": 600, "papers": [{"number": 9, "name": "A4", "width": -5, "height": 7016}]}]})",
         "printers[0].papers[0].width", "must be a whole number"},
        {"number beyond 64 bits",
         R"({"printers": [{"name": "B", "xResolution": 600, "papers": [{"number": 48888888888888888888, "name": "A4", "width": 1, "height": 1}]}]})",
         "printers[0].papers[0].number", "must be a whole number from 1 to 65535"},
        {"printable outside",
         R"({"printers": [{"name": "B", "xResolution": 600, "papers": [{"number": 9, "name": "A4", "width": 100, "height": 100, "printable": {"left": 10, "top": 0, "width": 95, "height": 10}}]}]})",
         "printers[0].papers[0].printable.width", "must be a whole number from 1 to 90"},
        {"repeated number",
         R"({"printers": [{"name": "B", "xResolution": 600, "papers": [{"number": 9, "name": "A4", "width": 1, "height": 1}, {"number": 9, "name": "A", "width": 1, "height": 1}]}]})",
         "printers[0].papers[1].number", "repeats paper number 9"},
        {"unknown default bin",
         R"({"printers": [{"name": "B", "xResolution": 600, "papers": [{"number": 9, "name": "A4", "width": 1, "height": 1}], "bins": [{"number": 7, "name": "Auto"}], "defaultBin": 4}]})",
         "printers[0].defaultBin", "names no listed bin"},
        {"bad field",
         R"({"printers": [{"name": "B", "xResolution": 600, "papers": [{"number": 9, "name": "A4", "width": 1, "height": 1}], "fields": ["paperSize", "colour"]}]})",
         "printers[0].fields[1]", "is not a record member"},
        {"duplicate printer",
         R"({"printers": [)"
         "GOOD, GOOD"
         R"(]})",
         "printers[1].name", "repeats the name"},
        {"missing resolution",
         R"({"printers": [{"name": "B", "papers": [{"number": 9, "name": "A4", "width": 1, "height": 1}]}]})",
         "printers[0].xResolution", "is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string json = c.json;
        for (std::size_t at = json.find("GOOD"); at != std::string::npos; at = json.find("GOOD"))
            json.replace(at, 4, good);
        qvtest::ScopedVirtualPrinters printers(json);
        std::string error = utf8(SpoolerConfigurationError());
        EXPECT_NE(error.find(printers.FilePath() + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(EnumPrintersW().empty());
        EXPECT_EQ(GetDefaultPrinterW(), u"");
    }
}

TEST(VirtualPrinterFile, MissingFileIsReported)
{
    setenv("QVPREV_PRINTERS", "/nonexistent/printers.json", 1);
    RefreshPrinters();
    EXPECT_NE(utf8(SpoolerConfigurationError()).find("/nonexistent/printers.json: file: cannot be read"),
              std::string::npos);
    EXPECT_TRUE(EnumPrintersW().empty());
    unsetenv("QVPREV_PRINTERS");
}

TEST(VirtualPrinterFile, OnlyARegularFileIsRead)
{
    for (const std::string& path :
         {qvtest::ScratchFifo("printers.json").string(), std::string("/dev/zero")}) {
        setenv("QVPREV_PRINTERS", path.c_str(), 1);
        RefreshPrinters();
        EXPECT_NE(
            utf8(SpoolerConfigurationError()).find(path + ": file: cannot be read (Not a regular file)"),
            std::string::npos)
            << utf8(SpoolerConfigurationError());
        EXPECT_TRUE(EnumPrintersW().empty());
    }
    unsetenv("QVPREV_PRINTERS");
    RefreshPrinters();
}

TEST(VirtualPrinterFile, DocumentedExampleLoads)
{
    setenv("QVPREV_PRINTERS", QVPREV_SOURCE_DIR "/docs/virtual-printers.example.json", 1);
    RefreshPrinters();
    EXPECT_EQ(SpoolerConfigurationError(), u"");
    std::vector<PRINTER_INFO_4W> all = EnumPrintersW();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].Attributes & PRINTER_ATTRIBUTE_HIDDEN, PRINTER_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetDefaultPrinterW(), u"Office Laser");
    EXPECT_EQ(DeviceCapabilitiesW(u"Dot Matrix", {}, DC_FIELDS),
              LONG(DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_COPIES));
    unsetenv("QVPREV_PRINTERS");
}

// Every paper number there is, then one repeated: the repeat is found at the end of a long list.
TEST(VirtualPrinterFile, LongPaperListsAreCheckedForRepeats)
{
    std::string papers;
    for (int number = 1; number <= 0xFFFF; ++number)
        papers +=
            R"({"number": )" + std::to_string(number) + R"(, "name": "P", "width": 10, "height": 10}, )";
    const std::string head = R"({"printers": [{"name": "Many", "xResolution": 600, "papers": [)";
    {
        qvtest::ScopedVirtualPrinters printers(head + papers.substr(0, papers.size() - 2) + "]}]}");
        EXPECT_EQ(SpoolerConfigurationError(), u"");
        EXPECT_EQ(DeviceCapabilitiesW(u"Many", {}, DC_PAPERS), 0xFFFF);
    }
    qvtest::ScopedVirtualPrinters printers(head + papers +
                                           R"({"number": 7, "name": "P", "width": 10, "height": 10}]}]})");
    EXPECT_NE(
        utf8(SpoolerConfigurationError()).find("printers[0].papers[65535].number: repeats paper number 7"),
        std::string::npos);
}
