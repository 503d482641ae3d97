// SPDX-License-Identifier: MIT
// Window handles: small numbers handed out per windowed control, so that a stale handle
// finds nothing instead of freed memory.
#pragma once

#include "platform/ui/WindowHandle.h"

#include "platform/rtl/System.h"

class TWinControl;

namespace platform {

Integer AllocateHandle(TWinControl* control);
void ReleaseHandle(Integer id);
HWND HandleOf(Integer id);
// The control of a handle, nullptr for a stale or foreign one and for the application's.
TWinControl* ControlOfHandle(HWND handle);
// The application's own handle.
HWND ApplicationHandle();

} // namespace platform
