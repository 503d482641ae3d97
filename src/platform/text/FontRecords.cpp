// SPDX-License-Identifier: MIT
#include "platform/text/FontRecords.h"

#include <algorithm>

String FaceNameOf(const LOGFONTW& lf)
{
    const WCHAR* begin = lf.lfFaceName;
    const WCHAR* end = std::find(begin, begin + LF_FACESIZE - 1, WCHAR(0));
    return String(begin, end);
}

void SetFaceName(LOGFONTW& lf, std::u16string_view name)
{
    const std::size_t n = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), WCHAR(0));
    std::copy_n(name.begin(), n, lf.lfFaceName);
}
