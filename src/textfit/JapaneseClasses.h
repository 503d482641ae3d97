// SPDX-License-Identifier: MIT
// The character classes of Japanese line composition that the JLReq rule set works with
// (the W3C's "Requirements for Japanese Text Layout", classes cl-01 to cl-11), and the
// characters that make up Latin words and numbers.
#pragma once

#include "platform/rtl/System.h"

#include <array>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

namespace textfit {

enum class JapaneseClass : Byte {
    Other,
    OpeningBracket,      // cl-01  「 （ 『 【 “ ‘ ...: never ends a row
    ClosingBracket,      // cl-02  」 ） 』 】 ” ’ ...: never begins a row
    Hyphen,              // cl-03  ‐ 〜 ゠ – ～
    DividingPunctuation, // cl-04  ！ ？ ‼ ⁇ ⁈ ⁉ ! ?
    MiddleDot,           // cl-05  ・ ： ； : ;
    FullStop,            // cl-06  。 ． ｡ .
    Comma,               // cl-07  、 ， ､ ,
    Inseparable,         // cl-08  — … ‥ 〳 〴 〵: two in a row are never split
    IterationMark,       // cl-09  ヽ ヾ ゝ ゞ 々 〻
    ProlongedSoundMark,  // cl-10  ー ｰ
    SmallKana,           // cl-11  ぁ ッ ャ ㇰ ｧ ...
};

// The class of every character of the basic plane (all class members lie there).
extern const std::array<JapaneseClass, 0x10000> JapaneseClassTable;

inline JapaneseClass ClassOf(char32_t c)
{
    return c <= 0xFFFF ? JapaneseClassTable[c] : JapaneseClass::Other;
}

// Classes cl-02 to cl-07 and cl-09 to cl-11: the character must not begin a row.
constexpr bool IsLineStartProhibited(JapaneseClass k)
{
    return k != JapaneseClass::Other && k != JapaneseClass::OpeningBracket && k != JapaneseClass::Inseparable;
}
// Class cl-01: the character must not end a row.
constexpr bool IsLineEndProhibited(JapaneseClass k)
{
    return k == JapaneseClass::OpeningBracket;
}
// Classes cl-01 to cl-08: punctuation, next to which justification adds no space.
constexpr bool IsPunctuation(JapaneseClass k)
{
    return k >= JapaneseClass::OpeningBracket && k <= JapaneseClass::Inseparable;
}

// A letter or digit of a Latin (Greek, Cyrillic) word or a number, in half or full width: a
// row never breaks between two of them.
inline bool IsWordCharacter(char32_t c)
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

// Marks that join the letters or digits on both sides into one word or number ("3.14",
// "1,000", "don't").
constexpr bool JoinsWords(char32_t c)
{
    return c == u'.' || c == u',' || c == u':' || c == u'\'' || c == u'’' || c == u'．' || c == u'，' ||
           c == u'：';
}

// Whether JLReqMayBreak can answer otherwise than Standard for a line ending after Before:
// only after a letter, digit, joining or inseparable mark, or where the standard rules
// give no break. A cheap test that spares looking at the characters that follow.
inline bool JLReqMayDiffer(bool Standard, char32_t Before)
{
    return !Standard || IsWordCharacter(Before) || JoinsWords(Before) ||
           ClassOf(Before) == JapaneseClass::Inseparable;
}

// Whether the JLReq rule set lets a line end between the characters Before and After (the
// first characters of two clusters), given the characters around them (0 where there is
// none): Standard is whether the standard rules do, AfterInk whether Before follows the
// first character that is not a space (no line ends before that). The rule set adds a break after a Latin
// word or mark that Japanese text follows, and takes away breaks inside a Latin word or a
// number and between two inseparable marks.
bool JLReqMayBreak(bool Standard, bool AfterInk, char32_t BeforeBefore, char32_t Before, char32_t After,
                   char32_t AfterAfter);

} // namespace textfit

#pragma GCC visibility pop
