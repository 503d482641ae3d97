// The font and text colour a control draws its caption with.
#pragma once

#include "platform/ui/Controls.h"

#include <QColor>

class QPainter;

namespace platform {

void ApplyControlFont(QPainter& painter, const TControl& control);
QColor TextColorOf(const TControl& control);

} // namespace platform
