// SPDX-License-Identifier: MIT
// Where each glyph of a text goes: positions along the baseline from the text's reference
// point, in logical units, from the font's integer advances or from a caller's advance
// array. Drawing places glyphs exactly here, so the ink follows the measured extent.
#pragma once

#include "platform/text/FontInstance_p.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

struct PlacedGlyph {
    std::uint16_t slot = 0; // face of the font's chain
    std::uint32_t glyph = 0;
    double pen = 0.0;             // start of its slot along the baseline (a mark of a
                                  //   cluster: its own place along the baseline)
    double rise = 0.0;            // lying glyphs: raised above the baseline (marks)
    double slotLength = 0.0;      // its advance along the baseline
    bool upright = false;         // a vertical form standing against the baseline
    double xOffset = 0.0;         // upright: from the vertical origin to the glyph origin,
    double yOffset = 0.0;         //   logical units, y growing upwards
    double verticalAdvance = 0.0; // upright: height of its vertical box before the font's
                                  //   horizontal scale
    // The characters the glyph shows: its character; a cluster's first glyph all of the
    // cluster's, its other glyphs none.
    std::u32string text;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    double width = 0.0; // sum of the advances (or of the advance array)
};

// Lays out a text a cluster at a time (a character with its combining marks and variation
// selectors, shaped whole: see rtl/Clusters.h). With `dx` (one entry per UTF-16 unit), each
// cluster starts at the sum of the entries before it and takes all of its own entries;
// clusters beyond the array's end use their own advances. With `rises` (one entry per unit),
// each cluster is raised above the baseline by the sum of the entries before it.
TextLayout LayoutText(const FontInstance& font, std::u16string_view text, std::span<const int> dx = {},
                      std::span<const int> rises = {});

} // namespace platform::text
