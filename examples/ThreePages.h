// SPDX-License-Identifier: MIT
// The document both examples draw: three A4 pages with a frame, a heading and a few lines,
// in paper units (tenths of a millimetre from the paper's top-left corner), with the
// engine's drawing calls.
#pragma once

#include "preview/qvPrev.h"

#include <string>

inline void DrawThreePages(TqvPrev& prev)
{
    prev.BeginDoc();
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            prev.NewPage();
        prev.PenWidth(3);
        prev.BrushStyle(bsClear);
        prev.Rectangle(150, prev.PaperWidth() - 150, 150, prev.PaperHeight() - 150); // x values first

        prev.FontName(u"ＭＳ Ｐゴシック");
        prev.FontHeight(80); // 8 mm
        prev.TextOut(250, 250, u"請求書　第" + FromAscii(std::to_string(page)) + u"頁");
        prev.FontHeight(45);
        for (int line = 0; line < 5; ++line)
            prev.TextOut(250, 450 + 80 * line,
                         FromAscii("Item " + std::to_string((page - 1) * 5 + line + 1) + "  ........  " +
                                   std::to_string(1200 * (line + 1)) + " JPY"));
    }
    prev.EndDoc();
}
