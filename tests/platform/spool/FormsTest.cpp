#include "platform/spool/WinSpool.h"
#include "support/VirtualPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

FORM_INFO_1W form(const String& name, LONG widthMicrons, LONG heightMicrons)
{
    FORM_INFO_1W f;
    f.pName = name;
    f.Size = SIZE{widthMicrons, heightMicrons};
    f.ImageableArea = RECT{0, 0, widthMicrons, heightMicrons};
    return f;
}

struct Listed {
    WORD number = 0;
    POINT size{};
};

std::optional<Listed> listed(const String& printer, const String& name)
{
    std::vector<String> names;
    std::vector<WORD> numbers;
    std::vector<POINT> sizes;
    DeviceCapabilitiesW(printer, {}, DC_PAPERNAMES, names);
    DeviceCapabilitiesW(printer, {}, DC_PAPERS, numbers);
    DeviceCapabilitiesW(printer, {}, DC_PAPERSIZE, sizes);
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end())
        return std::nullopt;
    std::size_t i = std::size_t(it - names.begin());
    return Listed{numbers[i], sizes[i]};
}

} // namespace

TEST(Forms, AddedFormIsListedSelectedAndDeleted)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
    HANDLE h = nullptr;
    ASSERT_EQ(OpenPrinterW(u"Office Laser", &h, nullptr), TRUE_);
    EXPECT_EQ(PrinterKeepsForms(h), TRUE_);

    const String name = u"Delivery slip 31 characters ok.";
    ASSERT_EQ(name.size(), 31u);
    ASSERT_EQ(AddFormW(h, 1, form(name, 200000, 100000)), TRUE_);
    std::optional<Listed> slip = listed(u"Office Laser", name);
    ASSERT_TRUE(slip);
    EXPECT_EQ(slip->number, 256);
    EXPECT_EQ(slip->size, (POINT{2000, 1000}));
    // A second form takes the next number; a name already listed is refused.
    ASSERT_EQ(AddFormW(h, 1, form(u"Card", 91000, 55000)), TRUE_);
    EXPECT_EQ(listed(u"Office Laser", u"Card")->number, 257);
    EXPECT_EQ(AddFormW(h, 1, form(u"Card", 91000, 55000)), FALSE_);
    EXPECT_EQ(AddFormW(h, 1, form(u"A4", 91000, 55000)), FALSE_);

    // The driver takes the form by number, and by name through dmFormName.
    std::vector<BYTE> record(std::size_t(DocumentPropertiesW(nullptr, h, u"Office Laser", {}, {}, 0)));
    auto& r = *reinterpret_cast<DEVMODEW*>(record.data());
    DocumentPropertiesW(nullptr, h, u"Office Laser", record, {}, DM_OUT_BUFFER);
    r.dmPaperSize = 256;
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, u"Office Laser", record, record, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
    EXPECT_EQ(r.dmPaperSize, 256);
    EXPECT_EQ(String(r.dmFormName), name);
    r.dmPaperSize = 70;
    std::copy_n(u"Card", 5, r.dmFormName);
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, u"Office Laser", record, record, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
    EXPECT_EQ(r.dmPaperSize, 257);

    // SetFormW changes the size under the same number.
    ASSERT_EQ(SetFormW(h, u"Card", 1, form(u"Card", 100000, 60000)), TRUE_);
    EXPECT_EQ(listed(u"Office Laser", u"Card")->size, (POINT{1000, 600}));
    EXPECT_EQ(listed(u"Office Laser", u"Card")->number, 257);
    EXPECT_EQ(SetFormW(h, u"A4", 1, form(u"A4", 100000, 60000)), FALSE_); // the driver's own paper

    EXPECT_EQ(DeleteFormW(h, u"Card"), TRUE_);
    EXPECT_FALSE(listed(u"Office Laser", u"Card"));
    EXPECT_EQ(DeleteFormW(h, u"Card"), FALSE_);
    EXPECT_EQ(DeleteFormW(h, u"A4"), FALSE_);
    // A record still naming the deleted form falls back to the default paper.
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, u"Office Laser", record, record, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
    EXPECT_EQ(r.dmPaperSize, 9);
    ClosePrinter(h);
}

TEST(Forms, UnsoundFormsAndPrintersWithoutForms)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kThreePrintersJson);
    HANDLE h = nullptr;
    ASSERT_EQ(OpenPrinterW(u"Label Writer", &h), TRUE_);
    EXPECT_EQ(PrinterKeepsForms(h), FALSE_);
    EXPECT_EQ(AddFormW(h, 1, form(u"Card", 91000, 55000)), FALSE_);
    ClosePrinter(h);

    qvtest::ScopedVirtualPrinters laser(qvtest::kOfficeLaserJson);
    ASSERT_EQ(OpenPrinterW(u"Office Laser", &h), TRUE_);
    FORM_INFO_1W outside = form(u"Outside", 91000, 55000);
    outside.ImageableArea.Right = 92000;
    EXPECT_EQ(AddFormW(h, 1, outside), FALSE_);
    EXPECT_EQ(AddFormW(h, 1, form(u"Empty", 0, 55000)), FALSE_);
    EXPECT_EQ(AddFormW(h, 1, form(u"A name of thirty-two characters!", 91000, 55000)), FALSE_);
    EXPECT_EQ(AddFormW(h, 1, form(u"", 91000, 55000)), FALSE_);
    EXPECT_EQ(AddFormW(h, 2, form(u"Level two", 91000, 55000)), FALSE_);
    ClosePrinter(h);
}
