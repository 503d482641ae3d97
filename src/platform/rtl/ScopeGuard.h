// SPDX-License-Identifier: MIT
// TScopeGuard: runs an action when its scope ends, however it ends: the restore-on-exit of a
// flag, a cursor, a key state, a handle's close.
//
//   aligning_ = true;
//   TScopeGuard aligned([&] { aligning_ = false; });
//   AlignControls();                    // may throw; aligning_ is false again either way
//
// Guards of one scope run in reverse order of their construction. The action runs in a
// destructor, where a failure could reach nobody, so it must not fail (a throwing action ends
// the program). Work that can fail, such as ending a print job, runs through RunThenFinish,
// where its failure reaches the caller. Dismiss() drops the action, for a rollback that only a
// failure needs.
#pragma once

#include <utility>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

template <class Action> class [[nodiscard]] TScopeGuard {
public:
    explicit TScopeGuard(Action action) : FAction(std::move(action)) {}
    TScopeGuard(const TScopeGuard&) = delete;
    TScopeGuard& operator=(const TScopeGuard&) = delete;

    ~TScopeGuard()
    {
        if (FActive)
            FAction();
    }

    void Dismiss() { FActive = false; }

private:
    Action FAction;
    bool FActive = true;
};

// Runs work, then finish, however work ends. When work succeeds, a failure of finish reaches
// the caller. When work fails, finish still runs and work's failure passes on; a failure of
// finish then gives way to it, as the caller learns of the failure that came first and caused
// the rest.
template <class Work, class Finish> void RunThenFinish(Work&& work, Finish&& finish)
{
    try {
        work();
    } catch (...) {
        try {
            finish();
        } catch (...) {
            // Dropped for the failure on its way (above), which the caller receives.
        }
        throw;
    }
    finish();
}

#pragma GCC visibility pop
