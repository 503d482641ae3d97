// SPDX-License-Identifier: MIT
#include "textfit/JapaneseClasses.h"

#include <string_view>

namespace textfit {

namespace {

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

bool In(std::u16string_view table, char32_t c)
{
    return c <= 0xFFFF && table.find(char16_t(c)) != std::u16string_view::npos;
}

} // namespace

JapaneseClass ClassOf(char32_t c)
{
    // Letters, digits and ideographs are the common case and belong to no class.
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
        (c >= 0x4E00 && c <= 0x9FFF))
        return JapaneseClass::Other;
    if (In(kOpeningBrackets, c))
        return JapaneseClass::OpeningBracket;
    if (In(kClosingBrackets, c))
        return JapaneseClass::ClosingBracket;
    if (In(kHyphens, c))
        return JapaneseClass::Hyphen;
    if (In(kDividingPunctuation, c))
        return JapaneseClass::DividingPunctuation;
    if (In(kMiddleDots, c))
        return JapaneseClass::MiddleDot;
    if (In(kFullStops, c))
        return JapaneseClass::FullStop;
    if (In(kCommas, c))
        return JapaneseClass::Comma;
    if (In(kInseparable, c))
        return JapaneseClass::Inseparable;
    if (In(kIterationMarks, c))
        return JapaneseClass::IterationMark;
    if (In(kProlongedSoundMarks, c))
        return JapaneseClass::ProlongedSoundMark;
    if (In(kSmallKana, c))
        return JapaneseClass::SmallKana;
    return JapaneseClass::Other;
}

bool IsWordCharacter(char32_t c)
{
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return true;
    if (c < 0xC0)
        return false;
    if (c <= 0x024F) // Latin-1 letters and Latin Extended, without × and ÷
        return c != 0xD7 && c != 0xF7;
    if (c >= 0x0370 && c <= 0x052F) // Greek and Cyrillic
        return true;
    return (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
}

namespace {

// Marks that join the letters or digits on both sides into one word or number.
bool JoinsWords(char32_t c)
{
    return c == u'.' || c == u',' || c == u':' || c == u'\'' || c == u'’' || c == u'．' || c == u'，' ||
           c == u'：';
}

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
    if (IsWordCharacter(Before) &&
        (IsWordCharacter(After) || (JoinsWords(After) && IsWordCharacter(AfterAfter))))
        return false;
    if (JoinsWords(Before) && IsWordCharacter(BeforeBefore) && IsWordCharacter(After))
        return false;
    if (ClassOf(Before) == JapaneseClass::Inseparable && ClassOf(After) == JapaneseClass::Inseparable)
        return false;
    if (!Standard && AfterInk && After >= 0x0100 && !IsSpace(After) && !IsWordCharacter(After))
        return true;
    return Standard;
}

} // namespace textfit
