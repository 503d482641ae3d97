// SPDX-License-Identifier: MIT
// The screen: the primary screen's size, the desktop's work area, the screen cursor and the
// forms. `Screen` is the one instance, made on first use.
//
// Xlib's headers declare a type named Screen in the global namespace. The screen object is
// also `qvprev::Screen`, and the global name is left out when Xlib's header came first or the
// program defines QVPREV_NO_GLOBAL_SCREEN (needed when Xlib's header comes after this one):
// the other installed headers do not include this one, so they mix with Xlib in any order.
#pragma once

#include "platform/ui/Forms.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TScreen : public TComponent {
    QVPREV_CLASS(TScreen, TComponent);

public:
    explicit TScreen(TComponent* AOwner);

    // The primary screen, in pixels.
    Integer Width() const;
    Integer Height() const;
    // The primary screen's area not covered by panels and task bars.
    TRect WorkAreaRect() const;
    Integer WorkAreaLeft() const { return WorkAreaRect().Left; }
    Integer WorkAreaTop() const { return WorkAreaRect().Top; }
    Integer WorkAreaWidth() const { return WorkAreaRect().Width(); }
    Integer WorkAreaHeight() const { return WorkAreaRect().Height(); }
    // All screens together.
    TRect DesktopRect() const;
    // Logical resolution of the primary screen.
    Integer PixelsPerInch() const;

    // The cursor shown over every window of the application; crDefault lets each control
    // show its own.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);

    Integer FormCount() const;
    // The forms, latest created last.
    TCustomForm* Forms(Integer Index) const;
    TCustomForm* ActiveForm() const;

private:
    TCursor FCursor = crDefault;
};

struct TScreenRef {
    TScreen* operator->() const { return Get(); }
    TScreen& operator*() const { return *Get(); }
    operator TScreen*() const { return Get(); }
    static TScreen* Get();
};
namespace qvprev {
inline constexpr TScreenRef Screen{};
} // namespace qvprev
#if !defined(_X11_XLIB_H_) && !defined(QVPREV_NO_GLOBAL_SCREEN)
using qvprev::Screen;
#endif

#pragma GCC visibility pop
