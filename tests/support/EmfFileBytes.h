// SPDX-License-Identifier: MIT
// Enhanced metafiles built record by record, for the tests: a header (of a chosen size, with
// or without a description), the records given, and the end-of-file record.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qvtest {

class EmfFileBuilder {
public:
    // The frame in 0.01 mm and the reference device (pixels, millimetres).
    EmfFileBuilder& Frame(int left, int top, int right, int bottom);
    EmfFileBuilder& Device(int width, int height, int mmWidth, int mmHeight);
    // The bounds of the drawing in device pixels, inclusive (default: all zero).
    EmfFileBuilder& Bounds(int left, int top, int right, int bottom);
    // The header's size, and a description of `chars` UTF-16 units at `offset` (0: none). The
    // size in micrometres is written at bytes 100-107 when the header is that long.
    EmfFileBuilder& Header(int size, int descriptionOffset = 0, int chars = 0, int umWidth = 0,
                           int umHeight = 0);
    // A record of 32-bit fields (ints; floats given through Float).
    EmfFileBuilder& Add(std::uint32_t type, std::initializer_list<std::int64_t> fields);
    EmfFileBuilder& Add(std::uint32_t type, const std::vector<std::int64_t>& fields,
                        const QByteArray& bytes = {});
    QByteArray Bytes() const;

    static std::int64_t Float(float v);
    // 16-bit values packed two to a field, the first in the low half.
    static std::int64_t Pair(int low, int high);

private:
    int frame_[4] = {0, 0, 2540, 2540};
    int bounds_[4] = {0, 0, 0, 0};
    int device_[4] = {96, 96, 25, 25};
    int headerSize_ = 88;
    int descriptionOffset_ = 0, chars_ = 0, um_[2] = {0, 0};
    QByteArray records_;
    int count_ = 0;
};

} // namespace qvtest
