// SPDX-License-Identifier: MIT
// Sets the lines of UTF-8 text files as justified paragraphs (one a line) in both rule sets,
// in IPAMincho and IPAPGothic, in columns of 40 characters, with no limit on the marks the
// kinsoku rules move, and counts in the rows set what a typesetter would reject (see
// support/JapaneseRowRules.h). For measuring on real prose; prints one line per rule set and
// face and exits 1 when the JLReq set breaks a rule.
//
//   check_japanese_rows FILE...
#include "platform/QtRuntime_p.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/rtl/StringList.h"
#include "preview/qvPrev.h"
#include "support/JapaneseRowRules.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr Integer kFont = 40;
constexpr Integer kColumn = 40 * kFont;
constexpr Integer kLeft = 100;
constexpr Integer kRowH = 10;
constexpr Integer kParagraphGap = 5; // between paragraphs, so that the rows fall apart again

std::vector<String> ReadLines(const char* path)
{
    std::vector<String> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(FromUtf8(line));
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    static const std::string printers =
        "/tmp/qvprev-rows-no-printers-" + std::to_string(::getpid()) + ".json";
    std::ofstream(printers) << R"({"printers": []})";
    ::setenv("QVPREV_PRINTERS", printers.c_str(), 1);
    std::atexit([] { std::remove(printers.c_str()); });
    platform::EnsureQtApplication();

    std::vector<String> paragraphs;
    for (int i = 1; i < argc; ++i)
        for (String& line : ReadLines(argv[i]))
            paragraphs.push_back(std::move(line));
    std::size_t characters = 0;
    for (const String& p : paragraphs)
        characters += p.size();
    std::printf("%zu paragraphs, %zu UTF-16 units\n", paragraphs.size(), characters);

    int jlreqFaults = 0;
    for (const bool jlreq : {false, true}) {
        for (const char16_t* face : {u"IPAMincho", u"IPAPGothic"}) {
            TqvPrev prev(nullptr);
            prev.SetStrictLineBreak(jlreq);
            std::map<String, Integer> widths;
            prev.SetProcName([&] {
                prev.Canvas()->Font().SetName(face);
                prev.Canvas()->Font().SetHeight(-kFont);
                Integer y = 0;
                for (const String& p : paragraphs) {
                    ForEachCluster(p, [&](std::size_t first, std::size_t units) {
                        const String cluster = p.substr(first, units);
                        if (!widths.count(cluster))
                            widths[cluster] = prev.Canvas()->TextWidth(cluster);
                    });
                    TStringList list;
                    list.Add(p);
                    y = prev.StringListOut(list, {foJustify}, kLeft, kLeft + kColumn, y, 1 << 30, kRowH, -1) +
                        kParagraphGap;
                }
            });
            prev.SetPageCount(1);
            TMetafile* page = prev.GetMetaImage(1);
            if (!page)
                return 2;
            // The rows of each paragraph: a paragraph's rows are kRowH apart, paragraphs more.
            std::vector<std::vector<rowrules::SetRow>> set(1);
            Int64 lastY = -1;
            std::size_t rows = 0;
            for (const platform::RecordInfo& r : platform::DescribeRecords(*page)) {
                if (r.name != "ExtTextOutW")
                    continue;
                if (lastY >= 0 && r.args[1] - lastY > kRowH)
                    set.emplace_back();
                lastY = r.args[1];
                rowrules::SetRow row{Integer(r.args[0]), r.text, {}};
                for (std::size_t i = 3; i < r.args.size(); ++i)
                    row.dx.push_back(Integer(r.args[i]));
                set.back().push_back(std::move(row));
                ++rows;
            }
            rowrules::Faults total;
            const auto width = [&](std::u16string_view s) {
                const auto known = widths.find(String(s));
                return known != widths.end() ? known->second : 0;
            };
            for (std::size_t n = 0; n < set.size() && n < paragraphs.size(); ++n) {
                const rowrules::Faults f =
                    rowrules::Check(set[n], paragraphs[n], jlreq, kLeft + kColumn, width);
                total.prohibitedStart += f.prohibitedStart;
                total.prohibitedEnd += f.prohibitedEnd;
                total.splitInseparable += f.splitInseparable;
                total.brokenWord += f.brokenWord;
                total.splitCluster += f.splitCluster;
                total.spaceStart += f.spaceStart;
                total.offColumn += f.offColumn;
                total.spaceAtPunctuation += f.spaceAtPunctuation;
                total.where.insert(total.where.end(), f.where.begin(), f.where.end());
            }
            std::printf(
                "%-8s %-10s rows %6zu: line start %d, line end %d, split cl-08 %d, broken words %d, "
                "split clusters %d, rows beginning with a space %d, justified rows off the column %d, "
                "space added next to punctuation %d\n",
                jlreq ? "JLReq" : "standard", ToUtf8(face).c_str(), rows, total.prohibitedStart,
                total.prohibitedEnd, total.splitInseparable, total.brokenWord, total.splitCluster,
                total.spaceStart, total.offColumn, total.spaceAtPunctuation);
            for (std::size_t i = 0; i < total.where.size() && i < 8; ++i)
                std::printf("    %s\n", ToUtf8(total.where[i]).c_str());
            if (jlreq)
                jlreqFaults += total.Total();
        }
    }
    return jlreqFaults == 0 ? 0 : 1;
}
