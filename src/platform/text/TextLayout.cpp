// SPDX-License-Identifier: MIT
#include "platform/text/TextLayout_p.h"

namespace platform::text {

TextLayout LayoutText(const FontInstance& font, std::u16string_view text, std::span<const int> dx)
{
    TextLayout layout;
    layout.glyphs.reserve(text.size());
    FaceChain& chain = font.Chain();
    double pen = 0.0;
    ForEachCodePoint(text, [&](char32_t cp, std::size_t first, std::size_t count) {
        double step = 0.0;
        if (first >= dx.size())
            step = font.Advance(cp);
        else if (count == 1 || first + 1 >= dx.size())
            step = dx[first];
        else
            step = double(dx[first]) + dx[first + 1];
        const CharGlyph& g = chain.Glyph(cp);
        if (g.drawn) {
            PlacedGlyph placed;
            placed.slot = g.slot;
            placed.glyph = g.glyph;
            placed.pen = pen;
            placed.slotLength = step;
            placed.character = cp;
            if (font.Vertical()) {
                const VerticalChar& v = chain.Vertical(cp);
                if (v.upright) {
                    placed.upright = true;
                    placed.glyph = v.glyph;
                    placed.xOffset = v.xOffset * font.Em();
                    placed.yOffset = v.yOffset * font.Em();
                    placed.verticalAdvance = v.advance * font.Em();
                }
            }
            layout.glyphs.push_back(placed);
        }
        pen += step;
    });
    layout.width = pen;
    return layout;
}

} // namespace platform::text
