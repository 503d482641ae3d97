// SPDX-License-Identifier: MIT
#include "textfit/JLReqRow.h"

#include "textfit/SpreadEvenly_p.h"

#include "platform/rtl/Clusters.h"
#include "textfit/JapaneseClasses.h"

#include <algorithm>
#include <vector>

namespace textfit {

namespace {

struct RowCluster {
    std::size_t first = 0; // its unit in the row, where its advance is
    char32_t base = 0;
    JapaneseClass kind = JapaneseClass::Other;
};

// Of the row 日本、語 only the gap between 日 and 本 is a point, since the others touch the comma; 日
// then takes the whole room. The last cluster has no gap after it, so its advance is left alone.
void WidenRow(const std::vector<RowCluster>& row, TDXArray& dx, Int64 room)
{
    std::vector<std::size_t> points;
    std::vector<std::size_t> gaps;
    points.reserve(row.size());
    gaps.reserve(row.size());
    for (std::size_t k = 0; k + 1 < row.size(); ++k) {
        gaps.push_back(row[k].first);
        const RowCluster& a = row[k];
        const RowCluster& b = row[k + 1];
        if (!IsPunctuation(a.kind) && !IsPunctuation(b.kind) &&
            !(IsWordCharacter(a.base) && IsWordCharacter(b.base)))
            points.push_back(a.first);
    }
    SpreadEvenly(dx, points.empty() ? gaps : points, room);
}

void PressRow(const std::vector<RowCluster>& row, TDXArray& dx, Int64 need, Int64 em)
{
    // The blank halves of the punctuation: where each lies (the advance that holds it) and
    // how much of it there is.
    struct Blank {
        std::size_t at;
        Int64 amount;
    };
    std::vector<Blank> blanks;
    for (std::size_t k = 0; k < row.size(); ++k) {
        // With em 1000 a bracket of advance 1000 has 500 blank; one of advance 500 or less has
        // none to give.
        const Int64 blank = std::max<Int64>(0, dx[row[k].first] - em / 2);
        if (blank == 0)
            continue;
        switch (row[k].kind) {
        case JapaneseClass::ClosingBracket:
        case JapaneseClass::FullStop:
        case JapaneseClass::Comma:
            blanks.push_back({row[k].first, blank});
            break;
        // The blank lies on the left of the glyph, so the advance before it is the one to shorten;
        // at the row's start there is none, and the blank stays.
        case JapaneseClass::OpeningBracket:
            if (k > 0)
                blanks.push_back({row[k - 1].first, blank});
            break;
        case JapaneseClass::MiddleDot:
            if (k > 0)
                blanks.push_back({row[k - 1].first, blank / 2});
            blanks.push_back({row[k].first, blank - blank / 2});
            break;
        default:
            break;
        }
    }
    Int64 available = 0;
    for (const Blank& b : blanks)
        available += b.amount;
    const Int64 taken = std::min(need, available);
    if (taken > 0) {
        std::vector<Int64> parts;
        Int64 given = 0;
        for (const Blank& b : blanks) {
            // Shares are rounded down: 100 from three blanks of 500 gives 33 each, and the loop
            // below hands the missing unit to the first. One pass suffices, as no more units are
            // missing than there are blanks with room for one.
            parts.push_back(taken * b.amount / available);
            given += parts.back();
        }
        for (std::size_t i = 0; given < taken && i < blanks.size(); ++i) {
            if (parts[i] < blanks[i].amount) {
                ++parts[i];
                ++given;
            }
        }
        // Two blanks can share an advance: in 」「 both lie on 」, whose 1000 may shrink by 500
        // twice, to 0. Hence the subtraction from the current value.
        for (std::size_t i = 0; i < blanks.size(); ++i)
            dx[blanks[i].at] = SaturatedInteger(Int64(dx[blanks[i].at]) - parts[i]);
    }
    std::vector<std::size_t> gaps;
    for (std::size_t k = 0; k + 1 < row.size(); ++k)
        gaps.push_back(row[k].first);
    SpreadEvenly(dx, gaps, -(need - taken));
}

} // namespace

void SetJLReqRow(std::u16string_view Row, TDXArray& DX, Int64 Width, Int64 Em, bool Widen, bool Hanging)
{
    std::vector<RowCluster> row;
    // The shorter of the two lengths bounds the work, so no unit lacks an advance.
    const std::size_t units = std::min(Row.size(), DX.size());
    row.reserve(units);
    ForEachCluster(Row.substr(0, units), [&](std::size_t first, std::size_t) {
        std::size_t n = 0;
        const char32_t base = CodePointAt(Row, first, n);
        row.push_back({first, base, ClassOf(base)});
    });
    // A hanging mark takes no part: the row ends where it begins.
    std::size_t last = units;
    // A row of one cluster is never hung, or nothing would be left to set.
    if (Hanging && row.size() >= 2) {
        last = row.back().first;
        row.pop_back();
    }
    if (row.empty())
        return;
    Int64 natural = 0;
    for (std::size_t j = 0; j < last; ++j)
        natural += DX[j];
    if (natural < Width && Widen)
        WidenRow(row, DX, Width - natural);
    else if (natural > Width)
        PressRow(row, DX, natural - Width, Em);
}

bool IsHangingMark(std::u16string_view Text)
{
    // ASCII . and , belong to the same classes, so the bound 0x0100 is what keeps them from
    // hanging.
    if (Text.empty() || Text[0] < 0x0100 || ClusterUnitsAt(Text, 0) != Text.size())
        return false;
    const JapaneseClass kind = ClassOf(Text[0]);
    return kind == JapaneseClass::FullStop || kind == JapaneseClass::Comma;
}

} // namespace textfit
