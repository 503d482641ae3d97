// SPDX-License-Identifier: MIT
#include "platform/pdf/ImageEmbedder_p.h"

#include "platform/gdi/EncodedPictures_p.h"
#include "platform/pdf/Deflate_p.h"
#include "platform/pdf/PdfSyntax_p.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace platform::pdf {

namespace {

// Two 64-bit hashes of bytes, mixed into a and b.
void Mix(std::uint64_t& a, std::uint64_t& b, const uchar* bytes, std::size_t size)
{
    // Reads eight bytes at a time through memcpy, as the data need not be aligned for a 64-bit
    // read. One hash combines by exclusive or, the other by addition, so they take different paths
    // over the same bytes. The shifts bring high bits down, which multiplication alone does not
    // do.
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, bytes + i, 8);
        a = (a ^ v) * 0xFF51AFD7ED558CCDull;
        a ^= a >> 29;
        b = (b + v) * 0xC4CEB9FE1A85EC53ull;
        b ^= b >> 31;
    }
    // The last one to seven bytes go in singly.
    for (; i < size; ++i) {
        a = (a ^ bytes[i]) * 0xFF51AFD7ED558CCDull;
        b = (b + bytes[i]) * 0xC4CEB9FE1A85EC53ull;
    }
}

// A kind letter and the two hashes in hexadecimal.
std::string HexKey(char kind, std::uint64_t a, std::uint64_t b)
{
    // One letter, twice 16 digits and the closing NUL make exactly 34.
    char text[34];
    std::snprintf(text, sizeof text, "%c%016llx%016llx", kind, static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return text;
}

// The pixels and their size, hashed.
std::string ContentKey(const QImage& image)
{
    // The shift binds tighter than the exclusive or, so the width lands in the upper half and the
    // height in the lower: pictures of 2 by 8 and 8 by 2 pixels start from different seeds even
    // when their bytes agree.
    std::uint64_t a =
        0x9E3779B97F4A7C15ull ^ std::uint64_t(image.width()) << 32 ^ std::uint64_t(image.height());
    std::uint64_t b = 0xC2B2AE3D27D4EB4Full ^ std::uint64_t(image.format());
    const std::size_t rowBytes = std::size_t(image.width()) * std::size_t(image.depth()) / 8;
    for (int y = 0; y < image.height(); ++y)
        Mix(a, b, image.constScanLine(y), rowBytes);
    return HexKey('p', a, b);
}

// A file's bytes, hashed.
std::string BytesKey(const QByteArray& bytes)
{
    std::uint64_t a = 0x9E3779B97F4A7C15ull ^ std::uint64_t(bytes.size());
    std::uint64_t b = 0xC2B2AE3D27D4EB4Full;
    Mix(a, b, reinterpret_cast<const uchar*>(bytes.constData()), std::size_t(bytes.size()));
    // The letter differs from that of ContentKey, so that files and pixels can share one map
    // without their keys meeting.
    return HexKey('j', a, b);
}

// The components of a baseline or progressive JPEG, from its frame header; 0 when the
// bytes hold no frame header.
int JpegComponents(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::size_t n = std::size_t(bytes.size());
    // Starts behind the two bytes of the start-of-image marker and then goes from segment to
    // segment.
    std::size_t i = 2;
    while (i + 4 <= n) {
        if (p[i] != 0xFF)
            return 0;
        const unsigned char marker = p[i + 1];
        // A marker may be preceded by extra 0xFF bytes; they are stepped over one at a time.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        const std::size_t length = std::size_t(p[i + 2] << 8 | p[i + 3]);
        // The markers C0 to CF announce a frame, except C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding conditions).
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // After the marker and the length come one byte of sample precision, two of height, two of
        // width and the component count. In FF C0 00 11 08, four size bytes, 03, the count at
        // offset 9 is 3. A precision other than 8 gives 0, since WriteJpeg declares 8 bits.
        if (frame)
            return i + 9 < n && p[i + 4] == 8 ? p[i + 9] : 0;
        // The length counts its own two bytes but not the marker's, hence the 2. Even a length of
        // 0 moves the loop on.
        i += 2 + length;
    }
    return 0;
}

// Rows filtered for Flate with the PNG predictors: each row takes whichever of none, Sub
// and Up gives the smallest sum of magnitudes, which compresses best for pictures.
std::string PredictRows(const std::string& samples, std::size_t rowBytes, std::size_t pixelBytes)
{
    const std::size_t rows = rowBytes ? samples.size() / rowBytes : 0;
    std::string out;
    // Each row grows by one byte in front, which names its filter.
    out.resize(rows * (rowBytes + 1));
    std::string sub(rowBytes, '\0'), up(rowBytes, '\0');
    for (std::size_t y = 0; y < rows; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(samples.data() + y * rowBytes);
        // Up compares with the unfiltered row above, so it is read from the samples and not from
        // the output. The first row has none and compares with zeros.
        const unsigned char* prev = y ? row - rowBytes : nullptr;
        long costNone = 0, costSub = 0, costUp = 0;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // Differences wrap modulo 256, as the reader's addition does: 3 after 250 is stored as
            // 9, and 250 + 9 gives 3 again.
            const unsigned char s = char(row[i] - (i >= pixelBytes ? row[i - pixelBytes] : 0));
            const unsigned char u = char(row[i] - (prev ? prev[i] : 0));
            sub[i] = char(s);
            up[i] = char(u);
            // Bytes are weighed as signed values, so 250 counts as 6. For a grey row 100, 101,
            // 102, 103 no filter costs 406 and Sub 103, so Sub is taken.
            costNone += std::abs(int(static_cast<signed char>(row[i])));
            costSub += std::abs(int(static_cast<signed char>(s)));
            costUp += std::abs(int(static_cast<signed char>(u)));
        }
        char* dest = out.data() + y * (rowBytes + 1);
        // Ties go to the simpler filter. In the first row Up costs the same as none, so Up is not
        // chosen there.
        if (costNone <= costSub && costNone <= costUp) {
            dest[0] = 0;
            std::memcpy(dest + 1, row, rowBytes);
        } else if (costSub <= costUp) {
            dest[0] = 1;
            std::memcpy(dest + 1, sub.data(), rowBytes);
        } else {
            dest[0] = 2;
            std::memcpy(dest + 1, up.data(), rowBytes);
        }
    }
    return out;
}

