// SPDX-License-Identifier: MIT
// Windows metafiles built record by record, for the tests: a placeable header (or none),
// the metafile header, the records given, and the end-of-file record.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qvtest {

class WmfBuilder {
public:
    // The placeable header: bounds in logical units and units per inch.
    WmfBuilder& Placeable(int left, int top, int right, int bottom, int unitsPerInch);
    // A record of 16-bit parameter words (given as ints; negative values as their 16 bits).
    WmfBuilder& Add(std::uint16_t function, std::initializer_list<int> words);
    WmfBuilder& Add(std::uint16_t function, const std::vector<int>& words);
    // A record whose parameters are the words and then raw bytes (padded to a word).
    WmfBuilder& Add(std::uint16_t function, const std::vector<int>& words, const QByteArray& bytes);
    // The file; without the end-of-file record when `end` is false.
    QByteArray Bytes(bool end = true) const;

    // A colour as a record's two words.
    static std::vector<int> Color(std::uint32_t colorref);
    // A device-independent bitmap (header, no colour table, 24-bit bottom-up rows) of
    // width x height pixels of `rgb` (0xRRGGBB), with the pixel at (0, 0) (top left) in `corner`.
    static QByteArray Dib24(int width, int height, std::uint32_t rgb, std::uint32_t corner);

private:
    QByteArray placeable_;
    QByteArray records_;
    std::uint32_t maxRecord_ = 0;
};

} // namespace qvtest
