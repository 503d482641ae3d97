// SPDX-License-Identifier: MIT
// Japanese line-breaking rules (kinsoku) for rows of running text: a closing mark must not
// begin a row and an opening mark must not end one. The line-end rule moves opening marks
// from the end of a row to the start of the next; the line-start rule pulls closing marks
// from the start of the next row onto the end of this one; the room freed or taken is spread
// over the gaps between the row's own characters, so that the row keeps its width.
//
// The rules move clusters whole (a character with its combining marks and variation
// selectors, a surrogate pair: rtl/Clusters.h), classed by their first character; the
// spreading treats a cluster as one character.
#pragma once

#include "platform/rtl/Clusters.h"
#include "platform/rtl/System.h"
#include "textfit/FormatOptions.h"

#include <functional>
#include <string_view>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

namespace qvprev {

// The standard tables: characters that must not begin a row, and that must not end one.
inline constexpr std::u16string_view KinsokuCloseMarks = u")]}.,｣）］｝．，」。、";
inline constexpr std::u16string_view KinsokuOpenMarks = u"([{｢（［｛「";

// The JLReq rule set (the W3C's "Requirements for Japanese Text Layout") takes the standard
// tables and adds the line-start and line-end classes cl-01 to cl-11 (textfit/
// JapaneseClasses.h): closing brackets and quotes, hyphens and the wave dash, "！？", middle
// dots and colons, full stops and commas in every width, iteration marks, the prolonged
// sound mark and the small kana never begin a row; opening brackets and quotes never end
// one. An ASCII "." that a letter or digit follows belongs to a word (".pdb", "3.14") and is
// no closing mark there.

// Whether C must not begin a row (close) or end one (open), under the standard tables or,
// with Strict, the JLReq set.
bool IsKinsokuCloseMark(WCHAR C, bool Strict);
bool IsKinsokuOpenMark(WCHAR C, bool Strict);

// The line-end rule. The row is the first Count units of Text. Takes the opening marks that
// end it, from its last character backwards, at most KinsokuCnt of them (0: none, negative:
// no limit), and never the row's first character: a row keeps at least one character of its
// own, so that the text always advances. Count loses them, and the spaces that then end the
// row (a break's spaces are not drawn); the marks are returned in their order.
String KinsokuPushOut(std::u16string_view Text, Integer& Count, Integer KinsokuCnt, bool Strict);

// The line-start rule. Text is what follows the row. Takes the closing marks that begin it,
// at most KinsokuCnt of them (0: none, negative: no limit); Count gains them; they are
// returned in their order. In the JLReq set a "." that a letter or digit follows is no
// closing mark.
String KinsokuPullIn(std::u16string_view Text, Integer& Count, Integer KinsokuCnt, bool Strict);

// Spreads Delta over the gaps between the characters of Own, the row's own characters,
// whose advances begin DX: Delta div G goes on the advance of each character but the last
// (G of them; a cluster's on its first unit) and the remainder, one unit at a time,
// on the first ones. A row of one character has no gap and keeps its advances.
void SpreadOverGaps(TDXArray& DX, std::u16string_view Own, Int64 Delta);

// Both rules, moving characters only. Text is the text the row was broken from, Count and
// Rest what the line fitter gave for it. The line-end rule runs first; only when it moves
// nothing does the line-start rule. Moved opening marks go back to the front of Rest;
// pulled-in closing marks leave Rest, and so do the spaces after them, so that the next row
// does not begin with a space. In the JLReq set no Latin mark is pulled over the spaces at
// which the row ended: it begins a word ("!!" of a command). Count becomes the row's own characters plus the
// pulled-in marks, Drawn those Count units; returns how many of them are the row's own.
Integer MoveKinsokuMarks(std::u16string_view Text, Integer& Count, String& Rest, String& Drawn,
                         Integer KinsokuCnt, bool Strict);

// One row through both rules, with the standard arithmetic. Text is the text the row was
// broken from, Count, DX and Rest what the line fitter gave for it. The line-end rule runs
// first; only when it moves nothing does the line-start rule. Moved opening marks go back to
// the front of Rest, and the room
// they took on the row (their width, and on a justified row the gaps in front of them) is
// spread over the row's own gaps; pulled-in closing marks leave Rest, are drawn after the
// row's own characters each at its width (the last one's advance 0), and the own characters
// are pressed together by their width. Either way the row keeps its width.
// Width measures a text in the font the row is drawn in. Drawn gets the row's Count units
// (its own characters, then the pulled-in marks); DX ends with exactly Count entries.
void ApplyKinsoku(std::u16string_view Text, Integer& Count, TDXArray& DX, String& Rest, String& Drawn,
                  Integer KinsokuCnt, bool Strict, const std::function<Int64(std::u16string_view)>& Width);

} // namespace qvprev

#pragma GCC visibility pop
