// SPDX-License-Identifier: MIT
#include "preview/Kinsoku.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace qvprev {

namespace {

bool InTable(std::u16string_view table, WCHAR c)
{
    return table.find(c) != std::u16string_view::npos;
}

bool WithinLimit(std::size_t taken, Integer limit)
{
    return limit < 0 || taken < std::size_t(limit);
}

} // namespace

bool IsKinsokuCloseMark(WCHAR C, bool Strict)
{
    return InTable(KinsokuCloseMarks, C) || (Strict && InTable(StrictCloseMarks, C));
}

bool IsKinsokuOpenMark(WCHAR C, bool Strict)
{
    return InTable(KinsokuOpenMarks, C) || (Strict && InTable(StrictOpenMarks, C));
}

String KinsokuPushOut(std::u16string_view Text, Integer& Count, Integer KinsokuCnt, bool Strict)
{
    if (KinsokuCnt == 0 || Count <= 1)
        return String();
    const std::size_t end = std::min(std::size_t(Count), Text.size());
    std::size_t keep = end;
    while (keep > 1 && WithinLimit(end - keep, KinsokuCnt) && IsKinsokuOpenMark(Text[keep - 1], Strict))
        --keep;
    Count = Integer(keep);
    return String(Text.substr(keep, end - keep));
}

String KinsokuPullIn(std::u16string_view Text, Integer& Count, Integer KinsokuCnt, bool Strict)
{
    if (KinsokuCnt == 0)
        return String();
    std::size_t taken = 0;
    while (taken < Text.size() && WithinLimit(taken, KinsokuCnt) && IsKinsokuCloseMark(Text[taken], Strict))
        ++taken;
    Count += Integer(taken);
    return String(Text.substr(0, taken));
}

void SpreadOverGaps(TDXArray& DX, std::u16string_view Own, Int64 Delta)
{
    if (Delta == 0)
        return;
    // The advance of every own character but the last: the gap after it.
    std::vector<std::size_t> gaps;
    const std::size_t own = std::min(Own.size(), DX.size());
    for (std::size_t i = 0; i < own;) {
        const std::size_t units = CharacterUnitsAt(Own.substr(0, own), i);
        if (i + units < own)
            gaps.push_back(i);
        i += units;
    }
    if (gaps.empty())
        return;
    const Int64 g = Int64(gaps.size());
    const Int64 q = Delta / g;
    Int64 r = Delta % g; // takes the sign of Delta
    for (const std::size_t i : gaps) {
        Int64 step = q;
        if (r > 0) {
            ++step;
            --r;
        } else if (r < 0) {
            --step;
            ++r;
        }
        DX[i] = SaturatedInteger(Int64(DX[i]) + step);
    }
}

void ApplyKinsoku(std::u16string_view Text, Integer& Count, TDXArray& DX, String& Rest, String& Drawn,
                  Integer KinsokuCnt, bool Strict, const std::function<Int64(std::u16string_view)>& Width)
{
    Int64 delta = 0;
    Integer own = Count;
    String pulled;
    const String moved = KinsokuPushOut(Text, Count, KinsokuCnt, Strict);
    if (!moved.empty()) {
        // The marks begin the next row. The room freed is what they took on this row, the
        // gaps a justified row put in front of them included: from the end of the last own
        // character, as the page font draws it, to the end of the row as the fitter laid it.
        own = Count;
        Rest.insert(0, moved);
        std::size_t last = std::size_t(own) - 1;
        if (last > 0 && IsLowSurrogate(Text[last]) && IsHighSurrogate(Text[last - 1]))
            --last;
        Int64 room = 0;
        for (std::size_t i = last; i < DX.size(); ++i)
            room += DX[i];
        delta = room - Width(Text.substr(last, std::size_t(own) - last));
    } else if (!Rest.empty()) {
        pulled = KinsokuPullIn(Rest, Count, KinsokuCnt, Strict);
        if (!pulled.empty()) {
            Rest.erase(0, pulled.size());
            delta = -Width(pulled);
        }
    }
    DX.resize(std::size_t(Count), 0);
    // Each mark at its own width, so that the last one ends where the row did; the last
    // one's advance plays no part.
    for (std::size_t i = 0; i + 1 < pulled.size(); ++i)
        DX[std::size_t(own) + i] = SaturatedInteger(Width(std::u16string_view(pulled).substr(i, 1)));
    const std::u16string_view ownText = Text.substr(0, std::size_t(own));
    SpreadOverGaps(DX, ownText, delta);
    Drawn.assign(ownText);
    Drawn += pulled;
}

} // namespace qvprev
