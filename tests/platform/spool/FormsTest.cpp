// SPDX-License-Identifier: MIT
#include "platform/spool/WinSpool.h"
#include "support/VirtualPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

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
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, u"Office Laser", record, record, DM_IN_BUFFER | DM_OUT_BUFFER),
              1);
    EXPECT_EQ(r.dmPaperSize, 256);
    EXPECT_EQ(String(r.dmFormName), name);
    r.dmPaperSize = 70;
    std::copy_n(u"Card", 5, r.dmFormName);
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, u"Office Laser", record, record, DM_IN_BUFFER | DM_OUT_BUFFER),
              1);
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
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, u"Office Laser", record, record, DM_IN_BUFFER | DM_OUT_BUFFER),
              1);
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

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// "P<program> F<form>", built by appending: GCC 12 at -O3 takes "P" + string for an
// overlapping copy (-Wrestrict).
String FormName(int program, int form)
{
    std::string name = "P";
    name += std::to_string(program);
    name += " F";
    name += std::to_string(form);
    return FromUtf8(name);
}

} // namespace

// Programs of the user that add forms at the same time each keep theirs: every change is a
// locked read, change and atomic replace of the one forms file.
TEST(Forms, ProgramsAddingFormsAtOnceKeepEveryForm)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
    constexpr int kPrograms = 4;
    constexpr int kFormsEach = 20;
    std::vector<pid_t> children;
    for (int p = 0; p < kPrograms; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            HANDLE h = nullptr;
            int failures = OpenPrinterW(u"Office Laser", &h) ? 0 : 100;
            for (int i = 0; i < kFormsEach; ++i)
                failures += AddFormW(h, 1, form(FormName(p, i), 50000 + 1000 * i, 90000)) ? 0 : 1;
            ::_exit(failures);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program failed to add its forms";
    }

    std::vector<String> names;
    std::vector<WORD> numbers;
    DeviceCapabilitiesW(u"Office Laser", {}, DC_PAPERNAMES, names);
    DeviceCapabilitiesW(u"Office Laser", {}, DC_PAPERS, numbers);
    std::set<WORD> formNumbers;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] >= 256)
            formNumbers.insert(numbers[i]);
    EXPECT_EQ(formNumbers.size(), std::size_t(kPrograms * kFormsEach)) << "each form has a number of its own";
    for (int p = 0; p < kPrograms; ++p)
        for (int i = 0; i < kFormsEach; ++i) {
            const String name = FormName(p, i);
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << ToUtf8(name);
        }
}

TEST(Forms, DamagedFormsFileListsNothingAndIsNeverOverwritten)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
    HANDLE h = nullptr;
    ASSERT_EQ(OpenPrinterW(u"Office Laser", &h), TRUE_);
    ASSERT_EQ(AddFormW(h, 1, form(u"Card", 91000, 55000)), TRUE_);
    const std::string path = std::string(std::getenv("XDG_DATA_HOME")) + "/qvprev/forms.json";
    const std::string good = ReadAll(path);
    ASSERT_NE(good.find("\"Card\""), std::string::npos) << good;
    EXPECT_EQ(FormsDatabaseError(), u"");

    const std::pair<const char*, std::string> damages[] = {
        {"not JSON", good.substr(0, good.size() / 2)},
        {"a number out of range", std::regex_replace(good, std::regex("\"number\": 256"), "\"number\": 12")},
        {"a size that is no number",
         std::regex_replace(good, std::regex("\"width\": 91000"), "\"width\": \"wide\"")},
        {"an unknown key", std::regex_replace(good, std::regex("\"name\""), "\"nom\"")},
    };
    for (const auto& [what, text] : damages) {
        SCOPED_TRACE(what);
        ASSERT_NE(text, good);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        EXPECT_FALSE(listed(u"Office Laser", u"Card"));
        EXPECT_NE(FormsDatabaseError().find(FromUtf8(path)), String::npos) << ToUtf8(FormsDatabaseError());
        EXPECT_EQ(AddFormW(h, 1, form(u"Label", 91000, 55000)), FALSE_);
        EXPECT_EQ(DeleteFormW(h, u"Card"), FALSE_);
        EXPECT_EQ(ReadAll(path), text) << "the damaged file is kept as it was";
    }
    // Mended, it lists its form again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << good;
    EXPECT_TRUE(listed(u"Office Laser", u"Card"));
    EXPECT_EQ(FormsDatabaseError(), u"");
    ClosePrinter(h);
}
