// SPDX-License-Identifier: MIT
#include "preview/WidthConversion.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qvprev {
namespace {

// One half-width form and its full-width form.
struct WidthPair {
    char16_t half;
    char16_t full;
};

// The half-width katakana and punctuation of U+FF61..U+FF9F with their full-width forms and,
// where the kana takes them, the voiced (dakuten) and semi-voiced (handakuten) full-width
// kana that a following U+FF9E or U+FF9F joins it into. 0 = no such form.
struct HalfKana {
    char16_t half;
    char16_t full;
    char16_t voiced;
    char16_t semiVoiced;
};

constexpr std::array<HalfKana, 63> kHalfKana{{
    {0xFF61, 0x3002, 0, 0},           {0xFF62, 0x300C, 0, 0},           {0xFF63, 0x300D, 0, 0},
    {0xFF64, 0x3001, 0, 0},           {0xFF65, 0x30FB, 0, 0},           {0xFF66, 0x30F2, 0x30FA, 0},
    {0xFF67, 0x30A1, 0, 0},           {0xFF68, 0x30A3, 0, 0},           {0xFF69, 0x30A5, 0, 0},
    {0xFF6A, 0x30A7, 0, 0},           {0xFF6B, 0x30A9, 0, 0},           {0xFF6C, 0x30E3, 0, 0},
    {0xFF6D, 0x30E5, 0, 0},           {0xFF6E, 0x30E7, 0, 0},           {0xFF6F, 0x30C3, 0, 0},
    {0xFF70, 0x30FC, 0, 0},           {0xFF71, 0x30A2, 0, 0},           {0xFF72, 0x30A4, 0, 0},
    {0xFF73, 0x30A6, 0x30F4, 0},      {0xFF74, 0x30A8, 0, 0},           {0xFF75, 0x30AA, 0, 0},
    {0xFF76, 0x30AB, 0x30AC, 0},      {0xFF77, 0x30AD, 0x30AE, 0},      {0xFF78, 0x30AF, 0x30B0, 0},
    {0xFF79, 0x30B1, 0x30B2, 0},      {0xFF7A, 0x30B3, 0x30B4, 0},      {0xFF7B, 0x30B5, 0x30B6, 0},
    {0xFF7C, 0x30B7, 0x30B8, 0},      {0xFF7D, 0x30B9, 0x30BA, 0},      {0xFF7E, 0x30BB, 0x30BC, 0},
    {0xFF7F, 0x30BD, 0x30BE, 0},      {0xFF80, 0x30BF, 0x30C0, 0},      {0xFF81, 0x30C1, 0x30C2, 0},
    {0xFF82, 0x30C4, 0x30C5, 0},      {0xFF83, 0x30C6, 0x30C7, 0},      {0xFF84, 0x30C8, 0x30C9, 0},
    {0xFF85, 0x30CA, 0, 0},           {0xFF86, 0x30CB, 0, 0},           {0xFF87, 0x30CC, 0, 0},
    {0xFF88, 0x30CD, 0, 0},           {0xFF89, 0x30CE, 0, 0},           {0xFF8A, 0x30CF, 0x30D0, 0x30D1},
    {0xFF8B, 0x30D2, 0x30D3, 0x30D4}, {0xFF8C, 0x30D5, 0x30D6, 0x30D7}, {0xFF8D, 0x30D8, 0x30D9, 0x30DA},
    {0xFF8E, 0x30DB, 0x30DC, 0x30DD}, {0xFF8F, 0x30DE, 0, 0},           {0xFF90, 0x30DF, 0, 0},
    {0xFF91, 0x30E0, 0, 0},           {0xFF92, 0x30E1, 0, 0},           {0xFF93, 0x30E2, 0, 0},
    {0xFF94, 0x30E4, 0, 0},           {0xFF95, 0x30E6, 0, 0},           {0xFF96, 0x30E8, 0, 0},
    {0xFF97, 0x30E9, 0, 0},           {0xFF98, 0x30EA, 0, 0},           {0xFF99, 0x30EB, 0, 0},
    {0xFF9A, 0x30EC, 0, 0},           {0xFF9B, 0x30ED, 0, 0},           {0xFF9C, 0x30EF, 0x30F7, 0},
    {0xFF9D, 0x30F3, 0, 0},           {0xFF9E, 0x309B, 0, 0},           {0xFF9F, 0x309C, 0, 0},
}};

constexpr char16_t kVoicedMark = 0xFF9E;
constexpr char16_t kSemiVoicedMark = 0xFF9F;

// Runs of consecutive code points whose half-width and full-width forms are both
// consecutive: {first half, first full, length}.
struct WidthRun {
    char16_t half;
    char16_t full;
    char16_t length;
};

constexpr std::array<WidthRun, 6> kRuns{{
    {0x0021, 0xFF01, 0x5E}, // printable ASCII <-> full-width forms
    {0xFFA1, 0x3131, 0x1E}, // half-width hangul consonants <-> compatibility jamo
    {0xFFC2, 0x314F, 6},    // half-width hangul vowels
    {0xFFCA, 0x3155, 6},
    {0xFFD2, 0x315B, 6},
    {0xFFDA, 0x3161, 3},
}};

// Single correspondences outside the runs and the katakana table.
constexpr std::array<WidthPair, 17> kSingles{{
    {0x0020, 0x3000}, // space <-> ideographic space
    {0x2985, 0xFF5F},
    {0x2986, 0xFF60}, // white parentheses
    {0x00A2, 0xFFE0},
    {0x00A3, 0xFFE1},
    {0x00AC, 0xFFE2},
    {0x00AF, 0xFFE3},
    {0x00A6, 0xFFE4},
    {0x00A5, 0xFFE5},
    {0x20A9, 0xFFE6}, // cent ... won
    {0xFFA0, 0x3164}, // hangul filler
    {0xFFE8, 0x2502},
    {0xFFE9, 0x2190},
    {0xFFEA, 0x2191},
    {0xFFEB, 0x2192},
    {0xFFEC, 0x2193},
    {0xFFED, 0x25A0}, // forms light vertical, arrows, square
}};
constexpr WidthPair kWhiteCircle{0xFFEE, 0x25CB};

// Lookup tables built once from the tables above, sorted by their key.
struct Mapping {
    char16_t from;
    char16_t to;
    char16_t mark; // second unit of a split voiced kana, 0 when there is none
    bool operator<(const Mapping& other) const { return from < other.from; }
};

struct Tables {
    std::vector<Mapping> toFull;
    std::vector<Mapping> toHalf;

