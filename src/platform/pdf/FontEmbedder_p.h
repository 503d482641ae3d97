// SPDX-License-Identifier: MIT
// The faces a document's text uses, embedded at the end as subsets, with the glyphs' widths
// and vertical metrics and a map back to the characters for text extraction. A TrueType face
// becomes a CID-keyed TrueType font whose codes are the document's own (1, 2, 3... in the
// order the glyphs were first drawn) with a map from those codes to the subset's glyphs; a
// glyph drawn for different characters (the first glyph of a cluster, which stands for all
// of the cluster's characters, and the same glyph alone) gets a code for each. A CFF face
// becomes a CID-keyed font over an OpenType subset: its codes are the glyphs' CIDs, or for a
// face keyed by glyph names their indices, which its subset keeps; one per glyph. A face
// drawn in vertical lines gets a second font over the same embedded file (Identity-V).
#pragma once

#include "platform/pdf/PdfFile_p.h"
#include "platform/text/GlyphDevice_p.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct hb_face_t;

namespace platform::pdf {

class FontEmbedder {
public:
    explicit FontEmbedder(PdfFile& file) : file_(file) {}
    ~FontEmbedder();
    FontEmbedder(const FontEmbedder&) = delete;
    FontEmbedder& operator=(const FontEmbedder&) = delete;

    // True when the face can be embedded (TrueType or CFF outlines); others are drawn as
    // outlines by the caller.
    bool Embeddable(const text::FontFace& face);
    // The font's resource name ("F3") and object, horizontal or vertical, reserved at first use.
    struct FontRef {
        const std::string& name;
        int object;
    };
    FontRef Font(const text::FontFace& face, bool vertical);
    // The code of a glyph of the face, noting the characters it shows and, for upright glyphs,
    // their vertical metrics; with the glyph's width (horizontal) or its advance down the line
    // (vertical, negative), in thousandths of the em, as the font declares it.
    struct Code {
        std::uint16_t cid;
        int advance;
    };
    Code Glyph(const text::FontFace& face, std::uint32_t glyph, std::u32string_view text);
    Code UprightGlyph(const text::FontFace& face, std::uint32_t glyph, std::u32string_view text,
                      const text::UprightMetrics& metrics);
    // Writes every font used; after the last page.
    void WriteAll();

private:
    struct VerticalMetrics {
        int advance = -1000; // w1y
        int vx = 0;
        int vy = 880;
        bool known = false;
    };
    enum class Outlines { None, TrueType, Cff };
    // The codes used, each an entry: its glyph, the characters it shows, its metrics.
    struct UsedFace {
        const text::FontFace* face = nullptr;
        hb_face_t* hbFace = nullptr; // the face's file, mapped (kept for the process)
        Outlines outlines = Outlines::None;
        std::vector<std::uint16_t> cffCids; // a CID-keyed CFF face: the CID of each glyph
        std::string horizontalName, verticalName;
        int horizontal = 0, vertical = 0;   // Type0 objects
        std::vector<std::uint32_t> entryOf; // by glyph, its first entry + 1; 0: not used yet
        std::map<std::pair<std::uint32_t, std::u32string>, std::uint32_t> otherEntries; // by glyph, text
        std::vector<std::uint16_t> codes;                                               // by entry
        std::vector<std::uint32_t> glyphs;                                              // by entry
        std::vector<std::u32string> texts;                                              // by entry
        std::vector<int> widths;                                                        // by entry
        std::vector<VerticalMetrics> upright;                                           // by entry
    };
    UsedFace& Used(const text::FontFace& face);
    std::uint32_t Entry(UsedFace& used, std::uint32_t glyph, std::u32string_view text);
    std::uint32_t NewEntry(UsedFace& used, std::uint32_t glyph, std::u32string_view text);
    void Write(UsedFace& used, int ordinal);

    PdfFile& file_;
    std::unordered_map<const text::FontFace*, std::unique_ptr<UsedFace>> faces_;
    std::vector<UsedFace*> order_;
    UsedFace* last_ = nullptr; // text comes in runs of one face
    int names_ = 0;
};

} // namespace platform::pdf
