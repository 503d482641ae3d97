// SPDX-License-Identifier: MIT
#include "support/WmfBytes.h"

#include <algorithm>
#include <cstring>

namespace qvtest {
namespace {

void Put16(QByteArray& out, int v)
{
    const auto u = std::uint16_t(v);
    out.append(char(u & 0xFF)).append(char(u >> 8));
}

void Put32(QByteArray& out, std::uint32_t v)
{
    Put16(out, int(v & 0xFFFF));
    Put16(out, int(v >> 16));
}

} // namespace

WmfBuilder& WmfBuilder::Placeable(int left, int top, int right, int bottom, int unitsPerInch)
{
    placeable_.clear();
    Put32(placeable_, 0x9AC6CDD7);
    Put16(placeable_, 0);
    for (int v : {left, top, right, bottom, unitsPerInch})
        Put16(placeable_, v);
    Put32(placeable_, 0);
    std::uint16_t checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= std::uint16_t(std::uint8_t(placeable_[i]) | (std::uint8_t(placeable_[i + 1]) << 8));
    Put16(placeable_, checksum);
    return *this;
}

WmfBuilder& WmfBuilder::Add(std::uint16_t function, std::initializer_list<int> words)
{
    return Add(function, std::vector<int>(words), QByteArray());
}

WmfBuilder& WmfBuilder::Add(std::uint16_t function, const std::vector<int>& words)
{
    return Add(function, words, QByteArray());
}

WmfBuilder& WmfBuilder::Add(std::uint16_t function, const std::vector<int>& words, const QByteArray& bytes)
{
    QByteArray params;
    for (int w : words)
        Put16(params, w);
    params.append(bytes);
    if (params.size() % 2)
        params.append('\0');
    const std::uint32_t size = std::uint32_t(3 + params.size() / 2);
    Put32(records_, size);
    Put16(records_, function);
    records_.append(params);
    maxRecord_ = std::max(maxRecord_, size);
    return *this;
}

QByteArray WmfBuilder::Bytes(bool end) const
{
    QByteArray records = records_;
    if (end) {
        Put32(records, 3);
        Put16(records, 0);
    }
    QByteArray out = placeable_;
    Put16(out, 1); // in memory
    Put16(out, 9); // header words
    Put16(out, 0x0300);
    Put32(out, std::uint32_t(9 + records.size() / 2));
    Put16(out, 16); // objects
    Put32(out, maxRecord_);
    Put16(out, 0);
    out.append(records);
    return out;
}

std::vector<int> WmfBuilder::Color(std::uint32_t colorref)
{
    return {int(colorref & 0xFFFF), int(colorref >> 16)};
}

QByteArray WmfBuilder::Dib24(int width, int height, std::uint32_t rgb, std::uint32_t corner)
{
    QByteArray out;
    Put32(out, 40);
    Put32(out, std::uint32_t(width));
    Put32(out, std::uint32_t(height));
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    const int stride = (width * 3 + 3) & ~3;
    for (int row = 0; row < height; ++row) { // bottom-up: the last row is the top one
        QByteArray line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = (row == height - 1 && x == 0) ? corner : rgb;
            line[3 * x] = char(c & 0xFF);
            line[3 * x + 1] = char((c >> 8) & 0xFF);
            line[3 * x + 2] = char((c >> 16) & 0xFF);
        }
        out.append(line);
    }
    return out;
}

} // namespace qvtest
