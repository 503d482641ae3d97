// Writing laid-out text on a device context: the painting step shared by ExtTextOutW and
// DrawTextW (and their playback).
#pragma once

#include "platform/gdi/DeviceContext_p.h"
#include "platform/text/TextLayout_p.h"

#include <QPointF>

#include <utility>
#include <vector>

namespace platform::text {

// Paints `layout` at the logical reference point `ref` (related to the text by `align`, the
// TA_ flags), in the DC's text colour, filling the cells in OPAQUE background mode.
// ETO_OPAQUE fills `rect` with the background colour, ETO_CLIPPED clips to it. `underlines`
// are extra underline spans along the baseline (logical units from the text's start). Does
// nothing when the DC does not paint (it records, or draws nowhere).
void PaintTextRun(HDC__& dc, const FontInstance& font, const TextLayout& layout, QPointF ref, UINT align,
                  UINT options, const RECT* rect, std::vector<std::pair<double, double>> underlines = {});

} // namespace platform::text
