// SPDX-License-Identifier: MIT
// Running text: the paragraphs of a string list, or the lines of a text file, broken into
// rows of a column with the kinsoku rules and drawn one below the other on the page canvas.
#include "preview/qvPrev.h"

#include "platform/rtl/Clusters.h"
#include "platform/rtl/StringList.h"
#include "platform/text/GdiText.h"
#include "preview/Kinsoku.h"
#include "preview/qvPrevState_p.h"
#include "textfit/JLReqRow.h"
#include "textfit/TextUtils.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// Paper units per inch: the resolution the rows are fitted at when the geometry has none
// (the factors cancel, so any positive resolution gives the same rows).
constexpr Integer kPaperUnitsPerInch = 254;

} // namespace

Integer TCustomqvPrev::StringListOut(TStringList& SL, TFormatOptions Options, Integer Xl, Integer Xr,
                                     Integer Yt, Integer Yb, Integer RowH, Integer KinsokuCnt)
{
    if (SL.Count() == 0 || !FState->FCanvas)
        return Yt;
    TCanvas& canvas = *FState->FCanvas;
    // Paper units are taken as device units at the resolution, so that the fitter's twips
    // cancel out and its results come out in paper units.
    const Integer resolution =
        FState->FGeometry.xResolution > 0 ? FState->FGeometry.xResolution : kPaperUnitsPerInch;
    const double charHeight = double(Int64(canvas.Font().Height()) * 1440) / resolution;
    const double lineWidth = double(std::llabs(Int64(Xr) - Xl) * 1440) / resolution;
    const Int64 avail = std::llabs(Int64(Yb) - Yt);
    const HFONT font = canvas.Font().Handle();
    const bool strict = FState->FStrictLineBreak;
    const auto width = [&canvas](std::u16string_view text) { return Int64(canvas.TextWidth(String(text))); };

    // The JLReq rule set fits a row at its characters' own widths, moves the kinsoku marks
    // and only then sets the row to the column: widened away from punctuation, pressed in
    // the punctuation's blank halves first, a pulled-in 、。 hanging when that is on.
    const Int64 column = std::llabs(Int64(Xr) - Xl);
    const Int64 em = width(u"\u3000");
    const bool hanging = FState->FHangingPunctuation;
    const auto setJLReqRow = [&](const String& s, String& rest, String& drawn, Integer& offset,
                                 Integer& count, TDXArray& dx) {
        Integer consumed = 0;
        FormatTextLine(std::u16string_view(s), font, resolution, charHeight, lineWidth,
                       Options * TFormatOptions{foKerning}, offset, count, dx, consumed, lbJLReq);
        rest.assign(s, std::size_t(consumed));
        const Integer own = qvprev::MoveKinsokuMarks(s, count, rest, drawn, KinsokuCnt, true);
        const std::u16string_view pulled = std::u16string_view(drawn).substr(std::size_t(own));
        dx.resize(std::size_t(count), 0);
        ForEachCluster(pulled, [&](std::size_t first, std::size_t units) {
            dx[std::size_t(own) + first] = SaturatedInteger(width(pulled.substr(first, units)));
            for (std::size_t u = 1; u < units; ++u)
                dx[std::size_t(own) + first + u] = 0;
        });
        const bool widen = Options.Contains(foEven) || (Options.Contains(foJustify) && !rest.empty());
        const bool hang = hanging && textfit::IsHangingMark(pulled);
        textfit::SetJLReqRow(drawn, dx, column, em, widen, hang);
        offset = 0;
        if (Options.Contains(foRight) || Options.Contains(foCenter)) {
            const std::size_t end = hang ? std::size_t(own) : dx.size();
            Int64 total = 0;
            for (std::size_t i = 0; i < end; ++i)
                total += dx[i];
            offset = SaturatedInteger(column - total);
            if (Options.Contains(foCenter))
                offset /= 2;
        }
    };

    Int64 row = 0;
    Integer offset = 0;
    Integer count = 0;
    TDXArray dx;
    String rest;
    String drawn;
    const Integer paragraphs = SL.Count();
    for (Integer n = 0; n < paragraphs; ++n) {
        String s = SL[0];
        if (s.empty()) {
            if (Int64(RowH) * row > avail)
                break;
            ++row; // an empty paragraph takes one row
            SL.Delete(0);
            continue;
        }
        while (!s.empty()) {
            if (Int64(RowH) * row > avail) {
                SL.Put(0, s);
                return SaturatedInteger(Yt + Int64(RowH) * row);
            }
            if (strict) {
                setJLReqRow(s, rest, drawn, offset, count, dx);
            } else {
                FormatTextLine(s, font, resolution, charHeight, lineWidth, Options, offset, count, dx, rest);
                qvprev::ApplyKinsoku(s, count, dx, rest, drawn, KinsokuCnt, false, width);
            }
            const HDC dc = canvas.Handle();
            SetBkMode(dc, TRANSPARENT);
            ExtTextOutW(dc, SaturatedInteger(Int64(Xl) + offset), SaturatedInteger(Yt + Int64(RowH) * row), 0,
                        nullptr, drawn.data(), UINT(count), dx.data());
            ++row;
            s.swap(rest);
        }
        SL.Delete(0);
    }
    return SaturatedInteger(Yt + Int64(RowH) * row);
}

Integer TCustomqvPrev::TextOutFile(Integer Yt, Integer Xl, Integer Xr, Integer RowH, const String& FileName)
{
    if (!FState->FCanvas)
        return Yt;
    // Lines that do not fit on the page go with the list.
    const auto lines = std::make_unique<TStringList>();
    lines->LoadFromFile(FileName);
    if (lines->Count() == 0)
        return Yt;
    // The last row's top: a row reaches a cell height below it, and must stay on the paper.
    const Int64 lastTop =
        Int64(FState->FGeometry.paperHeight) - FState->FBottomMargin - FState->FCanvas->TextExtent(u"Hg").cy;
    if (lastTop < Yt)
        return Yt;
    return StringListOut(*lines, TFormatOptions{foJustify}, Xl, Xr, Yt, SaturatedInteger(lastTop), RowH, 2);
}
