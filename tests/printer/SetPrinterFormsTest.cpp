// SPDX-License-Identifier: MIT
// User paper forms of TqvSetPrinter in the spooler's forms database, on virtual printers.
#include "VirtualSpooler.h"
#include "platform/spool/WinSpool.h"
#include "printer/qvSetPrinter.h"
#include "support/NoInodesLeft.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using qvtest::VirtualSpooler;

namespace {

// "Form Laser" keeps forms: 600 dpi, A4 4960 x 7016 pixels, A5, and Banner (40000, which
// reads back negative). "Plain Laser" keeps none: the same A4 only.
const char* const kFormPrinters = R"({"printers": [
  {"name": "Form Laser", "default": true, "xResolution": 600, "forms": true,
   "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 7016},
              {"number": 11, "name": "A5", "width": 3496, "height": 4960},
              {"number": 40000, "name": "Banner", "width": 4960, "height": 60000}]},
  {"name": "Plain Laser", "xResolution": 600,
   "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 7016}]}
]})";

DEVMODEW PlatformRecord()
{
    String device, driver, port;
    HGLOBAL handle = 0;
    Printer()->GetPrinter(device, driver, port, handle);
    DEVMODEW dm{};
    if (const void* p = GlobalLock(handle)) {
        dm = *static_cast<const DEVMODEW*>(p);
        GlobalUnlock(handle);
    }
    return dm;
}

bool Lists(TqvSetPrinter& sp, const String& paper)
{
    return sp.PaperList()->IndexOf(paper) >= 0;
}

class SetPrinterForms : public ::testing::Test {
protected:
    VirtualSpooler spooler_{kFormPrinters};
    std::unique_ptr<TComponent> owner_ = std::make_unique<TComponent>(nullptr);
    TqvSetPrinter* sp_ = new TqvSetPrinter(owner_.get());

    void SetUp() override { sp_->SetPrinterName(u"Form Laser"); }

    // The name of the user form last set, as PaperName reports it for a negative number.
    String CustomPaperName()
    {
        const Integer paper = sp_->PaperNumber();
        EXPECT_FALSE(sp_->SetPaperNumber(40000));
        const String name = sp_->PaperName();
        sp_->SetPaperNumber(paper);
        return name;
    }
};

TEST_F(SetPrinterForms, FormIsListedSelectedAndMeasuredThenDeleted)
{
    ASSERT_TRUE(sp_->SetUserPaper(u"Slip", 1000, 1500));
    EXPECT_TRUE(Lists(*sp_, u"Slip"));
    EXPECT_EQ(sp_->PaperName(), u"Slip");
    EXPECT_GE(sp_->PaperNumber(), 256);
    const DEVMODEW dm = PlatformRecord();
    EXPECT_EQ(String(dm.dmFormName), u"Slip");
    // The device context reports the form's page: 100 x 150 mm at 600 dpi.
    EXPECT_EQ(sp_->PaperWidth(), 2362);
    EXPECT_EQ(sp_->PaperHeight(), 3543);
    EXPECT_EQ(CustomPaperName(), u"Slip");

    // A second call resizes the form in place, under the same number.
    const Integer number = sp_->PaperNumber();
    ASSERT_TRUE(sp_->SetUserPaper(u"Slip", 1000, 2000));
    EXPECT_EQ(sp_->PaperNumber(), number);
    EXPECT_EQ(sp_->PaperHeight(), 4724);

    // Deleting it: the device mode keeps its number, which no paper has any more.
    EXPECT_TRUE(sp_->DeleteUserPaper(u"Slip"));
    EXPECT_EQ(sp_->PaperNumber(), number);
    // The record is unchanged, but the device context no longer reports the deleted form's
    // page: it reports the page a print job now gets, the driver's default A4.
    EXPECT_EQ(sp_->PaperWidth(), 4960);
    EXPECT_EQ(sp_->PaperHeight(), 7016);
    EXPECT_EQ(sp_->PaperName(), u"");
    EXPECT_FALSE(Lists(*sp_, u"Slip"));
    EXPECT_EQ(CustomPaperName(), u"");
    EXPECT_FALSE(sp_->DeleteUserPaper(u"Slip"));
}

