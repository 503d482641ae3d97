// SPDX-License-Identifier: MIT
#include "platform/spool/WinSpool.h"
#include "support/VirtualPrinters.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An open printer of the Office Laser file, closed at the end.
class OfficeLaser : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(OpenPrinterW(u"Office Laser", &printer), TRUE_); }
    void TearDown() override
    {
        ClosePrinter(printer);
        SetDriverSettingsDialog(nullptr);
    }

    std::vector<BYTE> defaults()
    {
        std::vector<BYTE> record(
            std::size_t(DocumentPropertiesW(nullptr, printer, u"Office Laser", {}, {}, 0)));
        EXPECT_EQ(DocumentPropertiesW(nullptr, printer, u"Office Laser", record, {}, DM_OUT_BUFFER), 1);
        return record;
    }

    static DEVMODEW& pub(std::vector<BYTE>& record) { return *reinterpret_cast<DEVMODEW*>(record.data()); }

    qvtest::ScopedVirtualPrinters printers{qvtest::kOfficeLaserJson};
    HANDLE printer = nullptr;
};

template <typename T> T at(const std::vector<BYTE>& bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

} // namespace

TEST_F(OfficeLaser, DefaultRecordLaidOutByteForByte)
{
    // The size query gives the public part (220 bytes) and the 358-byte private part.
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, u"Office Laser", {}, {}, 0), 578);
    std::vector<BYTE> record = defaults();
    ASSERT_EQ(record.size(), 578u);
    std::u16string name(reinterpret_cast<const char16_t*>(record.data()), 12);
    EXPECT_EQ(name, u"Office Laser");
    EXPECT_EQ(at<WORD>(record, 64), DM_SPECVERSION);
    EXPECT_EQ(at<WORD>(record, 68), 220); // dmSize
    EXPECT_EQ(at<WORD>(record, 70), 358); // dmDriverExtra
    DWORD fields = at<DWORD>(record, 72);
    EXPECT_EQ(fields & (DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_COLOR | DM_DUPLEX | DM_COLLATE |
                        DM_COPIES),
              DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_COLOR | DM_DUPLEX | DM_COLLATE |
                  DM_COPIES);
    EXPECT_EQ(at<SHORT>(record, 76), DMORIENT_PORTRAIT);
    EXPECT_EQ(at<SHORT>(record, 78), 9);   // dmPaperSize
    EXPECT_EQ(at<SHORT>(record, 86), 1);   // dmCopies
    EXPECT_EQ(at<SHORT>(record, 88), 7);   // dmDefaultSource
    EXPECT_EQ(at<SHORT>(record, 90), 600); // dmPrintQuality
    EXPECT_EQ(at<SHORT>(record, 92), DMCOLOR_COLOR);
    EXPECT_EQ(at<SHORT>(record, 94), DMDUP_SIMPLEX);
    EXPECT_EQ(at<char16_t>(record, 102), u'A'); // dmFormName "A4"
    EXPECT_EQ(at<char16_t>(record, 104), u'4');
    EXPECT_EQ(at<char16_t>(record, 106), u'\0');
}

