// SPDX-License-Identifier: MIT
// A checker of set rows against the line-breaking rules: given the rows a paragraph was set
// in (their text, start and advances), it counts what a typesetter would reject.
#pragma once

#include "platform/rtl/Clusters.h"
#include "preview/Kinsoku.h"
#include "textfit/JapaneseClasses.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace rowrules {

struct SetRow {
    Integer x = 0;
    String text;
    std::vector<Integer> dx;
};

struct Faults {
    int prohibitedStart = 0;    // a row begins with a mark that must not begin one
    int prohibitedEnd = 0;      // a row ends with a mark that must not end one
    int splitInseparable = 0;   // "——" or "……" split between rows (JLReq)
    int brokenWord = 0;         // a Latin word or number split between rows (JLReq)
    int splitCluster = 0;       // a row begins with a combining mark or variation selector
    int spaceStart = 0;         // a row begins with a space
    int offColumn = 0;          // a justified row does not end within a unit of the column's end
    int spaceAtPunctuation = 0; // a justified row widened next to punctuation (JLReq)
    std::vector<String> where;  // the rows at each fault (the row before too, at a break)
    int Total() const
    {
        return prohibitedStart + prohibitedEnd + splitInseparable + brokenWord + splitCluster + spaceStart +
               offColumn + spaceAtPunctuation;
    }
};

inline char32_t FirstOf(std::u16string_view text)
{
    std::size_t units = 0;
    return text.empty() ? 0 : CodePointAt(text, 0, units);
}

inline std::size_t LastClusterStart(std::u16string_view text)
{
    std::size_t last = 0;
    ForEachCluster(text, [&](std::size_t first, std::size_t) { last = first; });
    return last;
}

inline char32_t LastOf(std::u16string_view text)
{
    return FirstOf(text.substr(LastClusterStart(text)));
}

// Checks the rows of one paragraph, Text, set justified in the column ending at `right` with
// no limit on the marks the rules move. Width gives a cluster's own advance.
inline Faults Check(const std::vector<SetRow>& rows, std::u16string_view text, bool jlreq, Integer right,
                    const std::function<Integer(std::u16string_view)>& width)
{
    Faults f;
    std::size_t at = 0; // where the row begins in the paragraph
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const String& t = rows[i].text;
        if (t.empty())
            continue;
        // The spaces the row does not begin with were dropped at the break.
        bool spaced = false;
        while (at < text.size() && IsSpaceChar(text[at]) && text[at] != t[0]) {
            ++at;
            spaced = true;
        }
        at += t.size();
        const bool last = i + 1 == rows.size();
        if (i > 0) {
            const bool dotWord = jlreq && t[0] == u'.' && t.size() > 1 &&
                                 textfit::IsWordCharacter(FirstOf(std::u16string_view(t).substr(1)));
            const int before = f.Total();
            // In the JLReq set a Latin mark after the spaces of a break begins a word.
            f.prohibitedStart +=
                qvprev::IsKinsokuCloseMark(t[0], jlreq) && !dotWord && !(jlreq && spaced && t[0] < 0x0100);
            f.splitCluster += ExtendsCluster(FirstOf(t));
            f.spaceStart += IsSpaceChar(t[0]);
            const String& previous = rows[i - 1].text;
            if (jlreq && !previous.empty()) {
                const char32_t a = LastOf(previous), b = FirstOf(t);
                f.splitInseparable += textfit::ClassOf(a) == textfit::JapaneseClass::Inseparable &&
                                      textfit::ClassOf(b) == textfit::JapaneseClass::Inseparable;
                // A word longer than a row is cut where the row ends: only a row that had
                // another place to end counts.
                const bool couldEnd = std::any_of(previous.begin(), previous.end(), [](char16_t c) {
                    return IsSpaceChar(c) || (c >= 0x0100 && !textfit::IsWordCharacter(c));
                });
                f.brokenWord +=
                    !spaced && couldEnd && textfit::IsWordCharacter(a) && textfit::IsWordCharacter(b);
            }
            if (f.Total() > before)
                f.where.push_back(rows[i - 1].text + u" | " + t);
        }
        if (!last) {
            const int before = f.Total();
            f.prohibitedEnd += qvprev::IsKinsokuOpenMark(t[LastClusterStart(t)], jlreq);
            // The row's end: the start of its last character plus, in the JLReq set, the
            // advance it is set in (a pressed closing mark ends there), else its own width.
            const std::size_t lastStart = LastClusterStart(t);
            const Integer start =
                rows[i].x + std::accumulate(rows[i].dx.begin(), rows[i].dx.begin() + lastStart, 0);
            const Integer end =
                start + (jlreq ? rows[i].dx[lastStart] : width(std::u16string_view(t).substr(lastStart)));
            // A row cut inside a word, with no place where the standard rules widen it,
            // keeps its width.
            const bool widens =
                jlreq || std::any_of(t.begin() + 1, t.end(), [](char16_t c) { return IsBreakChar(c); });
            f.offColumn += widens && std::abs(end - right) > 1;
            if (jlreq) {
                std::size_t prev = 0;
                bool first = true;
                ForEachCluster(t, [&](std::size_t at, std::size_t) {
                    if (!first) {
                        const auto k1 = textfit::ClassOf(FirstOf(std::u16string_view(t).substr(prev)));
                        const auto k2 = textfit::ClassOf(FirstOf(std::u16string_view(t).substr(at)));
                        const Integer own = width(std::u16string_view(t).substr(prev, at - prev));
                        // The fitter's own advances may differ from the page font's by a
                        // unit of rounding.
                        if ((textfit::IsPunctuation(k1) || textfit::IsPunctuation(k2)) &&
                            rows[i].dx[prev] > own + 1)
                            ++f.spaceAtPunctuation;
                    }
                    prev = at;
                    first = false;
                });
            }
            if (f.Total() > before)
                f.where.push_back(t);
        }
    }
    return f;
}

} // namespace rowrules