TEST_F(SetPrinterForms, TwoNamesInARowLeaveTheSecond)
{
    ASSERT_TRUE(sp_->SetUserPaper(u"Slip A", 1000, 1500));
    ASSERT_TRUE(sp_->SetUserPaper(u"Slip B", 1200, 1500));
    EXPECT_EQ(CustomPaperName(), u"Slip B");
    EXPECT_EQ(sp_->PaperName(), u"Slip B");
    EXPECT_TRUE(Lists(*sp_, u"Slip A"));
    // A check that fails (a printer without forms keeps A4) forgets the name.
    sp_->SetPrinterName(u"Plain Laser");
    EXPECT_FALSE(sp_->SetUserPaper(u"Slip C", 1000, 1500));
    sp_->SetPrinterName(u"Form Laser");
    EXPECT_EQ(CustomPaperName(), u"");
}

TEST_F(SetPrinterForms, NamesThatFitTheRecordAndNamesThatDoNot)
{
    const String name31 = u"Continuous form 10 x 11in, 2ply";
    ASSERT_EQ(name31.size(), 31u);
    ASSERT_TRUE(sp_->SetUserPaper(name31, 2540, 2794));
    EXPECT_EQ(String(PlatformRecord().dmFormName), name31);
    EXPECT_EQ(sp_->PaperName(), name31);

    // 32 characters do not fit: refused, nothing changed.
    const Integer paper = sp_->PaperNumber();
    const String name32 = name31 + u"!";
    EXPECT_FALSE(sp_->SetUserPaper(name32, 1000, 1000));
    EXPECT_FALSE(Lists(*sp_, name32));
    EXPECT_EQ(sp_->PaperNumber(), paper);
    EXPECT_EQ(CustomPaperName(), name31);
}

TEST_F(SetPrinterForms, BuiltInPapersCannotBeDeleted)
{
    ASSERT_TRUE(sp_->SetUserPaper(u"Slip", 1000, 1500));
    EXPECT_FALSE(sp_->DeleteUserPaper(u"A4"));
    EXPECT_TRUE(Lists(*sp_, u"A4"));
    EXPECT_FALSE(sp_->DeleteUserPaper(u"No such form"));
    // A failed delete keeps the name of the form set.
    EXPECT_EQ(CustomPaperName(), u"Slip");
    // A form cannot take a built-in paper's name either: A4 stays the driver's.
    EXPECT_TRUE(sp_->SetUserPaper(u"A4", 2100, 2970));
    EXPECT_EQ(sp_->PaperNumber(), 9);
}

TEST_F(SetPrinterForms, SizeCheckOnAPrinterWithoutForms)
{
    // The printer keeps A4 (4960 x 7016 pixels at 600 dpi: 2100 x 2971 in 0.1 mm rounded up).
    sp_->SetPrinterName(u"Plain Laser");
    EXPECT_TRUE(sp_->SetUserPaper(u"Slip", 2100, 2970));
    EXPECT_FALSE(Lists(*sp_, u"Slip"));
    EXPECT_EQ(sp_->PaperName(), u"A4");
    EXPECT_FALSE(sp_->SetUserPaper(u"Slip", 2100, 2966));
    ASSERT_TRUE(sp_->SetOrientation(poLandscape));
    EXPECT_TRUE(sp_->SetUserPaper(u"Slip", 2100, 2970));
}

TEST_F(SetPrinterForms, FormGoesToTheComponentsOwnPrinter)
{
    // Another component has Printer() on the printer without forms.
    TqvSetPrinter other(owner_.get());
    other.SetPrinterName(u"Plain Laser");
    ASSERT_TRUE(sp_->SetUserPaper(u"Slip", 1000, 1500));
    EXPECT_EQ(sp_->PrinterName(), u"Form Laser");
    EXPECT_TRUE(Lists(*sp_, u"Slip"));
    EXPECT_FALSE(Lists(other, u"Slip"));
}

