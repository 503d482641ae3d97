// SPDX-License-Identifier: MIT
#include "platform/ui/UiServices.h"

#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/HandleTable_p.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollingWidget_p.h"

#include <QApplication>
#include <QPointer>

Integer GetSystemMetrics(Integer Index)
{
    switch (Index) {
    case SM_CXSCREEN:
        return Screen->Width();
    case SM_CYSCREEN:
        return Screen->Height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return platform::ScrollBarSize;
    case SM_CXFULLSCREEN:
        return Screen->WorkAreaWidth();
    case SM_CYFULLSCREEN:
        return Screen->WorkAreaHeight();
    default:
        return 0;
    }
}

BOOL SystemParametersInfoW(UINT Action, UINT, void* Param, UINT)
{
    if (Action != SPI_GETWORKAREA || !Param)
        return FALSE_;
    *static_cast<TRect*>(Param) = Screen->WorkAreaRect();
    return TRUE_;
}

namespace {

QPointer<QWidget> frozen;

} // namespace

BOOL LockWindowUpdate(HWND Window)
{
    if (!Window) {
        if (frozen) {
            frozen->setUpdatesEnabled(true);
            // Painted and flushed at once: an expose that came while frozen was dropped,
            // and a later update alone leaves those parts of the screen unpainted.
            frozen->repaint();
        }
        frozen = nullptr;
        return TRUE_;
    }
    TWinControl* control = FindControl(Window);
    if (!control || frozen)
        return FALSE_;
    frozen = platform::ControlAccess::Widget(*control);
    frozen->setUpdatesEnabled(false);
    return TRUE_;
}

void TThemeServices::SetThemesEnabled(bool Value)
{
    FEnabled = Value;
    for (QWidget* w : QApplication::allWidgets())
        w->update();
}

TThemeServices& ThemeServices()
{
    static TThemeServices services;
    return services;
}
