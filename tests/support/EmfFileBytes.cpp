// SPDX-License-Identifier: MIT
#include "support/EmfFileBytes.h"

#include <cstring>

namespace qvtest {
namespace {

void Put32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// Overwrites four bytes already in the array and never grows it, so at + 3 must lie inside.
void Set32(QByteArray& out, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

EmfFileBuilder& EmfFileBuilder::Frame(int left, int top, int right, int bottom)
{
    frame_[0] = left, frame_[1] = top, frame_[2] = right, frame_[3] = bottom;
    return *this;
}

EmfFileBuilder& EmfFileBuilder::Bounds(int left, int top, int right, int bottom)
{
    bounds_[0] = left, bounds_[1] = top, bounds_[2] = right, bounds_[3] = bottom;
    return *this;
}

EmfFileBuilder& EmfFileBuilder::Device(int width, int height, int mmWidth, int mmHeight)
{
    device_[0] = width, device_[1] = height, device_[2] = mmWidth, device_[3] = mmHeight;
    return *this;
}

EmfFileBuilder& EmfFileBuilder::Header(int size, int descriptionOffset, int chars, int umWidth, int umHeight)
{
    headerSize_ = size;
    descriptionOffset_ = descriptionOffset;
    chars_ = chars;
    um_[0] = umWidth, um_[1] = umHeight;
    return *this;
}

EmfFileBuilder& EmfFileBuilder::Add(std::uint32_t type, std::initializer_list<std::int64_t> fields)
{
    // The explicit vector selects the other overload; passing the list itself on would call this
    // one again without end.
    return Add(type, std::vector<std::int64_t>(fields));
}

EmfFileBuilder& EmfFileBuilder::Add(std::uint32_t type, const std::vector<std::int64_t>& fields,
                                    const QByteArray& bytes)
{
    QByteArray body;
    // Keeps the low 32 bits, so one list can mix signed values and the unsigned patterns of Float
    // and Pair: -1 goes out as 0xFFFFFFFF.
    for (std::int64_t f : fields)
        Put32(body, std::uint32_t(f));
    body += bytes;
    while (body.size() % 4)
        body.append('\0');
    Put32(records_, type);
    Put32(records_, std::uint32_t(8 + body.size()));
    records_ += body;
    ++count_;
    return *this;
}

QByteArray EmfFileBuilder::Bytes() const
{
    // Zero-filled, so fields not set below read as 0. The device size ends at byte 88, which makes
    // 88 the smallest header size that these writes fit in.
    QByteArray out(headerSize_, '\0');
    Set32(out, 0, 1);
    Set32(out, 4, std::uint32_t(headerSize_));
    // Bounds in device pixels, the frame in 0.01 mm.
    for (int i = 0; i < 4; ++i) {
        Set32(out, 8 + 4 * i, std::uint32_t(bounds_[i]));
        Set32(out, 24 + 4 * i, std::uint32_t(frame_[i]));
    }
    std::memcpy(out.data() + 40, " EMF", 4);
    Set32(out, 44, 0x10000);
    // Counts the header and the end record along with those added.
    Set32(out, 52, std::uint32_t(count_ + 2));
    Set32(out, 56, 1);
    Set32(out, 60, std::uint32_t(chars_));
    Set32(out, 64, std::uint32_t(descriptionOffset_));
    for (int i = 0; i < 4; ++i)
        Set32(out, 72 + 4 * i, std::uint32_t(device_[i]));
    // The description: letters, enough of them to reach beyond byte 108.
    for (int i = 0; i < chars_ && descriptionOffset_ + 2 * i + 1 < headerSize_; ++i)
        out[descriptionOffset_ + 2 * i] = char('A' + i % 26);
    // A description that starts before byte 108 may cover bytes 100 to 107. With an offset of 88,
    // its seventh character sits at byte 100, and writing the micrometres would destroy it, so
    // they are left out.
    if (headerSize_ >= 108 && (descriptionOffset_ == 0 || descriptionOffset_ >= 108)) {
        Set32(out, 100, std::uint32_t(um_[0]));
        Set32(out, 104, std::uint32_t(um_[1]));
    }
    out += records_;
    Put32(out, 14);
    Put32(out, 20);
    Put32(out, 0);
    Put32(out, 16);
    Put32(out, 20);
    // The file's length is patched in last, when everything has been appended: an 88-byte header
    // with no added records gives 88 + 20 = 108.
    Set32(out, 48, std::uint32_t(out.size()));
    return out;
}

std::int64_t EmfFileBuilder::Float(float v)
{
    // The result is the float's bit pattern as a non-negative number: -1.0f gives 0xBF800000,
    // which Add writes out unchanged.
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return bits;
}

std::int64_t EmfFileBuilder::Pair(int low, int high)
{
    // Each value is cut to 16 bits before joining, or the sign of a negative low value would spill
    // into the high half: Pair(-1, 2) is 0x0002FFFF.
    return std::int64_t(std::uint32_t(std::uint16_t(low)) | (std::uint32_t(std::uint16_t(high)) << 16));
}

} // namespace qvtest
