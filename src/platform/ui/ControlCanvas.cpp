// SPDX-License-Identifier: MIT
#include "platform/ui/ControlCanvas_p.h"

#include "platform/gdi/DeviceContext_p.h"

namespace platform {

PainterCanvas::PainterCanvas(QPainter& painter) : dc_(CreatePainterDC(painter, ScreenCaps()))
{
    canvas_.SetHandle(dc_);
}

PainterCanvas::~PainterCanvas()
{
    canvas_.SetHandle(nullptr);
    DeleteDC(dc_);
}

} // namespace platform
