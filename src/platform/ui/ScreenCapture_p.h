// SPDX-License-Identifier: MIT
// The picture that Print Screen puts on the clipboard.
#pragma once

namespace platform {

// Puts a picture of the active window (activeWindowOnly) or of the primary screen on the
// clipboard. The active window is the top-level window that has the focus, else the
// application's frontmost shown form. Where the window system lets no program read the
// screen (a Wayland compositor), the screen's picture is the active window's.
void CaptureScreenToClipboard(bool activeWindowOnly);

} // namespace platform
