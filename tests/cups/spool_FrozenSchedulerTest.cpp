// SPDX-License-Identifier: MIT
// A scheduler that stops answering (SIGSTOP) after the job has begun and before its delivery:
// EndDoc gives up, saying the scheduler has been silent, instead of waiting for it (a wait
// without end runs into the CTest test's timeout); once the scheduler runs again, no job of
// that title is left waiting for its document.
//
// Freezing the fixture's scheduler would stall every other test, so this one runs alone as
// the CTest test cups_frozen_scheduler (CMakeLists.txt here); discovered with the others it
// is skipped.
#include "CupsJobs.h"

#include "platform/spool/Printers.h"
#include "platform/text/GdiText.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// The fixture's scheduler, stopped while this lives and continued however the test ends.
class FrozenScheduler {
public:
    FrozenScheduler()
    {
        const std::filesystem::path socket = std::getenv("CUPS_SERVER");
        std::ifstream(socket.parent_path().parent_path() / "cupsd.pid") >> pid_;
        if (pid_ > 0)
            ::kill(pid_, SIGSTOP);
    }
    ~FrozenScheduler() { Thaw(); }
    FrozenScheduler(const FrozenScheduler&) = delete;
    FrozenScheduler& operator=(const FrozenScheduler&) = delete;

    bool Frozen() const { return pid_ > 0; }
    void Thaw()
    {
        if (pid_ > 0)
            ::kill(pid_, SIGCONT);
    }

private:
    pid_t pid_ = 0;
};

// The state of the newest job titled `title`, or 0 when the scheduler has none.
int JobState(const std::string& title)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    int state = 0;
    for (int i = 0; i < count; ++i)
        if (jobs[i].title && title == jobs[i].title)
            state = jobs[i].state;
    cupsFreeJobs(count, jobs);
    return state;
}

} // namespace

TEST(FrozenScheduler, EndDocGivesUpOnTheSilentSchedulerAndLeavesNoJobWaiting)
{
    if (!std::getenv("QVPREV_FREEZE_SCHEDULER"))
        GTEST_SKIP() << "runs alone as cups_frozen_scheduler";
    TPrinter* printer = Printer();
    printer->SetPrinter(FromUtf8(cupstest::kLaserQueue), {}, {}, 0);
    const std::string title = cupstest::UniqueTitle("frozen");
    printer->SetTitle(FromUtf8(title));
    printer->BeginDoc();
    TextOutW(printer->Handle(), 200, 200, u"never printed", 13);
    {
        FrozenScheduler frozen;
        ASSERT_TRUE(frozen.Frozen());
        try {
            printer->EndDoc();
            ADD_FAILURE() << "EndDoc delivered to a scheduler that does not answer";
        } catch (const EPrinter& e) {
            // The message of the connection's patience running out, not of another failure.
            EXPECT_NE(ToUtf8(e.Message()).find("does not answer (silent for"), std::string::npos)
                << ToUtf8(e.Message());
        }
        EXPECT_FALSE(printer->Printing());
    }
    // Running again, the scheduler holds no job of that title that waits: none, or cancelled.
    int state = 0;
    for (int i = 0; i < 40; ++i) {
        state = JobState(title);
        if (state == 0 || state >= IPP_JSTATE_STOPPED)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_TRUE(state == 0 || state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
        << "job state " << state;
}