void AppendSize(std::string& d, int width, int height, int bits)
{
    d.append("/Type/XObject/Subtype/Image/Width ");
    AppendInteger(d, width);
    d.append("/Height ");
    AppendInteger(d, height);
    d.append("/BitsPerComponent ");
    AppendInteger(d, bits);
}

// Packs samples of `bits` bits (1, 2, 4) into rows of whole bytes.
std::string PackRows(const std::vector<std::uint8_t>& samples, int width, int height, int bits)
{
    // Rounds up so that each row starts on a byte: ten samples of two bits are 20 bits and take
    // three bytes. The spare bits stay zero.
    const std::size_t rowBytes = (std::size_t(width) * std::size_t(bits) + 7) / 8;
    std::string out(rowBytes * std::size_t(height), '\0');
    for (int y = 0; y < height; ++y) {
        char* row = out.data() + std::size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const std::size_t bit = std::size_t(x) * std::size_t(bits);
            // The leftmost sample takes the highest bits: with two bits, sample 1 starts at bit 2
            // and is shifted left by 4. A sample must fit in `bits`, or it would spill into its
            // neighbour; as 1, 2 and 4 divide 8, none crosses a byte.
            row[bit / 8] =
                char(std::uint8_t(row[bit / 8]) |
                     (samples[std::size_t(y) * std::size_t(width) + std::size_t(x)] << (8 - bits - bit % 8)));
        }
    }
    return out;
}

} // namespace

// Registers a written object under the next name, "Im1" first. The entry has its own allocation,
// so the pointers kept in byIdentity_ and byContent_ stay good while entries_ grows.
ImageEmbedder::Entry& ImageEmbedder::Add(int object)
{
    auto entry = std::make_unique<Entry>();
    entry->object = object;
    entry->name = ResourceName("Im", int(entries_.size() + 1));
    entries_.push_back(std::move(entry));
    return *entries_.back();
}

