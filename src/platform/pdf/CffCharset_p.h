// SPDX-License-Identifier: MIT
// What a PDF reader needs from a font's CFF table to find a glyph by its code: whether the
// font is CID-keyed, and then the CID of each glyph (from its charset).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::pdf {

// The CID of each glyph of a CID-keyed CFF table, by glyph index; empty for a font keyed by
// glyph names, whose glyphs a reader finds by their index. Null when the table cannot be
// read (cut short, offsets beyond it).
std::optional<std::vector<std::uint16_t>> CffGlyphCids(std::string_view cff);

} // namespace platform::pdf
