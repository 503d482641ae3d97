// SPDX-License-Identifier: MIT
// Recorded pictures shared by content: the same picture recorded on many pages (a logo on every
// invoice) is held once by every page that draws it, however often it was loaded or decoded.
// A finished page is immutable, so sharing its pictures is safe.
#pragma once

#include <QImage>

#include <memory>

namespace platform {

// The image with the same size, format and pixels that some page holds already, or image
// itself, which later calls then share.
std::shared_ptr<const QImage> SharedImage(std::shared_ptr<const QImage> image);

} // namespace platform
