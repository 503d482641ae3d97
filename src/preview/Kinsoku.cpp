// SPDX-License-Identifier: MIT
#include "preview/Kinsoku.h"
#include "platform/rtl/Clusters.h"

#include "textfit/JapaneseClasses.h"
#include "textfit/SpreadEvenly_p.h"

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

// Whether the cluster at index i of Text must not begin a row; in the JLReq set an ASCII
// "." that a letter or digit follows begins a word instead.
bool ClosesAt(std::u16string_view text, std::size_t i, bool strict)
{
    if (!IsKinsokuCloseMark(text[i], strict))
        return false;
    if (strict && text[i] == u'.' && i + 1 < text.size()) {
        std::size_t units = 0;
        return !textfit::IsWordCharacter(CodePointAt(text, i + 1, units));
    }
    return true;
}

} // namespace

bool IsKinsokuCloseMark(WCHAR C, bool Strict)
{
    return InTable(KinsokuCloseMarks, C) ||
           (Strict && textfit::IsLineStartProhibited(textfit::ClassOf(char32_t(C))));
}

bool IsKinsokuOpenMark(WCHAR C, bool Strict)
{
    return InTable(KinsokuOpenMarks, C) ||
           (Strict && textfit::IsLineEndProhibited(textfit::ClassOf(char32_t(C))));
}

String KinsokuPushOut(std::u16string_view Text, Integer& Count, Integer KinsokuCnt, bool Strict)
{
    if (KinsokuCnt == 0 || Count <= 1)
        return String();
    const std::size_t end = std::min(std::size_t(Count), Text.size());
    const std::size_t firstEnd = ClusterUnitsAt(Text, 0); // the row keeps its first cluster
    std::size_t moved = end;                              // where the moved marks begin
    std::size_t taken = 0;
    while (moved > firstEnd && WithinLimit(taken, KinsokuCnt)) {
        const std::size_t start = ClusterStartBefore(Text, moved);
        if (start < firstEnd || !IsKinsokuOpenMark(Text[start], Strict))
            break;
        moved = start;
        ++taken;
    }
    if (moved == end)
        return String();
    // The spaces in front of the marks were the break's: they end no row.
    std::size_t own = moved;
    while (own > firstEnd && IsSpaceChar(Text[own - 1]))
        --own;
    Count = Integer(own);
    return String(Text.substr(moved, end - moved));
}

String KinsokuPullIn(std::u16string_view Text, Integer& Count, Integer KinsokuCnt, bool Strict)
{
    if (KinsokuCnt == 0)
        return String();
    std::size_t taken = 0;
    std::size_t clusters = 0;
    while (taken < Text.size() && WithinLimit(clusters, KinsokuCnt) && ClosesAt(Text, taken, Strict)) {
        taken += ClusterUnitsAt(Text, taken);
        ++clusters;
    }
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
    ForEachCluster(Own.substr(0, own), [&](std::size_t first, std::size_t units) {
        if (first + units < own)
            gaps.push_back(first);
    });
    textfit::SpreadEvenly(DX, gaps, Delta);
}

Integer MoveKinsokuMarks(std::u16string_view Text, Integer& Count, String& Rest, String& Drawn,
                         Integer KinsokuCnt, bool Strict)
{
    String pulled;
    // Whether the row ended at spaces, which the fitter dropped: in the JLReq set a Latin
    // mark after them begins a word of its own ("!!" of a command) and is not pulled back.
    const bool spaced = Text.size() > std::size_t(Count) + Rest.size() && !Rest.empty() && Rest[0] < 0x0100;
    const String moved = KinsokuPushOut(Text, Count, KinsokuCnt, Strict);
    const Integer own = Count;
    if (!moved.empty()) {
        Rest.insert(0, moved);
    } else if (!Rest.empty() && !(Strict && spaced)) {
        pulled = KinsokuPullIn(Rest, Count, KinsokuCnt, Strict);
        if (!pulled.empty()) {
            // The spaces after the marks are the break's now: the next row does not begin
            // with them. A space that carries a mark is a character and stays.
            std::size_t drop = pulled.size();
            while (drop < Rest.size() && IsSpaceChar(Rest[drop]) && ClusterUnitsAt(Rest, drop) == 1)
                ++drop;
            Rest.erase(0, drop);
        }
    }
    Drawn.assign(Text.substr(0, std::size_t(own)));
    Drawn += pulled;
    return own;
}

void ApplyKinsoku(std::u16string_view Text, Integer& Count, TDXArray& DX, String& Rest, String& Drawn,
                  Integer KinsokuCnt, bool Strict, const std::function<Int64(std::u16string_view)>& Width)
{
    const Integer fitted = Count;
    const Integer own = MoveKinsokuMarks(Text, Count, Rest, Drawn, KinsokuCnt, Strict);
    const std::u16string_view ownText = Text.substr(0, std::size_t(own));
    const std::u16string_view pulled = std::u16string_view(Drawn).substr(std::size_t(own));
    Int64 delta = 0;
    if (own < fitted) {
        // Marks (and the spaces before them) left the row. The room freed is what they took
        // on this row, the gaps a justified row put in front of them included: from the end
        // of the last own character, as the page font draws it, to the end of the row as the
        // fitter laid it.
        const std::size_t last = ClusterStartBefore(ownText, ownText.size());
        Int64 room = 0;
        for (std::size_t i = last; i < DX.size(); ++i)
            room += DX[i];
        delta = room - Width(ownText.substr(last));
    } else if (!pulled.empty()) {
        delta = -Width(pulled);
    }
    DX.resize(std::size_t(Count), 0);
    // Each mark at its own width, so that the last one ends where the row did; the last
    // one's advance plays no part.
    ForEachCluster(pulled, [&](std::size_t first, std::size_t units) {
        DX[std::size_t(own) + first] =
            first + units < pulled.size() ? SaturatedInteger(Width(pulled.substr(first, units))) : 0;
        for (std::size_t u = 1; u < units; ++u)
            DX[std::size_t(own) + first + u] = 0;
    });
    SpreadOverGaps(DX, ownText, delta);
}

} // namespace qvprev