// Finds or writes the object for a part of an image. The first lookup, by Qt's cache key and the
// rectangle, avoids hashing pixels for a picture drawn again; the second, by content, lets
// separate images with equal keys share one object.
ImageEmbedder::ImageRef ImageEmbedder::Use(const QImage& image, const QRect& source)
{
    const auto identity =
        std::make_tuple(image.cacheKey(), source.x(), source.y(), source.width(), source.height());
    if (const auto it = byIdentity_.find(identity); it != byIdentity_.end())
        return {it->second->name, it->second->object};
    const bool whole = source == image.rect();
    // A JPEG file drawn whole keeps its own bytes.
    if (whole) {
        if (const std::optional<QByteArray> jpeg = JpegSourceOf(image)) {
            const int components = JpegComponents(*jpeg);
            // WriteJpeg can name a colour space for one or three components; a file with another
            // count goes on to be written from its pixels.
            if (components == 1 || components == 3) {
                Entry*& entry = byContent_[BytesKey(*jpeg)];
                // The object is written before Add registers it, so a failed write leaves the slot
                // null and a later use tries again.
                if (!entry)
                    entry = &Add(WriteJpeg(*jpeg, components, image.size()));
                byIdentity_[identity] = entry;
                return {entry->name, entry->object};
            }
        }
    }
    // Just the drawn part is copied and hashed, so parts cut from different images can share an
    // object too.
    const QImage part = whole ? image : image.copy(source);
    const std::string key = ContentKey(part);
    Entry*& byContent = byContent_[key];
    if (!byContent)
        byContent = &Add(Write(part));
    byIdentity_[identity] = byContent;
    return {byContent->name, byContent->object};
}

