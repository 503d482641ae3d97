// SPDX-License-Identifier: MIT
// Creating fonts and measuring text on a DC.
#include "platform/text/FontObject_p.h"
#include "platform/text/GdiText.h"

#include <algorithm>

using namespace platform;
using namespace platform::text;

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (!font)
        return nullptr;
    return RegisterObject(std::make_shared<FontObject>(*font));
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics)
{
    if (!dc || !metrics)
        return FALSE_;
    *metrics = CurrentFont(*dc).Realized().Metrics();
    return TRUE_;
}

BOOL GetCharWidthW(HDC dc, UINT first, UINT last, int* widths)
{
    if (!dc || !widths || last < first)
        return FALSE_;
    const FontInstance& font = CurrentFont(*dc).Realized();
    for (UINT c = first;; ++c) {
        widths[c - first] = font.Advance(char32_t(c));
        if (c == last)
            break;
    }
    return TRUE_;
}

BOOL GetTextExtentPoint32W(HDC dc, const WCHAR* text, int count, SIZE* size)
{
    if (!dc || !size || count < 0 || (count > 0 && !text))
        return FALSE_;
    *size =
        CurrentFont(*dc).Realized().Extent(std::u16string_view(count > 0 ? text : u"", std::size_t(count)));
    return TRUE_;
}

std::vector<KERNINGPAIR> GetKerningPairsW(HDC dc)
{
    if (!dc)
        return {};
    return CurrentFont(*dc).Realized().KerningPairs();
}

DWORD GetKerningPairsW(HDC dc, DWORD count, KERNINGPAIR* pairs)
{
    if (!dc)
        return 0;
    const std::vector<KERNINGPAIR> all = GetKerningPairsW(dc);
    if (!pairs)
        return DWORD(all.size());
    const std::size_t n = std::min<std::size_t>(count, all.size());
    std::copy_n(all.begin(), n, pairs);
    return DWORD(n);
}
