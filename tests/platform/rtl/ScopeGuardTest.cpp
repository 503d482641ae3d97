// SPDX-License-Identifier: MIT
#include "platform/rtl/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// Checks that scope guards run their action when a scope ends normally or by an exception, and
// that RunThenFinish runs its second step in both cases. Each action appends a mark to a trace
// string, so one comparison shows what ran and in which order.
TEST(ScopeGuard, RunsOnEveryWayOutInReverseOrder)
{
    std::string trace;
    {
        TScopeGuard first([&] { trace += "1"; });
        TScopeGuard second([&] { trace += "2"; });
    }
    EXPECT_EQ(trace, "21");

    trace.clear();
    try {
        TScopeGuard first([&] { trace += "1"; });
        TScopeGuard second([&] { trace += "2"; });
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error&) {
        // Unwinding destroys both guards before the handler starts, so "c" comes last.
        trace += "c";
    }
    EXPECT_EQ(trace, "21c");

    trace.clear();
    {
        TScopeGuard dropped([&] { trace += "x"; });
        dropped.Dismiss();
    }
    EXPECT_EQ(trace, "");
}

TEST(ScopeGuard, FinishRunsEitherWayAndItsFailureReachesTheCallerUnlessAnEarlierOneDoes)
{
    std::string trace;
    const auto failing = [&](const char* what) {
        // The text pointer is copied, because the returned lambda outlives the parameter.
        return [&trace, what] {
            trace += "f";
            throw std::runtime_error(what);
        };
    };
    const auto caught = [&](auto work, auto finish) {
        try {
            RunThenFinish(work, finish);
        } catch (const std::runtime_error& e) {
            // Brackets mark the failure that reached the caller, after the marks of the steps.
            trace += std::string("[") + e.what() + "]";
        }
    };

    caught([&] { trace += "w"; }, [&] { trace += "f"; });
    EXPECT_EQ(trace, "wf");

    // Work succeeded: the finish's failure (a job that could not be delivered) is reported.
    trace.clear();
    caught([&] { trace += "w"; }, failing("finish failed"));
    EXPECT_EQ(trace, "wf[finish failed]");

    // Work failed: the finish still runs, and the first failure is the one reported.
    trace.clear();
    caught([&] { throw std::runtime_error("work failed"); }, failing("finish failed"));
    EXPECT_EQ(trace, "f[work failed]");
}
