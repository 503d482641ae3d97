// SPDX-License-Identifier: MIT
// Pictures as image objects, each written once per document when first drawn: exact pixels
// Flate-compressed (a palette where the picture has few colours, transparency as a soft
// mask), a JPEG file's own bytes where the picture is one, whole. A picture drawn again, or
// another picture with the same pixels, is the same object.
#pragma once

#include "platform/pdf/PdfFile_p.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace platform::pdf {

class ImageEmbedder {
public:
    explicit ImageEmbedder(PdfFile& file) : file_(file) {}

    struct ImageRef {
        const std::string& name; // resource name ("Im2")
        int object;
    };
    // The image object of the source rectangle of image (within its bounds, not empty).
    ImageRef Use(const QImage& image, const QRect& source);

private:
    struct Entry {
        std::string name;
        int object = 0;
    };
    Entry& Add(int object);
    int Write(const QImage& pixels);
    int WriteJpeg(const QByteArray& bytes, int components, QSize size);

    PdfFile& file_;
    std::map<std::tuple<qint64, int, int, int, int>, Entry*> byIdentity_;
    std::unordered_map<std::string, Entry*> byContent_; // by a 128-bit hash of the pixels or file
    std::vector<std::unique_ptr<Entry>> entries_;
};

} // namespace platform::pdf