// The file's bytes go into the document unchanged. DCTDecode is their only filter: they are
// compressed already, so Deflate is not applied.
int ImageEmbedder::WriteJpeg(const QByteArray& bytes, int components, QSize size)
{
    const int object = file_.Reserve();
    std::string d;
    AppendSize(d, size.width(), size.height(), 8);
    d.append(components == 1 ? "/ColorSpace/DeviceGray" : "/ColorSpace/DeviceRGB");
    d.append("/Filter/DCTDecode");
    file_.WriteStream(object, d, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return object;
}

int ImageEmbedder::Write(const QImage& pixels)
{
    // One 32-bit layout lets all the loops below read rows as QRgb. ARGB32 holds colours not
    // multiplied by alpha, which suits a colour picture with a separate mask; RGB32 pixels read as
    // fully opaque.
    const QImage image =
        pixels.convertToFormat(pixels.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const std::size_t count = std::size_t(width) * std::size_t(height);

    // What the pixels need: transparency (and whether it is only on or off), colour, and
    // whether a palette of up to 256 colours holds them.
    bool opaque = true, binaryAlpha = true, gray = true;
    std::unordered_map<QRgb, std::uint8_t> palette;
    bool paletted = true;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = row[x];
            const int a = qAlpha(p);
            if (a != 255) {
                opaque = false;
                if (a != 0)
                    binaryAlpha = false;
            }
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                gray = false;
            if (paletted) {
                // Alpha is left out, as it goes into the mask. The colours of fully transparent
                // pixels still count here and for `gray`.
                const QRgb rgb = p & 0xFFFFFF;
                if (!palette.contains(rgb)) {
                    // The 257th colour ends the palette, so indices run from 0 to 255 at most and
                    // fit a byte, in order of first appearance.
                    if (palette.size() == 256)
                        paletted = false;
                    else
                        palette.emplace(rgb, std::uint8_t(palette.size()));
                }
            }
        }
    }

    // Zero stands for no mask, which the test before /SMask relies on.
    int mask = 0;
    if (!opaque) {
        mask = file_.Reserve();
        std::vector<std::uint8_t> alpha(count);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // When alpha is just 0 or 255, the shift by 7 makes it 0 or 1 and the mask takes one
            // bit per pixel; otherwise it keeps all eight.
            for (int x = 0; x < width; ++x)
                alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                    std::uint8_t(binaryAlpha ? qAlpha(row[x]) >> 7 : qAlpha(row[x]));
        }
        std::string d;
        AppendSize(d, width, height, binaryAlpha ? 1 : 8);
        d.append("/ColorSpace/DeviceGray/Filter/FlateDecode");
        const std::string samples =
            binaryAlpha ? PackRows(alpha, width, height, 1) : std::string(alpha.begin(), alpha.end());
        file_.WriteStream(mask, d, Deflate(samples));
    }

    const int object = file_.Reserve();
    std::string d;
    std::string data;
    // A picture of one colour counts too, if that colour is black or white.
    const bool blackAndWhite =
        paletted && palette.size() <= 2 && std::all_of(palette.begin(), palette.end(), [](const auto& entry) {
            return entry.first == 0 || entry.first == 0xFFFFFF;
        });
    // More than 16 greys would need eight-bit indices, no smaller than the grey samples
    // themselves, and a table besides. So 12 greys get four-bit indices, while 40 are written as
    // plain grey.
    const bool usePalette = paletted && !blackAndWhite && !(gray && palette.size() > 16);
    if (blackAndWhite) {
        // One bit of grey per pixel: black 0, white 1.
        std::vector<std::uint8_t> bits(count);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x)
                bits[std::size_t(y) * std::size_t(width) + std::size_t(x)] = (row[x] & 0xFFFFFF) ? 1 : 0;
        }
        AppendSize(d, width, height, 1);
        d.append("/ColorSpace/DeviceGray/Filter/FlateDecode");
        data = Deflate(PackRows(bits, width, height, 1));
    } else if (usePalette) {
        // Two bits at least: readers take one-bit pictures for black and white.
        const int bits = palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
        std::vector<std::uint8_t> indices(count);
        std::string table(palette.size() * 3, '\0');
        // The hash map is walked in no set order, so each colour is placed by its index: index 2
        // fills bytes 6 to 8.
        for (const auto& [rgb, index] : palette) {
            table[std::size_t(index) * 3] = char(qRed(rgb));
            table[std::size_t(index) * 3 + 1] = char(qGreen(rgb));
            table[std::size_t(index) * 3 + 2] = char(qBlue(rgb));
        }
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x)
                indices[std::size_t(y) * std::size_t(width) + std::size_t(x)] = palette.at(row[x] & 0xFFFFFF);
        }
        AppendSize(d, width, height, bits);
        d.append("/ColorSpace[/Indexed/DeviceRGB ");
        // PDF asks for the highest index, not the number of colours: 5 colours give 4.
        AppendInteger(d, std::int64_t(palette.size()) - 1);
        d.push_back('<');
        static constexpr char kDigits[] = "0123456789ABCDEF";
        // The table goes into the dictionary as hex, so red 255, green 128, blue 0 reads FF8000.
        // The cast keeps bytes above 127 from becoming negative positions in kDigits.
        for (const char c : table) {
            d.push_back(kDigits[std::uint8_t(c) >> 4]);
            d.push_back(kDigits[std::uint8_t(c) & 15]);
        }
        d.append(">]/Filter/FlateDecode");
        // Eight-bit indices fill whole bytes and need no packing.
        data = Deflate(bits == 8 ? std::string(indices.begin(), indices.end())
                                 : PackRows(indices, width, height, bits));
    } else {
        const std::size_t channels = gray ? 1 : 3;
        std::string samples(count * channels, '\0');
        // Moves on by one byte per channel and leaves no padding between rows, as PredictRows
        // finds each row by multiplying its number by width times channels.
        char* out = samples.data();
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb p = row[x];
                if (gray) {
                    *out++ = char(qRed(p));
                } else {
                    *out++ = char(qRed(p));
                    *out++ = char(qGreen(p));
                    *out++ = char(qBlue(p));
                }
            }
        }
        AppendSize(d, width, height, 8);
        d.append(gray ? "/ColorSpace/DeviceGray" : "/ColorSpace/DeviceRGB");
        // Predictor 15 tells the reader that each row begins with its filter byte. Colors and
        // Columns must agree with the row and pixel sizes passed to PredictRows, or the reader
        // would split the data at the wrong places.
        d.append("/Filter/FlateDecode/DecodeParms<</Predictor 15/Colors ");
        AppendInteger(d, std::int64_t(channels));
        d.append("/Columns ");
        AppendInteger(d, width);
        d.append(">>");
        data = Deflate(PredictRows(samples, std::size_t(width) * channels, channels));
    }
    // The mask was written as an object of its own above; this reference makes the reader apply it
    // to the colours.
    if (mask) {
        d.append("/SMask ");
        AppendReference(d, mask);
    }
    file_.WriteStream(object, d, data);
    return object;
}

} // namespace platform::pdf
