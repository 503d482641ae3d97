// SPDX-License-Identifier: MIT
// qvprev-view --print on the fixture's queues: the paper, bin, orientation and copies given on
// its command line reach the job's IPP attributes and the queue's filters; an unknown bin or a
// queue that refuses the job fails with a message and exit code 1.
#include "CupsJobs.h"

#include "support/PdfTools.h"
#include "support/Scratch.h"
#include "support/ViewerFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string kViewer = QVPREV_VIEWER;

// The fixture EMF under a unique name: the job's title is the file's name.
fs::path Fixture(const std::string& stem)
{
    const fs::path file = qvtest::ScratchFolder() / (cupstest::UniqueTitle(stem) + ".emf");
    qvtest::WriteEmfFixture(file);
    return file;
}

TEST(CupsViewer, PaperBinOrientationAndCopiesReachTheJob)
{
    const fs::path first = Fixture("viewer print"), second = Fixture("viewer second");
    const auto run =
        qvtest::RunProgram(kViewer, {"--print", "QVPREV-LASER", "--paper", "a5", "--bin", "manual feed",
                                     "--landscape", "--copies", "2", first.string(), second.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("page 2 of 2"), std::string::npos) << run.err;

    std::string why;
    const std::string title = first.filename().string() + " (+1)";
    const std::optional<cupstest::FinishedJob> job = cupstest::WaitForJob(cupstest::kLaserQueue, title, &why);
    ASSERT_TRUE(job) << why;
    const auto& a = job->attributes;
    EXPECT_EQ(a.at("media"), "iso_a5_148x210mm");
    EXPECT_EQ(a.at("media-source"), "manual");
    EXPECT_EQ(a.at("orientation-requested"), "landscape");
    EXPECT_EQ(a.at("copies"), "2");
    EXPECT_NE(job->filterOptions.find("PageSize=A5"), std::string::npos) << job->filterOptions;
    EXPECT_NE(job->filterOptions.find("InputSlot=Manual"), std::string::npos) << job->filterOptions;
    EXPECT_EQ(qvtest::PdfPages(job->outputPath), 2);
    EXPECT_NE(qvtest::PdfText(job->outputPath).find("qvprev-view"), std::string::npos);
}

TEST(CupsViewer, AnUnknownBinOrARefusingQueueFails)
{
    const fs::path file = Fixture("viewer refused");
    const auto unknown =
        qvtest::RunProgram(kViewer, {"--print", "qvprev-laser", "--bin", "Tray 9", file.string()});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("qvprev-laser has no paper source 'Tray 9'; it has: Tray 1, Manual Feed"),
              std::string::npos)
        << unknown.err;
    const auto refused = qvtest::RunProgram(kViewer, {"--print", cupstest::kClosedQueue, file.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("printing failed"), std::string::npos) << refused.err;
}

} // namespace
