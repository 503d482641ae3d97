// SPDX-License-Identifier: MIT
#include "platform/pdf/CffCharset_p.h"

#include <algorithm>

namespace platform::pdf {

namespace {

class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    bool Has(std::size_t at, std::size_t size) const
    {
        return at <= data_.size() && size <= data_.size() - at;
    }
    std::uint32_t Byte(std::size_t at) const { return std::uint8_t(data_[at]); }
    // A big-endian number of `size` bytes (1 to 4); the caller has checked the bytes are there.
    std::uint32_t Number(std::size_t at, std::size_t size) const
    {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < size; ++i)
            v = v << 8 | Byte(at + i);
        return v;
    }
    std::size_t Size() const { return data_.size(); }

private:
    std::string_view data_;
};

// An INDEX at `at`: its element count, where its offsets and its data start, the offsets'
// size and where it ends; false when it does not fit.
struct Index {
    std::uint32_t count = 0;
    std::size_t offsets = 0, data = 0, offSize = 0, end = 0;
};

bool ReadIndex(const Reader& r, std::size_t at, Index& index)
{
    if (!r.Has(at, 2))
        return false;
    index.count = r.Number(at, 2);
    if (index.count == 0) {
        index.end = at + 2;
        return true;
    }
    if (!r.Has(at + 2, 1))
        return false;
    index.offSize = r.Byte(at + 2);
    if (index.offSize < 1 || index.offSize > 4)
        return false;
    index.offsets = at + 3;
    const std::size_t table = (std::size_t(index.count) + 1) * index.offSize;
    if (!r.Has(index.offsets, table))
        return false;
    index.data = index.offsets + table - 1; // offsets count from 1
    const std::size_t last = r.Number(index.offsets + index.count * index.offSize, index.offSize);
    if (last < 1 || !r.Has(index.data, last))
        return false;
    index.end = index.data + last;
    return true;
}

// Element i of an index: its start and end.
bool Element(const Reader& r, const Index& index, std::uint32_t i, std::size_t& begin, std::size_t& end)
{
    if (i >= index.count)
        return false;
    const std::size_t a = r.Number(index.offsets + i * index.offSize, index.offSize);
    const std::size_t b = r.Number(index.offsets + (i + 1) * index.offSize, index.offSize);
    if (a < 1 || b < a || index.data + b > index.end)
        return false;
    begin = index.data + a;
    end = index.data + b;
    return true;
}

// The Top DICT's operators of interest: ROS (CID-keyed), charset and CharStrings offsets.
struct TopDict {
    bool cidKeyed = false;
    std::int64_t charset = 0, charStrings = -1;
    std::size_t charsetOperand = 0; // where the charset offset's four bytes are, 0: not so written
};

bool ReadTopDict(const Reader& r, std::size_t at, std::size_t end, TopDict& dict)
{
    std::int64_t operand = 0;    // the last integer operand
    std::size_t longOperand = 0; // its four bytes, when it was written as a five-byte integer
    while (at < end) {
        const std::uint32_t b0 = r.Byte(at);
        if (b0 != 15)
            longOperand = b0 == 29 ? at + 1 : 0;
        if (b0 >= 32 && b0 <= 246) {
            operand = std::int64_t(b0) - 139;
            at += 1;
        } else if (b0 >= 247 && b0 <= 254) {
            if (at + 1 >= end)
                return false;
            const std::int64_t high = b0 <= 250 ? b0 - 247 : b0 - 251;
            const std::int64_t v = high * 256 + r.Byte(at + 1) + 108;
            operand = b0 <= 250 ? v : -v;
            at += 2;
        } else if (b0 == 28) {
            if (at + 2 >= end)
                return false;
            operand = std::int16_t(r.Number(at + 1, 2));
            at += 3;
        } else if (b0 == 29) {
            if (at + 4 >= end)
                return false;
            operand = std::int32_t(r.Number(at + 1, 4));
            at += 5;
        } else if (b0 == 30) {
            // A real: nibbles up to the end nibble 0xF.
            ++at;
            while (at < end && (r.Byte(at) & 0x0F) != 0x0F && (r.Byte(at) >> 4) != 0x0F)
                ++at;
            ++at;
        } else if (b0 == 12) {
            if (at + 1 >= end)
                return false;
            if (r.Byte(at + 1) == 30)
                dict.cidKeyed = true;
            at += 2;
        } else {
            if (b0 == 15) {
                dict.charset = operand;
                dict.charsetOperand = longOperand;
            } else if (b0 == 17)
                dict.charStrings = operand;
            at += 1;
        }
    }
    return true;
}