// A form the forms file cannot take (its lock file a folder, the disk full) fails the call and
// leaves the paper as it was: not on the form that already holds the first user number.
TEST_F(SetPrinterForms, FailedFormLeavesThePaperAsItWas)
{
    ASSERT_TRUE(sp_->SetUserPaper(u"Slip", 1000, 1500));
    ASSERT_EQ(sp_->PaperNumber(), 256);
    ASSERT_TRUE(sp_->SetPaperNumber(11));
    const std::filesystem::path lock =
        std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "qvprev" / "forms.lock";
    const std::pair<const char*, std::function<std::shared_ptr<void>()>> cases[] = {
        {"lock file a folder",
         [&] {
             std::filesystem::remove(lock);
             std::filesystem::create_directory(lock);
             return std::shared_ptr<void>(nullptr, [&](void*) { std::filesystem::remove(lock); });
         }},
        {"disk full", [] { return std::make_shared<qvtest::NoInodesLeft>(); }},
    };
    for (const auto& [what, arrange] : cases) {
        SCOPED_TRACE(what);
        const std::shared_ptr<void> arranged = arrange();
        EXPECT_FALSE(sp_->SetUserPaper(u"Ticket", 800, 1200));
        EXPECT_EQ(sp_->PaperNumber(), 11);
        EXPECT_EQ(sp_->PaperName(), u"A5");
        EXPECT_EQ(sp_->PaperWidth(), 3496);
        EXPECT_EQ(sp_->PaperHeight(), 4960);
        EXPECT_EQ(PlatformRecord().dmPaperSize, 11);
        EXPECT_FALSE(Lists(*sp_, u"Ticket"));
        EXPECT_NE(FormsDatabaseError(), u"");
        // Resizing the form that exists fails the same way and keeps its size.
        EXPECT_FALSE(sp_->SetUserPaper(u"Slip", 1000, 2000));
        EXPECT_EQ(sp_->PaperNumber(), 11);
        ASSERT_TRUE(sp_->SetPaperName(u"Slip"));
        EXPECT_EQ(sp_->PaperHeight(), 3543);
        ASSERT_TRUE(sp_->SetPaperNumber(11));
    }
}

TEST(SetPrinterFormsWithoutPrinters, RefuseEverything)
{
    VirtualSpooler spooler(qvtest::NoPrinters());
    TqvSetPrinter sp(nullptr);
    EXPECT_FALSE(sp.SetUserPaper(u"Slip", 1000, 1500));
    EXPECT_FALSE(sp.DeleteUserPaper(u"Slip"));
}

// Another program of the user: a child process with a component of its own.
TEST_F(SetPrinterForms, FormsAreSharedWithAnotherProgram)
{
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Waits for the form, checks that it is listed, deletes it.
        char c = 0;
        int status = 1;
        if (::read(toChild[0], &c, 1) == 1) {
            TqvSetPrinter peer(nullptr);
            peer.SetPrinterName(u"Form Laser");
            if (peer.PaperList()->IndexOf(u"Shared slip") >= 0 && peer.SetPaperName(u"Shared slip") &&
                peer.PaperHeight() == 3543 && peer.DeleteUserPaper(u"Shared slip"))
                status = 0;
        }
        const char answer = char(status);
        ssize_t written = ::write(toParent[1], &answer, 1);
        ::_exit(written == 1 ? status : 2);
    }
    ASSERT_TRUE(sp_->SetUserPaper(u"Shared slip", 1000, 1500));
    ASSERT_EQ(::write(toChild[1], "x", 1), 1);
    char answer = 1;
    ASSERT_EQ(::read(toParent[0], &answer, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(answer, 0) << "the other program did not list and delete the form";
    // Deleted there, gone here.
    EXPECT_FALSE(Lists(*sp_, u"Shared slip"));
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        ::close(fd);
}

} // namespace