    Tables()
    {
        auto add = [this](char16_t half, char16_t full) {
            toFull.push_back({half, full, 0});
            toHalf.push_back({full, half, 0});
        };
        for (const WidthRun& run : kRuns)
            for (char16_t i = 0; i < run.length; ++i)
                add(char16_t(run.half + i), char16_t(run.full + i));
        for (const WidthPair& pair : kSingles)
            add(pair.half, pair.full);
        add(kWhiteCircle.half, kWhiteCircle.full);
        for (const HalfKana& kana : kHalfKana) {
            add(kana.half, kana.full);
            if (kana.voiced)
                toHalf.push_back({kana.voiced, kana.half, kVoicedMark});
            if (kana.semiVoiced)
                toHalf.push_back({kana.semiVoiced, kana.half, kSemiVoicedMark});
        }
        // The combining voiced and semi-voiced marks have half-width forms too.
        toHalf.push_back({0x3099, kVoicedMark, 0});
        toHalf.push_back({0x309A, kSemiVoicedMark, 0});
        std::sort(toFull.begin(), toFull.end());
        std::sort(toHalf.begin(), toHalf.end());
    }
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

const Mapping* find(const std::vector<Mapping>& table, char16_t c)
{
    auto it = std::lower_bound(table.begin(), table.end(), Mapping{c, 0, 0});
    return it != table.end() && it->from == c ? &*it : nullptr;
}

const HalfKana* findHalfKana(char16_t c)
{
    if (c < kHalfKana.front().half || c > kHalfKana.back().half)
        return nullptr;
    return &kHalfKana[c - kHalfKana.front().half];
}

} // namespace

String ToZenkaku(const String& text)
{
    const auto& toFull = tables().toFull;
    String result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (const HalfKana* kana = findHalfKana(c); kana && i + 1 < text.size()) {
            const char16_t next = text[i + 1];
            const char16_t joined = next == kVoicedMark       ? kana->voiced
                                    : next == kSemiVoicedMark ? kana->semiVoiced
                                                              : char16_t(0);
            if (joined) {
                result.push_back(joined);
                ++i;
                continue;
            }
        }
        const Mapping* m = find(toFull, c);
        result.push_back(m ? m->to : c);
    }
    return result;
}

String ToHankaku(const String& text)
{
    const auto& toHalf = tables().toHalf;
    String result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        const Mapping* m = find(toHalf, c);
        if (!m) {
            result.push_back(c);
            continue;
        }
        result.push_back(m->to);
        if (m->mark)
            result.push_back(m->mark);
    }
    return result;
}

String AlpToHank(const String& text)
{
    String result = text;
    for (char16_t& c : result)
        if (c >= 0xFF10 && c <= 0xFF5A)
            c = char16_t(c - 0xFEE0);
    return result;
}

} // namespace qvprev
