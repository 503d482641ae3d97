// SPDX-License-Identifier: MIT
// Enhanced metafiles built record by record, for the tests: a header for a picture of a given
// size in pixels at 96 dpi, the records given, and the end-of-file record.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <initializer_list>

namespace qvtest {

// A record's body built field by field (little-endian).
class EmfFieldsBuilder {
public:
    EmfFieldsBuilder& U32(std::uint32_t v);
    EmfFieldsBuilder& I32(std::int32_t v) { return U32(std::uint32_t(v)); }
    EmfFieldsBuilder& U16(std::uint16_t v);
    EmfFieldsBuilder& Ints(std::initializer_list<std::int32_t> values);
    EmfFieldsBuilder& Bytes(const QByteArray& bytes);
    // The identity transform (XformSrc fields).
    EmfFieldsBuilder& Identity();
    std::size_t Size() const { return std::size_t(data_.size()); }
    const QByteArray& Data() const { return data_; }

private:
    QByteArray data_;
};

class EmfBuilder {
public:
    EmfBuilder(int width, int height) : width_(width), height_(height) {}
    // A record: its type and its body (padded to four bytes).
    EmfBuilder& Add(std::uint32_t type, const EmfFieldsBuilder& body);
    QByteArray Bytes() const;

    // A bitmap as a record's trailing data: a header with biBitCount 24 and bottom-up rows, or
    // 32 (the alpha byte kept) of the image's pixels.
    static QByteArray Dib(const QImage& image, int bitCount);
    // A header whose bits are compressed: BI_PNG (5) or BI_JPEG (4), followed by the file.
    static QByteArray CompressedDib(const QImage& image, std::uint32_t compression);

private:
    int width_, height_;
    QByteArray records_;
    std::uint32_t count_ = 0;
};

} // namespace qvtest
