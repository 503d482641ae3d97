// SPDX-License-Identifier: MIT
#include "support/EmfBytes.h"

#include <QBuffer>

#include <cstring>

namespace qvtest {
namespace {

void Put32(QByteArray& out, std::uint32_t v)
{
    // Shifting gives the low byte first whatever the host's byte order: 0x464D4520 goes out as 20
    // 45 4D 46, which reads " EMF".
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// The 40-byte bitmap header. The height is written as given, and a positive one means that the
// rows run from the bottom up. The last four zero fields are the resolution and the colour counts.
QByteArray Header(int width, int height, int bitCount, std::uint32_t compression, std::uint32_t imageSize)
{
    QByteArray h;
    Put32(h, 40);
    Put32(h, std::uint32_t(width));
    Put32(h, std::uint32_t(height));
    h.append(char(1)).append(char(0)); // planes
    h.append(char(bitCount)).append(char(0));
    Put32(h, compression);
    Put32(h, imageSize);
    for (int i = 0; i < 4; ++i)
        Put32(h, 0);
    return h;
}

} // namespace

EmfFieldsBuilder& EmfFieldsBuilder::U32(std::uint32_t v)
{
    Put32(data_, v);
    return *this;
}

EmfFieldsBuilder& EmfFieldsBuilder::U16(std::uint16_t v)
{
    // Adds two bytes with no padding, so an odd number of these leaves the body off a four-byte
    // boundary until EmfBuilder::Add pads its copy.
    data_.append(char(v & 0xFF)).append(char(v >> 8));
    return *this;
}

EmfFieldsBuilder& EmfFieldsBuilder::Ints(std::initializer_list<std::int32_t> values)
{
    for (std::int32_t v : values)
        I32(v);
    return *this;
}

EmfFieldsBuilder& EmfFieldsBuilder::Bytes(const QByteArray& bytes)
{
    data_.append(bytes);
    return *this;
}

EmfFieldsBuilder& EmfFieldsBuilder::Identity()
{
    const float values[] = {1, 0, 0, 1, 0, 0};
    for (float f : values) {
        // The float's bits are copied, not its value converted: 1.0f goes out as 0x3F800000.
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    return *this;
}

EmfBuilder& EmfBuilder::Add(std::uint32_t type, const EmfFieldsBuilder& body)
{
    // A copy, so that padding leaves the caller's builder as it was. The size written below counts
    // the padding and the eight bytes of type and size: a body of 5 bytes becomes 8 and the record
    // 16.
    QByteArray data = body.Data();
    while (data.size() % 4)
        data.append('\0');
    Put32(records_, type);
    Put32(records_, std::uint32_t(8 + data.size()));
    records_.append(data);
    ++count_;
    return *this;
}

QByteArray EmfBuilder::Bytes() const
{
    QByteArray out;
    // Pixels at 96 dpi to hundredths of a millimetre, multiplied before dividing to keep
    // precision. 96 pixels give 2541, and the 1 taken off below makes the inclusive edge 2540, or
    // 25.4 mm.
    const auto frame = [](int pixels) { return std::uint32_t(pixels * 2540 / 96 + 1); };
    Put32(out, 1);
    Put32(out, 108);
    // Bounds are inclusive, so a 100-pixel width ends at 99. A width or height of 0 would wrap to
    // 0xFFFFFFFF.
    for (std::uint32_t v : {0u, 0u, std::uint32_t(width_ - 1), std::uint32_t(height_ - 1)})
        Put32(out, v);
    for (std::uint32_t v : {0u, 0u, frame(width_) - 1, frame(height_) - 1})
        Put32(out, v);
    Put32(out, 0x464D4520);
    Put32(out, 0x10000);
    // The fixed header, the records and the 20-byte end record. Changing the fields of either end
    // means changing these numbers too.
    const std::uint32_t total = std::uint32_t(108 + records_.size() + 20);
    Put32(out, total);
    // The header and the end record count as records, hence the 2.
    Put32(out, count_ + 2);
    Put32(out, 1); // handles, reserved
    // No description, palette or pixel format; a device of 96 x 96 pixels and 25 x 25 mm, then its
    // exact size in micrometres. These thirteen fields bring the header to 108 bytes.
    for (std::uint32_t v : {0u, 0u, 0u, 96u, 96u, 25u, 25u, 0u, 0u, 0u, 25400u, 25400u})
        Put32(out, v);
    out.append(records_);
    // The end record: type 14, 20 bytes long, no palette entries, and its own size repeated as the
    // last field.
    for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u})
        Put32(out, v);
    return out;
}

QByteArray EmfBuilder::Dib(const QImage& source, int bitCount)
{
    // This format keeps colour and alpha apart, so the bytes below are not premultiplied.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int bytes = bitCount / 8;
    // Rows are rounded up to four bytes: 5 pixels at 24 bits take 15 bytes and a stride of 16.
    const int stride = (image.width() * bytes + 3) / 4 * 4;
    QByteArray out =
        Header(image.width(), image.height(), bitCount, 0, std::uint32_t(stride * image.height()));
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            if (bytes == 4)
                row.append(char(qAlpha(c)));
        }
        while (row.size() < stride)
            row.append('\0');
        out.append(row);
    }
    return out;
}

QByteArray EmfBuilder::CompressedDib(const QImage& image, std::uint32_t compression)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, compression == 5 ? "PNG" : "JPEG", 100);
    // A compressed picture has a bit count of 0, and its image size is the length of the encoded
    // file, so the file must be written before the header.
    return Header(image.width(), image.height(), 0, compression, std::uint32_t(file.size())) + file;
}

} // namespace qvtest
