// SPDX-License-Identifier: MIT
// Face names as documents give them: the "@" prefix of vertical-writing faces and the
// substitutes for faces that Linux does not have.
#pragma once

#include "platform/rtl/System.h"

#include <string>
#include <string_view>

namespace platform::text {

struct FaceName {
    String family;         // the name without its "@"
    bool vertical = false; // the name began with "@"
};

FaceName ParseFaceName(std::u16string_view name);

// The installed face (a fontconfig family, UTF-8) that stands in for a face that documents
// name, or an empty string when the name has no substitute. Matching ignores ASCII case
// and treats full-width Latin letters, digits and the ideographic space like their ASCII
// forms, so "ＭＳ Ｐゴシック", "MS PGothic" and "ms pgothic" are one face.
std::string SubstituteFamily(std::u16string_view family);

} // namespace platform::text
