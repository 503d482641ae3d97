// SPDX-License-Identifier: MIT
// The postcard both modes of the postcard example draw: an A6 card (105 x 148 mm, the size of
// a postcard) addressed in vertical writing, with the postal code in the enlarged boxes and a
// turned "postage paid" mark, drawn by the engine's drawing calls in paper units.
#pragma once

#include "preview/qvPrev.h"
#include "printer/qvSetPrinter.h"

// Draws the card on the page being drawn.
inline void DrawPostcard(TqvPrev& prev)
{
    // The recipient's postal code in its row of boxes near the top edge; the outlines in red,
    // printed too (false would leave them out of the printout, for cards with printed boxes).
    prev.FontName(u"IPAGothic");
    prev.FontHeight(-80);
    prev.ZipOutEx(u"１００－０００５", 0, 0, true, 0);

    // The address in two columns on the right, read from top to bottom, right to left.
    prev.FontName(u"IPAMincho");
    prev.FontHeight(-55);
    prev.TextRectJustTate(900, 980, 400, 1380, u"東京都千代田区丸の内一丁目二番三号");
    prev.TextRectJustTate(810, 890, 500, 1300, u"丸の内センタービル（本館）四階");
    // The recipient's name, large, down the middle.
    prev.FontHeight(-110);
    prev.TextRectJustTate(460, 640, 450, 1350, u"山田　太郎　様");

    // The sender, small, at the lower left.
    prev.FontHeight(-32);
    prev.TextRectJustTate(200, 250, 900, 1400, u"大阪府大阪市北区梅田三ー一ー一");
    prev.FontHeight(-40);
    prev.TextRectJustTate(130, 190, 1100, 1400, u"佐藤　花子");

    // A "postage paid" mark in red at the upper left, its text turned by 15 degrees.
    prev.PenColor(clRed);
    prev.PenWidth(6);
    prev.RectLine(70, 300, 400, 640);
    prev.FontColor(clRed);
    prev.FontName(u"IPAGothic");
    prev.FontHeight(-48);
    prev.TextSpecial(90, 520, 15, 100, u"料金別納");
    prev.TextSpecial(130, 600, 15, 100, u"郵　便");
    prev.FontColor(clBlack);
}

// Makes prev a static document of one A6 card: the engine calls the drawing procedure for
// the preview, and again for each printed page.
inline void StartPostcard(TqvPrev& prev)
{
    prev.SetTitle(u"Postcard");
    prev.qvSetPrinter()->SetPaperName(u"A6");
    prev.SetProcName([&prev] { DrawPostcard(prev); });
    prev.SetPageCount(1);
}
