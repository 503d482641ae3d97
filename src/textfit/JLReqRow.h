// SPDX-License-Identifier: MIT
// Setting a row of Japanese text to its width in the JLReq rule set's order: a row is
// widened between its characters but never next to punctuation, and pressed first in the
// blank half that full-width punctuation carries, only then between its characters.
#pragma once

#include "textfit/FormatOptions.h"

#include <string_view>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

namespace textfit {

// Row is the row's text and DX its advances, one per UTF-16 unit (a cluster's on its first
// unit, 0 on the others), each cluster at its own width; Width is the width to set the row
// to (the sum of its advances) and Em the font's em, all in the same units. DX is changed in
// place:
// - a row narrower than Width is widened to it when Widen is set (a justified row): the room
//   goes in equal parts (the remainder a unit at a time from the first) into the gaps
//   between characters where neither is punctuation (classes cl-01 to cl-08) and that lie
//   in no Latin word or number; a row without such a gap takes it in all its gaps;
// - a row wider than Width is pressed: first the blank half of its full-width punctuation
//   (the part of a mark's advance beyond half an em: after a closing bracket, full stop or
//   comma, before an opening bracket, both sides of a middle dot), shared in proportion,
//   then whatever is still missing evenly over all its gaps; a row of one character stays;
// - Hanging: the row's last cluster (a 、 or 。 that the line-start rule brought) hangs
//   past Width: the clusters before it are set to Width as above, it follows them.
void SetJLReqRow(std::u16string_view Row, TDXArray& DX, Int64 Width, Int64 Em, bool Widen, bool Hanging);

// Whether a text is a single full-width comma or full stop, which may hang past a row's end.
bool IsHangingMark(std::u16string_view Text);

} // namespace textfit

#pragma GCC visibility pop
