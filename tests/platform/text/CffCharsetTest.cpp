// SPDX-License-Identifier: MIT
// The CIDs of a CFF table's glyphs, which a PDF reader finds glyphs by: read from the charset
// of a CID-keyed table in each of its formats, none for a table keyed by glyph names, and
// nothing from a table cut short anywhere; and a charset of the writer's own given to a
// CID-keyed table (a subset whose glyphs were numbered afresh).
#include "platform/pdf/CffCharset_p.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void Put32(std::string& out, std::uint32_t v)
{
    out.push_back(char(29)); // a five-byte integer operand
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((v >> shift) & 0xFF));
}

// A table of three glyphs: header, a name, the Top DICT (ROS when CID-keyed, charset and
// CharStrings offsets, the charset's in five bytes or in three), no strings or subroutines,
// three empty glyphs, then `charset`.
std::string Cff(bool cidKeyed, const std::string& charset, bool longCharsetOffset = true)
{
    std::string top;
    if (cidKeyed)
        top += std::string("\x1C\x01\x87\x1C\x01\x88\x8B\x0C\x1E", 9); // 391 392 0 ROS
    const std::size_t topSize = top.size() + (longCharsetOffset ? 12 : 10);
    const std::size_t header = 4, names = 6, tops = 5 + topSize, empty = 4;
    const std::size_t charStrings = header + names + tops + empty;
    const std::size_t charsetAt = charStrings + 8;
    const std::uint32_t charsetOffset = cidKeyed ? std::uint32_t(charsetAt) : 0;
    if (longCharsetOffset) {
        Put32(top, charsetOffset);
    } else {
        top.push_back(char(28));
        top.push_back(char(charsetOffset >> 8));
        top.push_back(char(charsetOffset & 0xFF));
    }
    top.push_back(char(15));
    Put32(top, std::uint32_t(charStrings));
    top.push_back(char(17));
    std::string cff("\x01\x00\x04\x01", 4);
    cff += std::string("\x00\x01\x01\x01\x02"
                       "A",
                       6);
    cff += std::string("\x00\x01\x01\x01", 4) + char(1 + top.size()) + top;
    cff += std::string("\x00\x00\x00\x00", 4);
    cff += std::string("\x00\x03\x01\x01\x02\x03\x04\x0E\x0E\x0E", 10);
    return cff.substr(0, charsetAt) + charset;
}

TEST(CffCharset, CidsOfEachGlyphOrNoneOrNothingFromACutTable)
{
    const struct {
        const char* name;
        bool cidKeyed;
        std::string charset;
        std::vector<std::uint16_t> cids;
    } cases[] = {
        {"one by one", true, std::string("\x00\x00\x09\x00\x04", 5), {0, 9, 4}},
        {"ranges of one-byte counts", true, std::string("\x01\x00\x07\x01", 4), {0, 7, 8}},
        {"ranges of two-byte counts",
         true,
         std::string("\x02\x01\x00\x00\x00\x00\x05\x00\x00", 9),
         {0, 256, 5}},
        {"keyed by names", false, "", {}},
    };
    for (const auto& c : cases) {
        const std::string table = Cff(c.cidKeyed, c.charset);
        const auto cids = platform::pdf::CffGlyphCids(table);
        ASSERT_TRUE(cids) << c.name;
        EXPECT_EQ(*cids, c.cids) << c.name;
        if (!c.cidKeyed)
            continue;
        for (std::size_t size = 0; size < table.size(); ++size)
            EXPECT_FALSE(platform::pdf::CffGlyphCids(std::string_view(table).substr(0, size)))
                << c.name << " cut at " << size;
    }
    // A charset of an unknown format.
    EXPECT_FALSE(platform::pdf::CffGlyphCids(Cff(true, std::string("\x03\x00\x01\x00\x02", 5))));
}

TEST(CffCharset, ATableTakesNewCidsWhereItsOffsetCanBeRewritten)
{
    const std::string ranges("\x01\x00\x07\x01", 4);
    std::string table = Cff(true, ranges);
    ASSERT_TRUE(platform::pdf::ReplaceCffCharset(table, {0, 1200, 31}));
    EXPECT_EQ(platform::pdf::CffGlyphCids(table), (std::vector<std::uint16_t>{0, 1200, 31}));

    // Not a CID for each glyph, a table keyed by names, an offset written too short for
    // another: the table is left as it was.
    const struct {
        const char* name;
        std::string table;
        std::vector<std::uint16_t> cids;
    } refused[] = {
        {"too few CIDs", Cff(true, ranges), {0, 5}},
        {"keyed by names", Cff(false, ""), {0, 5, 6}},
        {"a short offset", Cff(true, ranges, false), {0, 5, 6}},
    };
    for (const auto& c : refused) {
        std::string changed = c.table;
        EXPECT_FALSE(platform::pdf::ReplaceCffCharset(changed, c.cids)) << c.name;
        EXPECT_EQ(changed, c.table) << c.name;
    }
    // The table with the short offset is sound as it stands.
    EXPECT_EQ(platform::pdf::CffGlyphCids(Cff(true, ranges, false)), (std::vector<std::uint16_t>{0, 7, 8}));
}

} // namespace
