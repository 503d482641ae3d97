// SPDX-License-Identifier: MIT
#include "platform/text/FaceNames_p.h"

#include <array>
#include <utility>

namespace platform::text {

namespace {

// Folds the variants under which one face name appears: full-width ASCII forms to ASCII,
// the ideographic space to a space, ASCII letters to lower case.
String FoldName(std::u16string_view name)
{
    String folded;
    folded.reserve(name.size());
    for (char16_t c : name) {
        if (c >= 0xFF01 && c <= 0xFF5E)
            c = char16_t(c - 0xFF01 + 0x21);
        else if (c == 0x3000)
            c = u' ';
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        folded.push_back(c);
    }
    return folded;
}

// Keys are folded names. Helvetica and Times are the faces the platform itself puts Arial and
// Times New Roman in place of.
constexpr std::array<std::pair<std::u16string_view, std::string_view>, 14> kSubstitutes{{
    {u"ms ゴシック", "IPAGothic"},
    {u"ms gothic", "IPAGothic"},
    {u"ms pゴシック", "IPAPGothic"},
    {u"ms pgothic", "IPAPGothic"},
    {u"ms 明朝", "IPAMincho"},
    {u"ms mincho", "IPAMincho"},
    {u"ms p明朝", "IPAPMincho"},
    {u"ms pmincho", "IPAPMincho"},
    {u"ms ui gothic", "IPAPGothic"},
    {u"arial", "Liberation Sans"},
    {u"times new roman", "Liberation Serif"},
    {u"courier new", "Liberation Mono"},
    {u"helvetica", "Liberation Sans"},
    {u"times", "Liberation Serif"},
}};

} // namespace

FaceName ParseFaceName(std::u16string_view name)
{
    if (!name.empty() && name.front() == u'@')
        return FaceName{String(name.substr(1)), true};
    return FaceName{String(name), false};
}

std::string SubstituteFamily(std::u16string_view family)
{
    const String folded = FoldName(family);
    for (const auto& [key, substitute] : kSubstitutes) {
        if (folded == key)
            return std::string(substitute);
    }
    return {};
}

} // namespace platform::text
