// SPDX-License-Identifier: MIT
// What a PDF reader needs from a font's CFF table to find a glyph by its code: whether the
// font is CID-keyed, and then the CID of each glyph (from its charset).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::pdf {

// The CID of each glyph of a CID-keyed CFF table, by glyph index; empty for a font keyed by
// glyph names, whose glyphs a reader finds by their index. Null when the table cannot be
// read (cut short, offsets beyond it).
std::optional<std::vector<std::uint16_t>> CffGlyphCids(std::string_view cff);

// Gives a CID-keyed table the CID of each glyph in `cids` (by glyph index, one per glyph of
// the table): a charset of its own appended to it, its Top DICT's offset rewritten in place.
// False, the table unchanged, when it is not CID-keyed or that offset is not written in the
// five bytes that any offset fits in.
bool ReplaceCffCharset(std::string& cff, const std::vector<std::uint16_t>& cids);

} // namespace platform::pdf
