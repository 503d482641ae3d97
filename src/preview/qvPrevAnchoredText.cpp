// SPDX-License-Identifier: MIT
// Anchored text: one line placed by an anchor point (TextOut..) or aligned in a box
// (TextRect..), in the page canvas's font.
#include "preview/qvPrev.h"

#include "platform/text/GdiText.h"
#include "preview/qvPrevState_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

enum class Anchor { Start, Centre, End };

// How far the anchor lies from the cell's left or top edge: none, half rounded up, or all.
Int64 Offset(Anchor anchor, Integer extent)
{
    switch (anchor) {
    case Anchor::Start:
        return 0;
    case Anchor::Centre:
        return Int64(std::ceil(extent / 2.0));
    case Anchor::End:
        return extent;
    }
    return 0;
}

// Every vertical anchor measures the same sample, so a line of digits sits where a line of
// letters with descenders would.
constexpr char16_t kHeightSample[] = u"Hg";

void AnchoredText(TCanvas* canvas, Integer X1, Integer Y1, const String& Text, Anchor horizontal,
                  Anchor vertical)
{
    if (!canvas)
        return;
    // A line placed by its start needs no width before it is written.
    const Integer W = horizontal == Anchor::Start ? 0 : canvas->TextWidth(Text);
    const Integer H = canvas->TextHeight(kHeightSample);
    const Integer X = SaturatedInteger(Int64(X1) - Offset(horizontal, W));
    const Integer Y = SaturatedInteger(Int64(Y1) - Offset(vertical, H));
    // A clear brush leaves the text's background alone, and stays so for later shapes.
    canvas->Brush().SetStyle(bsClear);
    canvas->TextOut(X, Y, Text);
}

// DrawTextW with one line, clipping and "&" prefixes, on a transparent background; the
// text ends at its first null character.
void BoxText(TCanvas* canvas, Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text,
             UINT alignment)
{
    if (!canvas)
        return;
    const HDC dc = canvas->Handle();
    SetBkMode(dc, TRANSPARENT);
    RECT box{X1, Y1, X2, Y2};
    DrawTextW(dc, Text.c_str(), -1, &box, DT_SINGLELINE | alignment);
}

} // namespace

void TCustomqvPrev::TextOut(Integer X1, Integer Y1, const String& Text)
{
    AnchoredText(FState->FCanvas.get(), X1, Y1, Text, Anchor::Start, Anchor::Start);
}

void TCustomqvPrev::TextOutLT(Integer X1, Integer Y1, const String& Text)
{
    AnchoredText(FState->FCanvas.get(), X1, Y1, Text, Anchor::Start, Anchor::Start);
}

void TCustomqvPrev::TextOutCT(Integer X1, Integer Y1, const String& Text)
{
    AnchoredText(FState->FCanvas.get(), X1, Y1, Text, Anchor::Centre, Anchor::Start);
}

void TCustomqvPrev::TextOutRT(Integer X1, Integer Y1, const String& Text)
{
    AnchoredText(FState->FCanvas.get(), X1, Y1, Text, Anchor::End, Anchor::Start);
}

void TCustomqvPrev::TextOutLC(Integer X1, Integer Y1, const String& Text)
{
    AnchoredText(FState->FCanvas.get(), X1, Y1, Text, Anchor::Start, Anchor::Centre);
}

void TCustomqvPrev::TextOutCC(Integer X1, Integer Y1, const String& Text)
{
    AnchoredText(FState->FCanvas.get(), X1, Y1, Text, Anchor::Centre, Anchor::Centre);
}

void TCustomqvPrev::TextOutRC(Integer X1, Integer Y1, const String& Text)
{
    AnchoredText(FState->FCanvas.get(), X1, Y1, Text, Anchor::End, Anchor::Centre);
}

void TCustomqvPrev::TextOutLB(Integer X1, Integer Y1, const String& Text)
{
    AnchoredText(FState->FCanvas.get(), X1, Y1, Text, Anchor::Start, Anchor::End);
}

void TCustomqvPrev::TextOutCB(Integer X1, Integer Y1, const String& Text)
{
    AnchoredText(FState->FCanvas.get(), X1, Y1, Text, Anchor::Centre, Anchor::End);
}

void TCustomqvPrev::TextOutRB(Integer X1, Integer Y1, const String& Text)
{
    AnchoredText(FState->FCanvas.get(), X1, Y1, Text, Anchor::End, Anchor::End);
}

void TCustomqvPrev::TextRectLT(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    BoxText(FState->FCanvas.get(), X1, X2, Y1, Y2, Text, DT_LEFT | DT_TOP);
}

void TCustomqvPrev::TextRectCT(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    BoxText(FState->FCanvas.get(), X1, X2, Y1, Y2, Text, DT_CENTER | DT_TOP);
}

void TCustomqvPrev::TextRectRT(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    BoxText(FState->FCanvas.get(), X1, X2, Y1, Y2, Text, DT_RIGHT | DT_TOP);
}

void TCustomqvPrev::TextRectLC(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    BoxText(FState->FCanvas.get(), X1, X2, Y1, Y2, Text, DT_LEFT | DT_VCENTER);
}

void TCustomqvPrev::TextRectCC(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    BoxText(FState->FCanvas.get(), X1, X2, Y1, Y2, Text, DT_CENTER | DT_VCENTER);
}

void TCustomqvPrev::TextRectRC(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    BoxText(FState->FCanvas.get(), X1, X2, Y1, Y2, Text, DT_RIGHT | DT_VCENTER);
}

void TCustomqvPrev::TextRectLB(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    BoxText(FState->FCanvas.get(), X1, X2, Y1, Y2, Text, DT_LEFT | DT_BOTTOM);
}

void TCustomqvPrev::TextRectCB(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    BoxText(FState->FCanvas.get(), X1, X2, Y1, Y2, Text, DT_CENTER | DT_BOTTOM);
}

void TCustomqvPrev::TextRectRB(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    BoxText(FState->FCanvas.get(), X1, X2, Y1, Y2, Text, DT_RIGHT | DT_BOTTOM);
}
