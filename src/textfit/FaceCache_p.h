// SPDX-License-Identifier: MIT
// Measuring faces kept between calls of the line fitter.
#pragma once

#include "platform/text/GdiText.h"
#include "textfit/MeasuringFace_p.h"

#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace textfit {

// One font at the measuring height, measured through the platform on the screen's device
// context. Widths are read a block of 256 characters at a time (characters beyond U+FFFF one
// at a time, clusters of several code points one by one), the kerning pairs and the default height on first
// use; what has been read is kept. The face holds no platform object: each reading creates the measuring font
// and releases it again.
class PlatformFace final : public MeasuringFace {
public:
    // Font: the description of the measuring font (character height 4096, width 0).
    explicit PlatformFace(const LOGFONTW& font);

    Integer CharWidth(char32_t c) override;
    Integer ClusterWidth(std::u16string_view cluster) override;
    Integer Overhang() override { return overhang_; }
    const KerningTable& Kerning() override;

    // The character height, in logical units, that the platform gives this font when its
    // height is 0; at least 1.
    Integer DefaultCharHeight();

private:
    using WidthBlock = std::array<Integer, 256>;

    void ReadBlock(std::size_t block);

    LOGFONTW font_;
    Integer overhang_ = 0;
    std::array<std::unique_ptr<WidthBlock>, 256> widths_;
    std::unordered_map<char32_t, Integer> supplementaryWidths_;
    std::unordered_map<String, Integer> clusterWidths_;
    std::unique_ptr<KerningTable> kerning_;
    std::optional<Integer> defaultHeight_;
};

// The most recently used measuring faces, at most Capacity of them: enough for the faces,
// weights and styles of a busy report, each holding only the width blocks its text touched.
// A face is known by every field of its description, so a cached face measures exactly as a
// new one would.
class FaceCache {
public:
    static constexpr std::size_t Capacity = 32;

    // The face for a font description (height and width are replaced by the measuring
    // ones). The reference stays valid until the next call.
    PlatformFace& Face(const LOGFONTW& font);

    // The cache of the process. Callers hold Lock() while they use a face.
    static FaceCache& Instance();
    std::mutex& Lock() { return lock_; }

private:
    struct Entry {
        LOGFONTW font;
        std::unique_ptr<PlatformFace> face;
    };

    std::mutex lock_;
    std::list<Entry> entries_; // most recently used first
};

} // namespace textfit
