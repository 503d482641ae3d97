// SPDX-License-Identifier: MIT
// Flate compression of whole buffers (a page's content, a picture's rows, a font) with
// libdeflate, which compresses them faster and smaller than zlib at the same level.
#pragma once

#include <string>
#include <string_view>

namespace platform::pdf {

// The zlib-wrapped deflate stream of data, as /FlateDecode reads it: a picture, a font.
std::string Deflate(std::string_view data);
// The same for a page's content stream, at the level that suits it.
std::string DeflatePage(std::string_view content);

} // namespace platform::pdf
