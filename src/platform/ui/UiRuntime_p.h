// SPDX-License-Identifier: MIT
// The user-interface side of the Qt runtime: the Qt application plus what the platform
// watches in it (the keyboard state). Every UI facility calls EnsureUi() before using Qt.
#pragma once

class QApplication;
class QKeyEvent;

namespace platform {

QApplication& EnsureUi();

// Updates the keyboard state of the user-interface thread from a key event of Qt.
void TrackKeyEvent(const QKeyEvent& event);

// Whether dialogs can be shown to a user: false on Qt's offscreen and minimal platforms.
bool HasVisibleDesktop();

} // namespace platform

#include "platform/ui/Cursors.h"

class QCursor;

namespace platform {

// The Qt cursor of a platform cursor.
QCursor QCursorOf(TCursor cursor);
// The virtual key of a key event, 0 for a key the platform has none for.
unsigned char VirtualKeyOf(const QKeyEvent& event);

} // namespace platform