// The table's Top DICT.
bool ReadTop(const Reader& r, TopDict& top)
{
    if (!r.Has(0, 4))
        return false;
    Index names, tops;
    std::size_t topBegin = 0, topEnd = 0;
    return ReadIndex(r, r.Byte(2), names) && ReadIndex(r, names.end, tops) &&
           Element(r, tops, 0, topBegin, topEnd) && ReadTopDict(r, topBegin, topEnd, top);
}

} // namespace

std::optional<std::vector<std::uint16_t>> CffGlyphCids(std::string_view cff)
{
    const Reader r(cff);
    TopDict top;
    if (!ReadTop(r, top))
        return std::nullopt;
    if (!top.cidKeyed)
        return std::vector<std::uint16_t>{};
    Index charStrings;
    if (top.charStrings < 0 || std::uint64_t(top.charStrings) >= r.Size() ||
        !ReadIndex(r, std::size_t(top.charStrings), charStrings) || charStrings.count == 0)
        return std::nullopt;
    // A CID-keyed font has a charset of its own: a format, then the CIDs of glyphs 1, 2...
    // one by one (0) or in ranges of a first CID and how many follow it (1, 2).
    std::vector<std::uint16_t> cids(charStrings.count, 0);
    std::size_t at = std::size_t(std::max<std::int64_t>(top.charset, 0));
    if (top.charset <= 2 || !r.Has(at, 1))
        return std::nullopt;
    const std::uint32_t format = r.Byte(at++);
    std::uint32_t gid = 1;
    while (gid < charStrings.count) {
        if (format == 0) {
            if (!r.Has(at, 2))
                return std::nullopt;
            cids[gid++] = std::uint16_t(r.Number(at, 2));
            at += 2;
        } else if (format == 1 || format == 2) {
            const std::size_t leftSize = format == 1 ? 1 : 2;
            if (!r.Has(at, 2 + leftSize))
                return std::nullopt;
            const std::uint32_t first = r.Number(at, 2);
            const std::uint32_t left = r.Number(at + 2, leftSize);
            at += 2 + leftSize;
            for (std::uint32_t k = 0; k <= left && gid < charStrings.count; ++k)
                cids[gid++] = std::uint16_t(first + k);
        } else {
            return std::nullopt;
        }
    }
    return cids;
}

bool ReplaceCffCharset(std::string& cff, const std::vector<std::uint16_t>& cids)
{
    const Reader r(cff);
    TopDict top;
    Index charStrings;
    if (!ReadTop(r, top) || !top.cidKeyed || top.charsetOperand == 0 || top.charStrings < 0 ||
        std::uint64_t(top.charStrings) >= r.Size() ||
        !ReadIndex(r, std::size_t(top.charStrings), charStrings) || charStrings.count != cids.size() ||
        cids.empty() || cff.size() > 0x7FFFFFFF - 2 * cids.size())
        return false;
    const std::size_t at = cff.size();
    cff.push_back('\0'); // format 0: the CID of each glyph after glyph 0
    for (std::size_t gid = 1; gid < cids.size(); ++gid) {
        cff.push_back(char(cids[gid] >> 8));
        cff.push_back(char(cids[gid] & 0xFF));
    }
    for (int i = 0; i < 4; ++i)
        cff[top.charsetOperand + std::size_t(i)] = char((at >> (24 - 8 * i)) & 0xFF);
    return true;
}

} // namespace platform::pdf
