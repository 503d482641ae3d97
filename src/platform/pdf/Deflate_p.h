// SPDX-License-Identifier: MIT
// Flate compression of whole buffers (a page's content, a picture's rows, a font) with
// libdeflate, which compresses them faster and smaller than zlib at the same level.
#pragma once

#include <string>
#include <string_view>

namespace platform::pdf {

// The zlib-wrapped deflate stream of data, as /FlateDecode reads it.
std::string Deflate(std::string_view data);

} // namespace platform::pdf
