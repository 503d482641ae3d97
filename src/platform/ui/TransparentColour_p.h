// SPDX-License-Identifier: MIT
// The platform's transparent colour for small pictures (glyphs, menu pictures, transparent
// images): every pixel of the bottom-left pixel's colour is left out.
#pragma once

#include <QImage>

namespace platform {

QImage WithTransparentColour(const QImage& image);

} // namespace platform
