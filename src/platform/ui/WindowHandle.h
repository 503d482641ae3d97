// SPDX-License-Identifier: MIT
// Window handles: an opaque token per windowed control (and one for the application),
// valid while the control lives. A handle of a destroyed control finds nothing.
#pragma once

#include <cstdint>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

struct HWND__;
using HWND = HWND__*;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

#pragma GCC visibility pop
