// SPDX-License-Identifier: MIT
// A font's CFF table read for the CIDs of its glyphs (the PDF writer's view of a face with
// CFF outlines). A damaged table gives nothing; nothing may crash or read out of bounds, and
// in a table that is read glyph 0 is CID 0.
#include "platform/pdf/CffCharset_p.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto cids =
        platform::pdf::CffGlyphCids(std::string_view(reinterpret_cast<const char*>(data), size));
    if (cids && !cids->empty() && (*cids)[0] != 0)
        std::abort(); // glyph 0 is always CID 0
    return 0;
}
