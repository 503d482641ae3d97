// SPDX-License-Identifier: MIT
#include "platform/spool/FormsFile_p.h"
#include "platform/spool/WinSpool.h"
#include "support/NoInodesLeft.h"
#include "support/VirtualPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <poll.h>
#include <regex>
#include <set>
#include <sys/file.h>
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

namespace {

std::string FormsPath()
{
    return std::string(std::getenv("XDG_DATA_HOME")) + "/qvprev/forms.json";
}

// `stem` and a number, built by appending (see FormName).
String Numbered(const char* stem, std::size_t n)
{
    std::string name = stem;
    name += std::to_string(n);
    return FromUtf8(name);
}

// Forms "F0", "F1"... for "Office Laser", numbered from 300, written straight into the file.
void WriteForms(std::size_t count)
{
    platform::spool::StoredForms forms;
    for (std::size_t i = 0; i < count; ++i)
        forms.push_back(
            {u"Office Laser", Numbered("F", i), WORD(300 + i), SIZE{91000, 55000}, RECT{0, 0, 91000, 55000}});
    std::filesystem::create_directories(std::filesystem::path(FormsPath()).parent_path());
    std::ofstream(FormsPath(), std::ios::binary | std::ios::trunc) << platform::spool::FormsText(forms);
}

std::size_t FormsListed(const String& printer)
{
    std::vector<WORD> numbers;
    DeviceCapabilitiesW(printer, {}, DC_PAPERS, numbers);
    return std::size_t(std::count_if(numbers.begin(), numbers.end(), [](WORD n) { return n >= 256; }));
}

} // namespace

// A change that the reader would refuse is not written: the file stays readable, with every
// form it had, and the refusal says why.
TEST(Forms, ChangesBeyondTheReadersLimitsAreRefused)
{
    using platform::spool::kMaxForms;
    using platform::spool::kMaxFormsFileBytes;
    qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
    HANDLE h = nullptr;
    ASSERT_EQ(OpenPrinterW(u"Office Laser", &h), TRUE_);

    // As many forms as the reader takes: one more is refused.
    WriteForms(kMaxForms);
    ASSERT_EQ(FormsListed(u"Office Laser"), kMaxForms);
    const std::string full = ReadAll(FormsPath());
    EXPECT_EQ(AddFormW(h, 1, form(u"One too many", 91000, 55000)), FALSE_);
    EXPECT_EQ(ReadAll(FormsPath()), full);
    EXPECT_EQ(FormsListed(u"Office Laser"), kMaxForms);
    EXPECT_NE(ToUtf8(FormsDatabaseError()).find("more than 10000 forms"), std::string::npos)
        << ToUtf8(FormsDatabaseError());
    // Deleting one makes room again, and the message goes.
    ASSERT_EQ(DeleteFormW(h, u"F0"), TRUE_);
    EXPECT_EQ(FormsDatabaseError(), u"");
    EXPECT_EQ(AddFormW(h, 1, form(u"One too many", 91000, 55000)), TRUE_);

    // Forms with long names, up to a few of them below the size limit: the adds that would
    // pass it are refused and the file keeps every form.
    // The forms of a printer with a long name (elsewhere); names of one length give every
    // form the same number of bytes.
    const String elsewhere =
        u"A printer of another office, with a name as long as a sentence, or longer: two "
        u"sentences, even, for the forms file holds its name with each of its forms";
    auto longForm = [&](std::size_t i) {
        std::string name = "A rather long form name, ";
        name += std::to_string(10000 + i);
        return platform::spool::StoredForm{elsewhere, FromUtf8(name), WORD(1000 + i), SIZE{9100000, 5500000},
                                           RECT{0, 0, 9100000, 5500000}};
    };
    const std::size_t one = platform::spool::FormsText({longForm(0)}).size();
    const std::size_t each = platform::spool::FormsText({longForm(0), longForm(1)}).size() - one;
    platform::spool::StoredForms forms;
    for (std::size_t i = 0; one + i * each + 1000 < kMaxFormsFileBytes; ++i)
        forms.push_back(longForm(i));
    ASSERT_LT(forms.size() + 5, kMaxForms);
    ASSERT_LT(platform::spool::FormsText(forms).size(), kMaxFormsFileBytes);
    std::ofstream(FormsPath(), std::ios::binary | std::ios::trunc) << platform::spool::FormsText(forms);
    int refused = 0;
    for (int i = 0; i < 5; ++i)
        refused +=
            AddFormW(h, 1, form(Numbered("A long name, added ", std::size_t(i)), 9100000, 5500000)) ? 0 : 1;
    EXPECT_GT(refused, 0);
    const std::string kept = ReadAll(FormsPath());
    EXPECT_LE(kept.size(), kMaxFormsFileBytes);
    std::string error;
    EXPECT_EQ(platform::spool::ReadFormsText(kept, error).size(), forms.size() + std::size_t(5 - refused));
    EXPECT_EQ(error, "");
    EXPECT_EQ(FormsListed(u"Office Laser"), std::size_t(5 - refused));
    EXPECT_NE(ToUtf8(FormsDatabaseError()).find("larger than 4 MiB"), std::string::npos)
        << ToUtf8(FormsDatabaseError());
    ClosePrinter(h);
}

