// The text layer's page-image records (types 0x100..0x1FF); see Records_p.h.
#pragma once

#include "platform/gdi/Records_p.h"
#include "platform/text/FontRecords.h"

namespace platform::rec {

struct SelectFont {
    static constexpr RecordType kType = 0x100;
    LOGFONTW font;
};

// Followed by `dxCount` advances (int32) and then `count` UTF-16 units.
struct ExtTextOut {
    static constexpr RecordType kType = 0x101;
    Integer x, y;
    UINT options;
    RECT rect;
    std::uint32_t hasRect;
    std::uint32_t count;
    std::uint32_t dxCount;
};

// Followed by `count` UTF-16 units.
struct DrawText {
    static constexpr RecordType kType = 0x102;
    RECT rect;
    UINT format;
    std::uint32_t count;
};

} // namespace platform::rec
