// SPDX-License-Identifier: MIT
#include "textfit/JapaneseClasses.h"

#include <string_view>
#include <utility>

namespace textfit {

namespace {

// MakeClassTable walks these lists one UTF-16 unit at a time, so a member beyond U+FFFF would be
// entered as two surrogates.
constexpr std::u16string_view kOpeningBrackets = u"‘“（〔［｛〈《「『【｟〘〖«〝([{｢";
constexpr std::u16string_view kClosingBrackets = u"’”）〕］｝〉》」』】｠〙〗»〟)]}｣";
constexpr std::u16string_view kHyphens = u"‐〜゠–～";
constexpr std::u16string_view kDividingPunctuation = u"！？‼⁇⁈⁉!?";
constexpr std::u16string_view kMiddleDots = u"・：；:;･";
constexpr std::u16string_view kFullStops = u"。．｡.";
constexpr std::u16string_view kCommas = u"、，､,";
constexpr std::u16string_view kInseparable = u"—…‥〳〴〵";
constexpr std::u16string_view kIterationMarks = u"ヽヾゝゞ々〻";
constexpr std::u16string_view kProlongedSoundMarks = u"ーｰ";
constexpr std::u16string_view kSmallKana = u"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
                                           u"ㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿｧｨｩｪｫｬｭｮｯ";

} // namespace

namespace {

constexpr std::array<JapaneseClass, 0x10000> MakeClassTable()
{
    // Zeroed entries read as Other, the enumerator with value 0, so only the listed characters
    // need writing.
    std::array<JapaneseClass, 0x10000> t{};
    const std::pair<std::u16string_view, JapaneseClass> classes[] = {
        {kOpeningBrackets, JapaneseClass::OpeningBracket},
        {kClosingBrackets, JapaneseClass::ClosingBracket},
        {kHyphens, JapaneseClass::Hyphen},
        {kDividingPunctuation, JapaneseClass::DividingPunctuation},
        {kMiddleDots, JapaneseClass::MiddleDot},
        {kFullStops, JapaneseClass::FullStop},
        {kCommas, JapaneseClass::Comma},
        {kInseparable, JapaneseClass::Inseparable},
        {kIterationMarks, JapaneseClass::IterationMark},
        {kProlongedSoundMarks, JapaneseClass::ProlongedSoundMark},
        {kSmallKana, JapaneseClass::SmallKana},
    };
    for (const auto& [members, kind] : classes)
        for (const char16_t m : members)
            t[m] = kind;
    return t;
}

} // namespace

// The header's earlier extern declaration gives this constant external linkage; without it,
// constexpr would keep it local to this source.
constexpr std::array<JapaneseClass, 0x10000> JapaneseClassTable = MakeClassTable();

namespace {

constexpr bool IsSpace(char32_t c)
{
    return c == u' ' || c == 0x3000;
}

} // namespace

bool JLReqMayBreak(bool Standard, bool AfterInk, char32_t BeforeBefore, char32_t Before, char32_t After,
                   char32_t AfterAfter)
{
    if (After == 0 || IsSpace(Before))
        return Standard;
    // In 3.14 this refuses the break before the point, looking ahead to 1; the next test refuses
    // the one after it, looking back to 3. In 3.日 neither applies.
    if (IsWordCharacter(Before) &&
        (IsWordCharacter(After) || (JoinsWords(After) && IsWordCharacter(AfterAfter))))
        return false;
    if (JoinsWords(Before) && IsWordCharacter(BeforeBefore) && IsWordCharacter(After))
        return false;
    // The standard rules alone would split ……, as both marks lie above U+0100.
    if (ClassOf(Before) == JapaneseClass::Inseparable && ClassOf(After) == JapaneseClass::Inseparable)
        return false;
    // After abc a break before 日 is added here; before a space or a full-width letter none is.
    // Whether After may begin a row is not asked, so abc followed by 、 can also give true.
    if (!Standard && AfterInk && After >= 0x0100 && !IsSpace(After) && !IsWordCharacter(After))
        return true;
    return Standard;
}

} // namespace textfit
