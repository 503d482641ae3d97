#include "platform/ui/ControlFont_p.h"

#include "platform/ui/ControlWidget_p.h"

#include <QPainter>

namespace platform {

void ApplyControlFont(QPainter& painter, const TControl& control)
{
    painter.setFont(ControlAccess::Widget(control)->font());
}

QColor TextColorOf(const TControl&) { return QColorOf(clWindowText); }

} // namespace platform