TEST_F(OfficeLaser, MergeCorrectsWhatTheDriverDoesNotSupport)
{
    std::vector<BYTE> record = defaults();
    DEVMODEW& r = pub(record);
    r.dmPaperSize = 70;    // not listed
    r.dmDefaultSource = 4; // listed: kept
    r.dmOrientation = DMORIENT_LANDSCAPE;
    r.dmCopies = 500;  // above the 99 the driver can make
    r.dmDuplex = 7;    // no such value
    r.dmMediaType = 3; // a member the driver does not support
    r.dmFields |= DM_MEDIATYPE;
    record[220] = 0x5A; // the private part is the driver's to keep
    ASSERT_EQ(
        DocumentPropertiesW(nullptr, printer, u"Office Laser", record, record, DM_IN_BUFFER | DM_OUT_BUFFER),
        1);
    EXPECT_EQ(r.dmPaperSize, 9);
    EXPECT_EQ(r.dmDefaultSource, 4);
    EXPECT_EQ(r.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(r.dmCopies, 99);
    EXPECT_EQ(r.dmDuplex, DMDUP_SIMPLEX);
    EXPECT_EQ(r.dmMediaType, 0u);
    EXPECT_FALSE(r.dmFields & DM_MEDIATYPE);
    EXPECT_EQ(record[220], 0x5A);

    // A listed paper is taken; a member without its dmFields bit is not.
    r.dmPaperSize = 11;
    r.dmFields &= ~DM_ORIENTATION;
    r.dmOrientation = DMORIENT_PORTRAIT;
    ASSERT_EQ(
        DocumentPropertiesW(nullptr, printer, u"Office Laser", record, record, DM_IN_BUFFER | DM_OUT_BUFFER),
        1);
    EXPECT_EQ(r.dmPaperSize, 11);
    EXPECT_EQ(r.dmOrientation, DMORIENT_PORTRAIT); // the driver's default, not the input
    EXPECT_EQ(std::u16string(r.dmFormName, 2), u"A5");
}

TEST_F(OfficeLaser, InputIsReadOnlyWithinItsBytes)
{
    std::vector<BYTE> good = defaults();
    pub(good).dmPaperSize = 11;
    struct Case {
        const char* what;
        std::size_t keep;     // bytes handed over
        WORD size;            // dmSize claimed
        WORD extra;           // dmDriverExtra claimed
        SHORT expectedPaper;  // 11 when the public part was taken
        BYTE expectedPrivate; // 0x77 when the private part was taken
    };
    const Case cases[] = {
        {"whole record", 578, 220, 358, 11, 0x77},
        {"private part cut short", 400, 220, 358, 11, 0},
        {"private part of another size", 578, 220, 100, 11, 0},
        {"dmSize beyond the bytes", 200, 220, 0, 9, 0},
        {"no header", 60, 220, 358, 9, 0},
        {"older, smaller public part", 156 + 358, 156, 358, 11, 0x77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> input = good;
        pub(input).dmSize = c.size;
        pub(input).dmDriverExtra = c.extra;
        if (c.size < 220) // an older record: its private part follows its shorter public part
            std::memmove(input.data() + c.size, input.data() + 220, 358);
        std::fill(input.begin() + c.size, input.begin() + c.size + 358, BYTE(0x77));
        input.resize(c.keep);
        std::vector<BYTE> out(578, 0xEE);
        ASSERT_EQ(
            DocumentPropertiesW(nullptr, printer, u"Office Laser", out, input, DM_IN_BUFFER | DM_OUT_BUFFER),
            1);
        EXPECT_EQ(pub(out).dmSize, 220);
        EXPECT_EQ(pub(out).dmPaperSize, c.expectedPaper);
        EXPECT_EQ(out[220], c.expectedPrivate);
        EXPECT_EQ(out[577], c.expectedPrivate);
    }
}

TEST_F(OfficeLaser, FailuresReportMinusOne)
{
    std::vector<BYTE> small(577);
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, u"Office Laser", small, {}, DM_OUT_BUFFER), -1);
    HANDLE closed = printer;
    ClosePrinter(closed);
    EXPECT_EQ(DocumentPropertiesW(nullptr, closed, u"Office Laser", {}, {}, 0), -1);
    ASSERT_EQ(OpenPrinterW(u"Office Laser", &printer), TRUE_);
}

TEST_F(OfficeLaser, PromptRunsTheDialogSeam)
{
    std::vector<BYTE> record = defaults();
    // No dialog registered: the prompt is cancelled and the output stays as it was.
    std::vector<BYTE> out(578, 0xEE);
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, u"Office Laser", out, record,
                                  DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER),
              2);
    EXPECT_EQ(out[0], 0xEE);

    int shown = 0;
    void* owner = &shown;
    SetDriverSettingsDialog([&](void* window, const String& name, std::vector<BYTE>& r) {
        ++shown;
        EXPECT_EQ(window, owner);
        EXPECT_EQ(name, u"Office Laser");
        EXPECT_EQ(r.size(), 578u);
        auto& d = *reinterpret_cast<DEVMODEW*>(r.data());
        d.dmPaperSize = 11;
        d.dmDefaultSource = 99; // the driver corrects what the dialog got wrong
        return true;
    });
    ASSERT_EQ(DocumentPropertiesW(owner, printer, u"Office Laser", out, record,
                                  DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER),
              1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pub(out).dmPaperSize, 11);
    EXPECT_EQ(pub(out).dmDefaultSource, 7);

    SetDriverSettingsDialog([](void*, const String&, std::vector<BYTE>&) { return false; });
    EXPECT_EQ(DocumentPropertiesW(owner, printer, u"Office Laser", out, record,
                                  DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER),
              2);
    EXPECT_EQ(pub(out).dmPaperSize, 11); // untouched by the cancelled dialog
}

TEST(DocumentProperties, DriverWithFewFieldsKeepsOthersZero)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kThreePrintersJson);
    HANDLE h = nullptr;
    ASSERT_EQ(OpenPrinterW(u"Label Writer", &h), TRUE_);
    std::vector<BYTE> record(220);
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, u"Label Writer", {}, {}, 0), 220);
    auto& r = *reinterpret_cast<DEVMODEW*>(record.data());
    r.dmSize = 220;
    r.dmFields = DM_PAPERSIZE | DM_COPIES | DM_COLOR;
    r.dmPaperSize = 256;
    r.dmCopies = 5;
    r.dmColor = DMCOLOR_COLOR;
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, u"Label Writer", record, record, DM_IN_BUFFER | DM_OUT_BUFFER),
              1);
    EXPECT_EQ(r.dmFields, DM_ORIENTATION | DM_PAPERSIZE);
    EXPECT_EQ(r.dmPaperSize, 256);
    EXPECT_EQ(r.dmCopies, 0);
    EXPECT_EQ(r.dmColor, 0);
    EXPECT_EQ(r.dmFormName[0], u'\0');
    ClosePrinter(h);
}
