// SPDX-License-Identifier: MIT
// Arbitrary bytes read as a text file into a string list (a byte-order mark names UTF-8 or
// UTF-16; without one, UTF-8 when valid, CP932 otherwise). Saving writes UTF-8, which cannot
// carry a lone surrogate or a leading U+FEFF: from the first save on, what was saved reads
// back unchanged.
#include "platform/rtl/StringList.h"

#include <cstdint>
#include <cstdlib>

namespace {

String SavedAndRead(const TStrings& lines, TStringList& into)
{
    TMemoryStream saved;
    lines.SaveToStream(saved);
    saved.SetPosition(0);
    into.LoadFromStream(saved);
    return into.Text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream stream;
    stream.WriteBuffer(data, Int64(size));
    stream.SetPosition(0);
    TStringList lines;
    lines.LoadFromStream(stream);
    TStringList once, twice;
    if (SavedAndRead(lines, once) != SavedAndRead(once, twice))
        std::abort();
    return 0;
}
