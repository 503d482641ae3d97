// SPDX-License-Identifier: MIT
// TScopeGuard: runs an action when its scope ends, however it ends: the restore-on-exit of a
// flag, a cursor, a key state, or the end of a print job.
//
//   aligning_ = true;
//   TScopeGuard aligned([&] { aligning_ = false; });
//   AlignControls();                    // may throw; aligning_ is false again either way
//
// Guards of one scope run in reverse order of their construction. When the scope is left by
// an exception, a failure of the action gives way to the exception already on its way; when
// it is left normally, the action's exception passes on to the caller (the scope's other
// guards still run). Dismiss() drops the action, for a rollback that only a failure needs.
#pragma once

#include <exception>
#include <utility>

template <class Action> class [[nodiscard]] TScopeGuard {
public:
    explicit TScopeGuard(Action action) : action_(std::move(action)) {}
    TScopeGuard(const TScopeGuard&) = delete;
    TScopeGuard& operator=(const TScopeGuard&) = delete;

    ~TScopeGuard() noexcept(false)
    {
        if (!active_)
            return;
        if (std::uncaught_exceptions() > exceptionsAtStart_) {
            try {
                action_();
            } catch (...) {
            }
        } else {
            action_();
        }
    }

    void Dismiss() { active_ = false; }

private:
    Action action_;
    int exceptionsAtStart_ = std::uncaught_exceptions();
    bool active_ = true;
};
