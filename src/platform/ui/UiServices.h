// SPDX-License-Identifier: MIT
// User-interface services of the platform: system metrics, the desktop work area, freezing
// a window's painting, and the visual-themes flag.
#pragma once

#include "platform/ui/WindowHandle.h"

#include "platform/rtl/System.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

constexpr Integer SM_CXSCREEN = 0;
constexpr Integer SM_CYSCREEN = 1;
constexpr Integer SM_CXVSCROLL = 2;
constexpr Integer SM_CYHSCROLL = 3;
constexpr Integer SM_CXFULLSCREEN = 16;
constexpr Integer SM_CYFULLSCREEN = 17;

// Screen sizes of the primary screen and the scroll bars' thickness; 0 for other indexes.
Integer GetSystemMetrics(Integer Index);

constexpr UINT SPI_GETWORKAREA = 0x0030;

// SPI_GETWORKAREA writes the primary screen's work area (the part not covered by panels and
// task bars) to *(TRect*)Param and returns TRUE; any other action returns FALSE and writes
// nothing.
BOOL SystemParametersInfoW(UINT Action, UINT UiParam, void* Param, UINT WinIni);

// Freezes the painting of one window (a windowed control's handle); 0 unfreezes it and
// repaints. Only one window is frozen at a time: freezing a second while one is frozen, or
// a handle that finds no control, returns FALSE.
BOOL LockWindowUpdate(HWND Window);

// Whether controls draw with the desktop's visual style. Off unless the program sets it.
class TThemeServices {
public:
    bool ThemesEnabled() const { return FEnabled; }
    void SetThemesEnabled(bool Value);

private:
    bool FEnabled = false;
};
TThemeServices& ThemeServices();

#pragma GCC visibility pop
