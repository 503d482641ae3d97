// SPDX-License-Identifier: MIT
// The font and text colour a control draws its caption with.
#pragma once

#include "platform/ui/Controls.h"

#include <QColor>
#include <QFont>

class QPainter;

namespace platform {

// The Qt font of a font: its face (through the substitutes for the faces documents name),
// its height in pixels, its style.
QFont QFontOf(const TFont& font);

void ApplyControlFont(QPainter& painter, const TControl& control);
QColor TextColorOf(const TControl& control);

} // namespace platform
