// SPDX-License-Identifier: MIT
// Flows arbitrary text through StringListOut on a page of a static document, with an
// arbitrary column width (either way round), row pitch (0 and negative too), area height,
// kinsoku count (negative: no limit), options, rule set and font height. The flow must end
// (the fuzzer's timeout), must touch no memory outside its arrays (the sanitizers), must
// give every recorded row exactly one advance per UTF-16 unit, must never split a surrogate
// pair, must not lose or double text, and no row of two or more characters of its own (a
// character with its combining marks and variation selector is one) may reach past the
// column's end. (A row of one character of its own may: that character can
// be wider than the column, and closing marks pulled onto it are drawn after it; so may a
// row of a paragraph's leading spaces, which never overflow.)
#include "FuzzSetup.h"

#include "platform/graphics/GraphicsQt_p.h"
#include "platform/rtl/Clusters.h"
#include "platform/rtl/StringList.h"
#include "preview/Kinsoku.h"
#include "preview/qvPrev.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

// What the text is made of: half the characters come from these (marks of both rule sets,
// kana, kanji, Latin letters, spaces, line breaks) or are 𠮷, a surrogate pair; the rest are
// UTF-16 units as they come, lone surrogates among them.
constexpr std::u16string_view kAlphabet =
    u"。、」）］｝．，)]}.,｣（［｛「([{｢ー々ゝっャ！？‼』“”『 　あいかきアイ漢字ABCxyz\n";

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int Int(int lo, int hi)
    {
        const unsigned value = unsigned(Byte()) << 8 | Byte();
        return lo + int(value % unsigned(hi - lo + 1));
    }
    bool More() const { return at_ < size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

[[noreturn]] void Fail(const char* what, const String& row)
{
    std::fprintf(stderr, "string flow: %s: \"%s\"\n", what, ToUtf8(row).c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::UseNoPrinters("string-flow");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const Integer width = in.Int(-1200, 1200);
    const Integer rowH = in.Int(-60, 120);
    const Integer height = in.Int(-3000, 3000);
    const Integer kinsoku = in.Int(-1, 4);
    const TFormatOptions options = TFormatOptions::FromByte(in.Byte());
    const std::uint8_t flags = in.Byte();
    const bool strict = flags & 1;
    // Either lone surrogates, or only whole pairs, where a row that ends in a high
    // surrogate has split one.
    const bool wholePairs = flags & 2;
    // A height of 0 would let the line fitter and the page font pick their default heights
    // on different devices.
    Integer fontHeight = in.Int(-80, 79);
    if (fontHeight >= 0)
        ++fontHeight;
    String text;
    while (in.More() && text.size() < 2000) {
        const std::uint8_t pick = in.Byte();
        const std::size_t index = (pick >> 1) % (kAlphabet.size() + 1);
        if ((pick & 1) && index < kAlphabet.size())
            text += kAlphabet[index];
        else if (pick & 1)
            text += u"\U00020BB7";
        else
            text += char16_t(unsigned(in.Byte()) << 8 | pick);
    }

    if (wholePairs) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
                ++i;
            else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]))
                text[i] = u'x';
        }
    }
    TStringList list;
    list.SetText(text);
    String given;
    for (Integer i = 0; i < list.Count(); ++i)
        given += list[i];

    TqvPrev prev(nullptr);
    prev.SetStrictLineBreak(strict);
    std::map<String, Integer> widths; // of every cluster given
    const Integer xl = 300, yt = 3000;
    prev.SetProcName([&] {
        TCanvas& canvas = *prev.Canvas();
        canvas.Font().SetName(u"ＭＳ ゴシック");
        canvas.Font().SetHeight(fontHeight);
        ForEachCluster(given, [&](std::size_t first, std::size_t units) {
            const String cluster = given.substr(first, units);
            if (!widths.count(cluster))
                widths[cluster] = canvas.TextWidth(cluster);
        });
        prev.StringListOut(list, options, xl, xl + width, yt, yt + height, rowH, kinsoku);
    });
    prev.SetPageCount(1);
    TMetafile* page = prev.GetMetaImage(1);
    if (!page)
        return 0;

    const Integer column = std::abs(width);
    String drawn;
    for (const platform::RecordInfo& r : platform::DescribeRecords(*page)) {
        if (r.name != "ExtTextOutW")
            continue;
        const String& row = r.text;
        if (row.empty() || r.args.size() != 3 + row.size())
            Fail("a row without one advance per unit", row);
        if (wholePairs && (IsHighSurrogate(row.back()) || IsLowSurrogate(row.front())))
            Fail("a surrogate pair split between rows", row);
        drawn += row;
        // The row's own characters: the clusters left without the closing marks at its end
        // (a mark is classed by its cluster's first unit, as the rules class it).
        std::vector<std::size_t> clusters;
        ForEachCluster(row, [&](std::size_t at, std::size_t) { clusters.push_back(at); });
        std::size_t own = clusters.size();
        while (own > 1 && qvprev::IsKinsokuCloseMark(row[clusters[own - 1]], strict))
            --own;
        if (own <= 1)
            continue;
        // Spaces never overflow: a paragraph's leading spaces may hang past the column's end
        // and make a row of their own.
        const std::size_t ownEnd = own < clusters.size() ? clusters[own] : row.size();
        if (std::all_of(row.begin(), row.begin() + std::ptrdiff_t(ownEnd),
                        [](char16_t c) { return c == u' ' || c == u'\u3000'; }))
            continue;
        // The right end of the last character that is not a space (spaces hang past the end):
        // its own width, or in the JLReq set the advance it is set in (a closing mark pressed
        // into half its width ends there).
        std::size_t end = row.size();
        while (end > 0 && (row[end - 1] == u' ' || row[end - 1] == u'\u3000'))
            --end;
        std::size_t last = 0;
        ForEachCluster(std::u16string_view(row).substr(0, end),
                       [&](std::size_t at, std::size_t) { last = at; });
        const auto known = widths.find(row.substr(last, end - last));
        if (end == 0 || known == widths.end())
            continue; // a cluster cut by the spaces, or a lone surrogate
        const Int64 start =
            std::accumulate(r.args.begin() + 3, r.args.begin() + 3 + std::ptrdiff_t(last), Int64(0));
        const Int64 right = r.args[0] - xl + start + (strict ? r.args[3 + last] : known->second);
        if (right > column + 2)
            Fail("a row wider than its column", row);
    }
    // Every unit set is one of the list's, in order: what is left in the list follows.
    String left;
    for (Integer i = 0; i < list.Count(); ++i)
        left += list[i];
    auto strip = [](const String& s) {
        String out;
        for (char16_t c : s)
            if (c != u' ' && c != u'\u3000')
                out += c;
        return out;
    };
    if (strip(drawn) + strip(left) != strip(given))
        Fail("text lost or doubled", drawn);
    return 0;
}
