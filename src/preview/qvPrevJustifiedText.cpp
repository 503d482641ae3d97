// SPDX-License-Identifier: MIT
// Justified, vertical, fitted and special text: characters set one by one across a box or
// down a column, one character per cell, and text with a width scale and an angle.
#include "preview/qvPrev.h"

#include "platform/rtl/Clusters.h"
#include "platform/text/GdiText.h"
#include "preview/TemporaryFont_p.h"
#include "preview/qvPrevState_p.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Rounding with halves to the even neighbour (the current rounding mode, to nearest).
Int64 RoundHalfEven(double v)
{
    return Int64(std::nearbyint(v));
}

// The characters of a text, one string each; a cluster is one character, so a character
// outside the basic plane (𠮷) is drawn whole rather than as two broken halves, and a
// combining mark or variation selector stays with its base.
std::vector<String> Characters(const String& Text)
{
    std::vector<String> characters;
    characters.reserve(Text.size());
    ForEachCluster(
        Text, [&](std::size_t first, std::size_t units) { characters.push_back(Text.substr(first, units)); });
    return characters;
}

// Whether a text `extent` long is narrowed to fit `room`: only when the room is shorter than
// 85 % of the text (that share rounded half to even).
bool NeedsNarrowing(Int64 room, Integer extent)
{
    return room < RoundHalfEven(double(extent) * 85 / 100);
}

// The room's share of the text in percent. The ratio is formed as room * 100 / extent, so an
// exact share (80 %) stays exact for the ceiling.
double SharePercent(Int64 room, Integer extent)
{
    return double(room) * 100 / extent;
}

// Sets the characters of Text one after the other from `start` along x (`across`) or down a
// column, each followed by its own advance and an equal gap, the remainder of the division
// spread one unit at a time over the first gaps, so that the last character ends `room` after
// the start. Measures in the canvas's DC font (the temporary font).
void SetCharacters(TCanvas& canvas, const String& Text, const std::vector<String>& characters, Int64 room,
                   Int64 start, Integer fixed, bool across)
{
    const Int64 extent = canvas.TextWidth(Text);
    const Int64 spaces = Int64(characters.size()) - 1;
    const Int64 gap = (room - extent) / spaces;
    Int64 rem = (room - extent) % spaces;
    Int64 at = start;
    for (const String& c : characters) {
        SetBkMode(canvas.Handle(), TRANSPARENT);
        if (across)
            canvas.TextOut(SaturatedInteger(at), fixed, c);
        else
            canvas.TextOut(fixed, SaturatedInteger(at), c);
        at += canvas.TextWidth(c) + gap;
        if (rem > 0) {
            ++at;
            --rem;
        } else if (rem < 0) {
            --at;
            ++rem;
        }
    }
}

// An angle in degrees as an escapement; an angle whose tenths do not fit is taken modulo a
// full turn.
LONG Escapement(Integer degrees)
{
    const Int64 tenths = Int64(degrees) * 10;
    if (tenths < std::numeric_limits<LONG>::min() || tenths > std::numeric_limits<LONG>::max())
        return LONG(degrees % 360) * 10;
    return LONG(tenths);
}

} // namespace

void TCustomqvPrev::TextRectJust(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    if (!FState->FCanvas)
        return;
    const std::vector<String> characters = Characters(Text);
    if (characters.size() <= 1) {
        TextRectCC(X1, X2, Y1, Y2, Text);
        return;
    }
    const TSize extent = FState->FCanvas->TextExtent(Text);
    const Integer top = Roundoff(std::fabs(double(Y1) + Y2) / 2 - extent.cy / 2.0);
    const Int64 room = std::llabs(Int64(X2) - X1);
    Integer percentage = 100;
    if (NeedsNarrowing(room, extent.cx))
        percentage = Roundoff(SharePercent(room, extent.cx));
    TTemporaryFont font(*FState->FCanvas, percentage, 0);
    SetCharacters(*FState->FCanvas, Text, characters, room, std::min(X1, X2), top, true);
}

void TCustomqvPrev::TextRectJustTate(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    if (!FState->FCanvas)
        return;
    const std::vector<String> characters = Characters(Text);
    if (characters.size() <= 1) {
        TextRectCC(X1, X2, Y1, Y2, Text);
        return;
    }
    const TSize extent = FState->FCanvas->TextExtent(Text);
    // Text turned by 270 degrees has its reference point on the right of its glyphs.
    const Integer right = Roundoff(std::fabs(double(X1) + X2) / 2 + extent.cy / 2.0);
    const Int64 room = std::llabs(Int64(Y2) - Y1);
    Integer percentage = 100;
    if (NeedsNarrowing(room, extent.cx))
        percentage = SaturatedInteger(Int64(std::ceil(SharePercent(room, extent.cx))));
    TTemporaryFont font(*FState->FCanvas, percentage, 2700, true);
    SetCharacters(*FState->FCanvas, Text, characters, room, Y1, right, false);
}

void TCustomqvPrev::TextRectFit(Integer X1, Integer X2, Integer Y1, Integer Y2, Integer Cnt,
                                const String& Text)
{
    if (!FState->FCanvas || Cnt < 1)
        return;
    const Int64 cell = RoundHalfEven(std::fabs(double(X2) - X1) / Cnt);
    const std::vector<String> characters = Characters(Text);
    const Int64 shift = std::max<Int64>(Int64(Cnt) - Int64(characters.size()), 0);
    const Int64 first = Int64(X1) + Roundoff(cell / 2.0);
    const Integer middle = Roundoff((double(Y1) + Y2) / 2);
    for (std::size_t i = 0; i < characters.size(); ++i)
        TextOutCC(SaturatedInteger(first + (shift + Int64(i)) * cell), middle, characters[i]);
}

void TCustomqvPrev::TextSpecial(Integer X, Integer Y, Integer R, Integer V, const String& Text)
{
    if (!FState->FCanvas)
        return;
    TTemporaryFont font(*FState->FCanvas, V, Escapement(R));
    FState->FCanvas->Brush().SetStyle(bsClear);
    FState->FCanvas->TextOut(X, Y, Text);
}

void TCustomqvPrev::TextRectLCEx(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    if (!FState->FCanvas)
        return;
    if (FState->FCanvas->TextWidth(Text) < std::llabs(Int64(X2) - X1))
        TextRectLC(X1, X2, Y1, Y2, Text);
    else
        TextRectJust(X1, X2, Y1, Y2, Text);
}

void TCustomqvPrev::TextRectCCEx(Integer X1, Integer X2, Integer Y1, Integer Y2, const String& Text)
{
    if (!FState->FCanvas)
        return;
    if (FState->FCanvas->TextWidth(Text) < std::llabs(Int64(X2) - X1))
        TextRectCC(X1, X2, Y1, Y2, Text);
    else
        TextRectJust(X1, X2, Y1, Y2, Text);
}