namespace {

// Another program that holds the forms lock until it is told to let go (or 30 seconds pass).
class LockHolder {
public:
    LockHolder()
    {
        int ready[2];
        if (::pipe(release_) != 0 || ::pipe(ready) != 0)
            return;
        const std::string lock = std::filesystem::path(FormsPath()).parent_path() / "forms.lock";
        std::filesystem::create_directories(std::filesystem::path(lock).parent_path());
        child_ = ::fork();
        if (child_ == 0) {
            const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
            const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
            ssize_t told = ::write(ready[1], locked ? "y" : "n", 1);
            pollfd wait{release_[0], POLLIN, 0};
            ::poll(&wait, 1, 30000);
            ::_exit(told == 1 ? 0 : 1);
        }
        char answer = 0;
        locked_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder()
    {
        if (child_ > 0) {
            ssize_t told = ::write(release_[1], "x", 1);
            (void)told;
            ::waitpid(child_, nullptr, 0);
        }
        ::close(release_[0]);
        ::close(release_[1]);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Locked() const { return locked_; }

private:
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool locked_ = false;
};

} // namespace

// A change that cannot be made (the lock held by a hung program, the lock file a folder or a
// link, the disk full) fails after a bounded wait, changes nothing and says why, also after
// the file was read again.
TEST(Forms, FailedChangesSayWhy)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
    HANDLE h = nullptr;
    ASSERT_EQ(OpenPrinterW(u"Office Laser", &h), TRUE_);
    ASSERT_EQ(AddFormW(h, 1, form(u"Card", 91000, 55000)), TRUE_);
    const std::string lock = std::filesystem::path(FormsPath()).parent_path() / "forms.lock";
    const std::string before = ReadAll(FormsPath());

    struct Case {
        const char* what;
        std::function<std::shared_ptr<void>()> arrange;
        const char* reason;
    };
    const Case cases[] = {
        {"held by a hung program",
         [] {
             auto holder = std::make_shared<LockHolder>();
             EXPECT_TRUE(holder->Locked());
             return holder;
         },
         "held its lock"},
        {"a folder",
         [&] {
             std::filesystem::remove(lock);
             std::filesystem::create_directory(lock);
             return std::shared_ptr<void>(nullptr, [&](void*) { std::filesystem::remove(lock); });
         },
         "lock file"},
        {"a link",
         [&] {
             std::filesystem::remove(lock);
             std::filesystem::create_symlink(FormsPath() + ".elsewhere", lock);
             return std::shared_ptr<void>(nullptr, [&](void*) { std::filesystem::remove(lock); });
         },
         "lock file"},
        {"a full disk", [] { return std::make_shared<qvtest::NoInodesLeft>(); }, "No space left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const std::shared_ptr<void> arranged = c.arrange();
            EXPECT_EQ(AddFormW(h, 1, form(u"Label", 91000, 55000)), FALSE_);
            EXPECT_EQ(SetFormW(h, u"Card", 1, form(u"Card", 100000, 60000)), FALSE_);
            EXPECT_TRUE(listed(u"Office Laser", u"Card")); // the file read again
            const std::string error = ToUtf8(FormsDatabaseError());
            EXPECT_NE(error.find("cannot be changed"), std::string::npos) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
        EXPECT_EQ(ReadAll(FormsPath()), before);
        EXPECT_FALSE(std::filesystem::exists(FormsPath() + ".elsewhere"));
    }
    // Once the lock can be taken again, changes go through and the message goes.
    EXPECT_EQ(AddFormW(h, 1, form(u"Label", 91000, 55000)), TRUE_);
    EXPECT_EQ(FormsDatabaseError(), u"");
    ClosePrinter(h);
}
