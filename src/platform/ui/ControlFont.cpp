// SPDX-License-Identifier: MIT
#include "platform/ui/ControlFont_p.h"

#include "platform/text/FaceNames_p.h"
#include "platform/ui/ControlWidget_p.h"

#include <QPainter>

#include <cstdlib>

namespace platform {

QFont QFontOf(const TFont& font)
{
    const text::FaceName face = text::ParseFaceName(font.Name());
    const std::string substitute = text::SubstituteFamily(face.family);
    QFont f(substitute.empty() ? QString::fromStdU16String(face.family) : QString::fromStdString(substitute));
    // A negative height is the character height; a positive one the cell, of which the
    // character takes about five sixths.
    const Integer h = font.Height();
    f.setPixelSize(std::max(1, h < 0 ? -h : h * 5 / 6));
    const TFontStyles style = font.Style();
    f.setBold(style.Contains(fsBold));
    f.setItalic(style.Contains(fsItalic));
    f.setUnderline(style.Contains(fsUnderline));
    f.setStrikeOut(style.Contains(fsStrikeOut));
    return f;
}

void ApplyControlFont(QPainter& painter, const TControl& control)
{
    painter.setFont(ControlAccess::Widget(control)->font());
}

QColor TextColorOf(const TControl& control)
{
    return QColorOf(control.Font()->Color());
}

} // namespace platform
