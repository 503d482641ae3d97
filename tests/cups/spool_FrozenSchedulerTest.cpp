// SPDX-License-Identifier: MIT
// A scheduler that stops answering (SIGSTOP) after the job has begun and before its delivery,
// or while the document is on its way: EndDoc gives up, saying the scheduler does not answer,
// instead of waiting for it (a wait without end runs into the CTest test's timeout); once the
// scheduler runs again, no job of that title is left waiting for its document, also when the
// program that printed has exited meanwhile.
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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

std::filesystem::path SchedulerFolder()
{
    return std::filesystem::path(std::getenv("CUPS_SERVER")).parent_path().parent_path();
}

// The files in which the scheduler is receiving a request's data (its spool folder's names of
// eight hexadecimal digits), with their sizes.
std::vector<std::pair<std::string, std::uintmax_t>> RequestFiles()
{
    static const std::regex name("[0-9a-f]{8}");
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(SchedulerFolder() / "spool", ec)) {
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, name))
            files.emplace_back(file, entry.file_size(ec));
    }
    return files;
}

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

// Whether the newest job titled `title` is left behind once the scheduler had a few seconds:
// gone, cancelled or aborted is not.
::testing::AssertionResult NoJobLeft(const std::string& title)
{
    int state = 0;
    for (int i = 0; i < 40; ++i) {
        state = JobState(title);
        if (state == 0 || state >= IPP_JSTATE_STOPPED)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    if (state == 0 || state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "job state " << state;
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
    EXPECT_TRUE(NoJobLeft(title));
}

// The program: prints a page of noise, tells the test (pipe QVPREV_FROZEN_PIPES's first
// descriptor) just before EndDoc, expects EndDoc to fail and exits.
TEST(FrozenScheduler, ProgramPrintingWhileTheSchedulerFreezes)
{
    const char* title = std::getenv("QVPREV_FROZEN_TITLE");
    const char* pipes = std::getenv("QVPREV_FROZEN_PIPE");
    if (!title || !pipes)
        GTEST_SKIP() << "the program that ProgramThatGaveUpOnAFrozenUploadLeavesNoJob runs";
    TPrinter* printer = Printer();
    printer->SetPrinter(FromUtf8(cupstest::kLaserQueue), {}, {}, 0);
    printer->SetTitle(FromUtf8(title));
    printer->BeginDoc();
    cupstest::DrawNoisePage();
    ASSERT_EQ(::write(std::atoi(pipes), "e", 1), 1);
    try {
        printer->EndDoc();
        ADD_FAILURE() << "EndDoc delivered to a scheduler that does not answer";
    } catch (const EPrinter& e) {
        EXPECT_NE(ToUtf8(e.Message()).find("does not answer"), std::string::npos) << ToUtf8(e.Message());
    }
}

// The scheduler stops while a program's document is on its way; the program gives up and
// exits while the scheduler is still stopped. Running again, the scheduler makes no job of the
// part it got, nor keeps one waiting for the rest.
TEST(FrozenScheduler, ProgramThatGaveUpOnAFrozenUploadLeavesNoJob)
{
    if (!std::getenv("QVPREV_FREEZE_SCHEDULER"))
        GTEST_SKIP() << "runs alone as cups_frozen_scheduler";
    const std::string title = cupstest::UniqueTitle("frozen-upload");
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    std::set<std::string> earlier;
    for (const auto& [file, size] : RequestFiles())
        earlier.insert(file);

    const std::string titleVariable = "QVPREV_FROZEN_TITLE=" + title;
    const std::string pipeVariable = "QVPREV_FROZEN_PIPE=" + std::to_string(told[1]);
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("QVPREV_FREEZE_SCHEDULER="))
            environment.push_back(*e);
    environment.push_back(const_cast<char*>(titleVariable.c_str()));
    environment.push_back(const_cast<char*>(pipeVariable.c_str()));
    environment.push_back(nullptr);
    char filter[] = "--gtest_filter=FrozenScheduler.ProgramPrintingWhileTheSchedulerFreezes";
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, filter, nullptr};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execve(program, arguments, environment.data());
        ::_exit(127);
    }
    ::close(told[1]);

    // Stopped as soon as the scheduler has the first bytes of the document.
    char signal = 0;
    ASSERT_EQ(::read(told[0], &signal, 1), 1) << "the program did not get to EndDoc";
    ::close(told[0]);
    std::optional<FrozenScheduler> frozen;
    for (int i = 0; i < 2'000'000 && !frozen; ++i) {
        for (const auto& [file, size] : RequestFiles())
            if (!earlier.count(file) && size > 0)
                frozen.emplace();
        if (i > 1000)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ASSERT_TRUE(frozen && frozen->Frozen()) << "the document never reached the scheduler";

    // The program exits while the scheduler is stopped (20 seconds at most are waited for).
    int status = -1;
    pid_t reaped = 0;
    for (int i = 0; i < 200 && (reaped = ::waitpid(child, &status, WNOHANG)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const bool exited = reaped == child;
    frozen.reset();
    if (!exited)
        ::waitpid(child, &status, 0);
    EXPECT_TRUE(exited) << "the program did not exit while the scheduler was stopped";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the program's EndDoc did not fail as it should";
    EXPECT_TRUE(NoJobLeft(title));
}
