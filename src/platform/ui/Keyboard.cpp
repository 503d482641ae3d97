// SPDX-License-Identifier: MIT
#include "platform/ui/Keyboard.h"

#include "platform/ui/ScreenCapture_p.h"
#include "platform/ui/UiRuntime_p.h"

#include <QKeyEvent>

namespace {

thread_local TKeyboardState keyboardState{};

// The generic key that a left or right modifier key also presses.
Byte GenericKey(Byte key)
{
    switch (key) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return 0;
    }
}

void Press(Byte key)
{
    if (keyboardState[key] & 0x80)
        return; // auto-repeat: still down, no new toggle
    keyboardState[key] = Byte((keyboardState[key] ^ 0x01) | 0x80);
}

void Release(Byte key)
{
    keyboardState[key] = Byte(keyboardState[key] & 0x7F);
}

void Apply(Byte key, bool up)
{
    const Byte generic = GenericKey(key);
    if (up) {
        Release(key);
        if (generic)
            Release(generic);
    } else {
        Press(key);
        if (generic)
            Press(generic);
    }
}

} // namespace

// The virtual key of a key of Qt, or 0 for a key the table does not hold.
unsigned char platform::VirtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return Byte('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (event.modifiers() & Qt::KeypadModifier) ? Byte(VK_NUMPAD0 + (key - Qt::Key_0))
                                                        : Byte('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return Byte(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_LSHIFT;
    case Qt::Key_Control:
        return VK_LCONTROL;
    case Qt::Key_Alt:
        return VK_LMENU;
    case Qt::Key_AltGr:
        return VK_RMENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Print:
        return VK_SNAPSHOT;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Super_L:
    case Qt::Key_Meta:
        return VK_LWIN;
    case Qt::Key_Super_R:
        return VK_RWIN;
    case Qt::Key_Menu:
        return VK_APPS;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    default:
        return 0;
    }
}

BOOL GetKeyboardState(TKeyboardState& state)
{
    state = keyboardState;
    return TRUE_;
}

BOOL SetKeyboardState(const TKeyboardState& state)
{
    keyboardState = state;
    return TRUE_;
}

SHORT GetKeyState(Integer virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    const Byte b = keyboardState[std::size_t(virtualKey)];
    return SHORT(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

void keybd_event(Byte virtualKey, Byte /*scanCode*/, DWORD flags, std::uintptr_t /*extraInfo*/)
{
    const bool up = (flags & KEYEVENTF_KEYUP) != 0;
    Apply(virtualKey, up);
    if (virtualKey == VK_SNAPSHOT && !up)
        platform::CaptureScreenToClipboard((keyboardState[VK_MENU] & 0x80) != 0);
}

namespace platform {

void TrackKeyEvent(const QKeyEvent& event)
{
    if (event.isAutoRepeat())
        return;
    if (const Byte key = VirtualKeyOf(event))
        Apply(key, event.type() == QEvent::KeyRelease);
}

} // namespace platform
