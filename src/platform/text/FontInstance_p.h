// SPDX-License-Identifier: MIT
// A logical font realized at its logical size: the faces that draw it, the em and
// horizontal scale, its text metrics, and integer advances per character (remembered, so
// asking one character at a time stays cheap). Measuring and laying out text both use
// these advances, so what is drawn covers exactly what was measured.
#pragma once

#include "platform/text/FaceChain_p.h"
#include "platform/text/FontRecords.h"

#include <QRawFont>

#include <array>
#include <climits>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::text {

class FontInstance {
public:
    // The realized font for a logical font; realized fonts are shared and a few dozen
    // recently used ones are kept, so recreating the same font is cheap.
    static std::shared_ptr<const FontInstance> Realize(const LOGFONTW& lf);

    explicit FontInstance(const LOGFONTW& lf);

    const LOGFONTW& LogFont() const { return lf_; }
    const TEXTMETRICW& Metrics() const { return tm_; }
    FaceChain& Chain() const { return *chain_; }
    double Em() const { return em_; }
    double XScale() const { return xScale_; }
    // The baseline angle in degrees, counter-clockwise.
    double Escapement() const { return lf_.lfEscapement / 10.0; }
    bool Vertical() const { return vertical_; }
    bool Antialiased() const { return lf_.lfQuality != 3; }

    // The advance of one UTF-16 code unit along the baseline, in logical units: the
    // platform's character width. A surrogate alone has the replacement character's width.
    int CharWidth(char16_t unit) const { return Advance(unit); }
    // The advance of a code point along the baseline (vertical advance for characters that
    // stand upright in a vertical face). Inline for the character widths already known.
    int Advance(char32_t cp) const
    {
        if (cp < 0xD800) {
            if (const auto& page = advances_[cp / kPageSize]) {
                if (const int advance = (*page)[cp % kPageSize]; advance != kUnknownAdvance)
                    return advance;
            }
        }
        return FirstAdvance(cp);
    }
    // The advance of a cluster (a character with its combining marks and variation
    // selectors, see rtl/Clusters.h), shaped whole; a cluster of one code point has that
    // character's advance.
    int ClusterAdvance(std::u16string_view cluster) const;
    // The extent of a text: the sum of its clusters' advances by the cell height.
    TSize Extent(std::u16string_view text) const;
    // The underline and strike-out bands: their tops from the top of the cell and their
    // thicknesses, logical units.
    double UnderlineTop() const;
    double UnderlineThickness() const;
    double StrikeOutTop() const;
    double StrikeOutThickness() const;
    // The face's kerning pairs at this size (amounts rounded; pairs that round to 0 left out).
    std::vector<KERNINGPAIR> KerningPairs() const;

    // The Qt font that draws the chain's face `slot` at this em, bold when the font is
    // (invalid when Qt cannot draw that file; see FontFace::QtFont).
    QRawFont DrawingFont(std::uint16_t slot) const;

private:
    static constexpr int kUnknownAdvance = INT_MIN;
    // Advance() for a character not measured yet, or outside the first planes' usual range.
    int FirstAdvance(char32_t cp) const;
    int ComputeAdvance(char32_t cp) const;

    LOGFONTW lf_;
    FaceChain* chain_ = nullptr;
    double em_ = 0.0;
    double xScale_ = 1.0;
    bool vertical_ = false;
    TEXTMETRICW tm_;
    static constexpr std::size_t kPageSize = 256;
    mutable std::vector<std::unique_ptr<std::array<int, kPageSize>>> advances_;
    mutable std::vector<std::optional<QRawFont>> drawingFonts_;
    mutable std::unordered_map<std::u16string, int> clusterAdvances_;
};

// Calls fn(codePoint, firstUnit, unitCount) for each character of a UTF-16 text; a lone
// surrogate is U+FFFD.
template <typename Fn> void ForEachCodePoint(std::u16string_view text, Fn&& fn)
{
    for (std::size_t i = 0, units = 0; i < text.size(); i += units) {
        const char32_t cp = CharacterOf(CodePointAt(text, i, units));
        fn(cp, i, units);
    }
}

} // namespace platform::text
