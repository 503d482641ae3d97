// SPDX-License-Identifier: MIT
#include "platform/ui/Bevels_p.h"

#include "platform/ui/ControlWidget_p.h"

#include <QPainter>

namespace platform {

QRect DrawBevel(QPainter& painter, QRect rect, TBevelCut cut, int width)
{
    if (cut == bvNone || width <= 0)
        return rect;
    if (cut != bvSpace) {
        const QColor light = QColorOf(clBtnHighlight);
        const QColor dark = QColorOf(clBtnShadow);
        const QColor topLeft = cut == bvRaised ? light : dark;
        const QColor bottomRight = cut == bvRaised ? dark : light;
        for (int i = 0; i < width; ++i) {
            const QRect r = rect.adjusted(i, i, -i, -i);
            painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
            painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
            painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        }
    }
    return rect.adjusted(width, width, -width, -width);
}

} // namespace platform
