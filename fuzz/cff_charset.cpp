// SPDX-License-Identifier: MIT
// A font's CFF table read for the CIDs of its glyphs, given them back as a charset of the
// writer's own and read again (the PDF writer's view of a face with CFF outlines). A damaged
// table gives nothing; nothing may crash or read or write out of bounds.
#include "platform/pdf/CffCharset_p.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string table(reinterpret_cast<const char*>(data), size);
    const auto cids = platform::pdf::CffGlyphCids(table);
    if (!cids || cids->empty())
        return 0;
    std::vector<std::uint16_t> reversed(cids->rbegin(), cids->rend() - 1);
    reversed.insert(reversed.begin(), 0);
    if (platform::pdf::ReplaceCffCharset(table, reversed))
        (void)platform::pdf::CffGlyphCids(table);
    return 0;
}
