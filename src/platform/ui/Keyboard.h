// SPDX-License-Identifier: MIT
// The keyboard state of the platform: a table of 256 bytes per thread, one per virtual
// key, bit 7 set while the key is down and bit 0 flipped at every press (the toggle of
// Caps Lock and Num Lock). Real key presses in the application's windows update the
// table of the user-interface thread; keybd_event synthesizes presses, and Print Screen
// among them copies a picture of the screen, or with Alt held of the active window, to the
// clipboard.
#pragma once

#include "platform/rtl/System.h"

#include <array>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

// Virtual keys.
constexpr Byte VK_BACK = 0x08;
constexpr Byte VK_TAB = 0x09;
constexpr Byte VK_RETURN = 0x0D;
constexpr Byte VK_SHIFT = 0x10;
constexpr Byte VK_CONTROL = 0x11;
constexpr Byte VK_MENU = 0x12; // Alt
constexpr Byte VK_PAUSE = 0x13;
constexpr Byte VK_CAPITAL = 0x14;
constexpr Byte VK_ESCAPE = 0x1B;
constexpr Byte VK_SPACE = 0x20;
constexpr Byte VK_PRIOR = 0x21;
constexpr Byte VK_NEXT = 0x22;
constexpr Byte VK_END = 0x23;
constexpr Byte VK_HOME = 0x24;
constexpr Byte VK_LEFT = 0x25;
constexpr Byte VK_UP = 0x26;
constexpr Byte VK_RIGHT = 0x27;
constexpr Byte VK_DOWN = 0x28;
constexpr Byte VK_SNAPSHOT = 0x2C; // Print Screen
constexpr Byte VK_INSERT = 0x2D;
constexpr Byte VK_DELETE = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
constexpr Byte VK_LWIN = 0x5B;
constexpr Byte VK_RWIN = 0x5C;
constexpr Byte VK_APPS = 0x5D;
constexpr Byte VK_NUMPAD0 = 0x60;
constexpr Byte VK_F1 = 0x70; // VK_F1 + n - 1 for F1..F24
constexpr Byte VK_NUMLOCK = 0x90;
constexpr Byte VK_SCROLL = 0x91;
constexpr Byte VK_LSHIFT = 0xA0;
constexpr Byte VK_RSHIFT = 0xA1;
constexpr Byte VK_LCONTROL = 0xA2;
constexpr Byte VK_RCONTROL = 0xA3;
constexpr Byte VK_LMENU = 0xA4;
constexpr Byte VK_RMENU = 0xA5;

// Flags of keybd_event.
constexpr DWORD KEYEVENTF_EXTENDEDKEY = 0x0001;
constexpr DWORD KEYEVENTF_KEYUP = 0x0002;

using TKeyboardState = std::array<Byte, 256>;

// Copies the calling thread's keyboard state into `state`. Always succeeds.
BOOL GetKeyboardState(TKeyboardState& state);
// Replaces the calling thread's keyboard state. Always succeeds.
BOOL SetKeyboardState(const TKeyboardState& state);
// One key of the calling thread's state: negative while the key is down, the low bit is the
// toggle (the platform's SHORT result: 0x8000 pressed, 0x0001 toggled).
SHORT GetKeyState(Integer virtualKey);

// Synthesizes a key press (or, with KEYEVENTF_KEYUP, a release) on the calling thread's
// state. The left and right Shift, Ctrl and Alt keys also press the generic one. A press of
// VK_SNAPSHOT puts a picture on the clipboard: of the active window while Alt is down, else
// of the primary screen. The scan code and the extra information are accepted and unused.
void keybd_event(Byte virtualKey, Byte scanCode, DWORD flags, std::uintptr_t extraInfo);

#pragma GCC visibility pop
