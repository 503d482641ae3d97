// SPDX-License-Identifier: MIT
#include "platform/rtl/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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

TEST(ScopeGuard, AFailingActionPassesOnUnlessAnotherFailureIsOnItsWay)
{
    std::string trace;
    // Left normally: the action's failure reaches the caller, and the earlier guard still runs.
    try {
        TScopeGuard outer([&] { trace += "o"; });
        TScopeGuard failing([&] {
            trace += "f";
            throw std::runtime_error("restore failed");
        });
    } catch (const std::runtime_error& e) {
        trace += std::string("[") + e.what() + "]";
    }
    EXPECT_EQ(trace, "fo[restore failed]");

    // Left by a failure: that one goes on, the action's own is dropped.
    trace.clear();
    try {
        TScopeGuard outer([&] { trace += "o"; });
        TScopeGuard failing([&] {
            trace += "f";
            throw std::logic_error("restore failed");
        });
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error& e) {
        trace += std::string("[") + e.what() + "]";
    } catch (const std::logic_error&) {
        trace += "[wrong failure]";
    }
    EXPECT_EQ(trace, "fo[work failed]");

    // A guard in a destructor that runs during unwinding, left normally there, may still throw
    // to its own scope.
    trace.clear();
    struct Cleanup {
        std::string& trace;
        ~Cleanup()
        {
            try {
                TScopeGuard inner([&] { throw std::logic_error("inner"); });
            } catch (const std::logic_error&) {
                trace += "i";
            }
        }
    };
    try {
        Cleanup cleanup{trace};
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error&) {
        trace += "w";
    }
    EXPECT_EQ(trace, "iw");
}
