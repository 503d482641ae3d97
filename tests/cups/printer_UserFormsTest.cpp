// SPDX-License-Identifier: MIT
// User paper forms on the fixture's CUPS queues: a queue that takes custom sizes lists the
// form and prints on it; one that takes listed sizes only does not.
#include "CupsJobs.h"

#include "platform/gdi/Gdi.h"
#include "platform/spool/Printers.h"
#include "printer/qvSetPrinter.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

bool Lists(TqvSetPrinter& sp, const String& paper)
{
    return sp.PaperList()->IndexOf(paper) >= 0;
}

class CupsUserForms : public ::testing::Test {
protected:
    std::unique_ptr<TComponent> owner_ = std::make_unique<TComponent>(nullptr);
    TqvSetPrinter* sp_ = new TqvSetPrinter(owner_.get());
};

TEST_F(CupsUserForms, QueueTakingCustomSizesPrintsOnTheForm)
{
    sp_->SetPrinterName(u"qvprev-roll");
    ASSERT_EQ(sp_->PrinterName(), u"qvprev-roll");
    ASSERT_TRUE(sp_->SetUserPaper(u"Delivery slip", 1000, 1500));
    EXPECT_TRUE(Lists(*sp_, u"Delivery slip"));
    EXPECT_EQ(sp_->PaperName(), u"Delivery slip");

    const std::string title = cupstest::UniqueTitle("user form job");
    TPrinter* printer = Printer();
    printer->SetTitle(FromUtf8(title));
    printer->BeginDoc();
    Rectangle(printer->Handle(), 100, 100, 1000, 600);
    printer->EndDoc();

    std::string why;
    const std::optional<cupstest::FinishedJob> job = cupstest::WaitForJob(cupstest::kRollQueue, title, &why);
    ASSERT_TRUE(job) << why;
    EXPECT_EQ(job->attributes.at("media"), "custom_delivery-slip_100x150mm");
    EXPECT_NE(job->filterOptions.find("PageSize=Custom."), std::string::npos) << job->filterOptions;
    // 100 x 150 mm is 283.46 x 425.20 points; the filters round to whole points.
    const QSizeF size = qvtest::PdfPageSize(job->outputPath);
    EXPECT_NEAR(size.width(), 283.46, 1.0) << qvtest::PdfInfo(job->outputPath);
    EXPECT_NEAR(size.height(), 425.20, 1.0) << qvtest::PdfInfo(job->outputPath);

    EXPECT_TRUE(sp_->DeleteUserPaper(u"Delivery slip"));
    EXPECT_FALSE(Lists(*sp_, u"Delivery slip"));
}

TEST_F(CupsUserForms, SizesOutsideTheQueuesRangeAreNotListed)
{
    sp_->SetPrinterName(u"qvprev-roll");
    // 430 mm is wider than the 420 mm the queue takes.
    EXPECT_FALSE(sp_->SetUserPaper(u"Too wide", 4300, 1000));
    EXPECT_FALSE(Lists(*sp_, u"Too wide"));
}

TEST_F(CupsUserForms, QueueWithListedSizesOnlyDoesNotListTheForm)
{
    sp_->SetPrinterName(u"qvprev-laser");
    ASSERT_EQ(sp_->PrinterName(), u"qvprev-laser");
    EXPECT_FALSE(sp_->SetUserPaper(u"Delivery slip", 1000, 1500));
    EXPECT_FALSE(Lists(*sp_, u"Delivery slip"));
    EXPECT_NE(sp_->PaperName(), u"Delivery slip");
}

} // namespace
