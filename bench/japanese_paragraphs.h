// SPDX-License-Identifier: MIT
// The text the line-fitting benchmarks set: about 100,000 characters of mixed Japanese and
// Latin text in paragraphs.
#pragma once

#include "platform/rtl/System.h"

#include <random>
#include <string_view>
#include <vector>

namespace bench {

constexpr int kParagraphs = 200;
constexpr std::size_t kParagraphLength = 500;

// Paragraphs of mixed Japanese and Latin text, Count of Length characters each, always the
// same ones.
inline std::vector<String> MakeParagraphs(int count = kParagraphs, std::size_t length = kParagraphLength)
{
    const std::u16string_view japanese =
        u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ"
        u"らりるれろわをんアイウエオカキクケコ請求書合計金額日付東京都大阪府支店本社"
        u"御中様品名数量単価税込明細備考印刷用紙設定確認。、「」（）";
    const std::u16string_view latin[] = {u"Invoice", u"total", u"PDF",     u"2024", u"Tokyo",
                                         u"No.",     u"A4",    u"printer", u"CUPS", u"Sillmark"};
    std::mt19937 random(20240611);
    std::vector<String> paragraphs;
    for (int p = 0; p < count; ++p) {
        String text;
        while (text.size() < length) {
            if (random() % 4 == 0) {
                text += u' ';
                text += latin[random() % std::size(latin)];
                text += u' ';
            } else {
                const int run = 3 + int(random() % 12);
                for (int i = 0; i < run; ++i)
                    text += japanese[random() % japanese.size()];
            }
        }
        paragraphs.push_back(text.substr(0, length));
    }
    return paragraphs;
}

// 200 paragraphs of 500 characters: about 100,000 characters.
inline const std::vector<String>& Paragraphs()
{
    static const std::vector<String> paragraphs = MakeParagraphs();
    return paragraphs;
}

} // namespace bench
