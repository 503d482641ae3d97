// SPDX-License-Identifier: MIT
// The file a decoded picture came from, kept beside it: a document writer stores a JPEG
// file's own bytes rather than compressing its pixels again.
#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>

namespace platform {

// Notes that `image` (and every copy sharing its pixels) was decoded from the JPEG file
// `bytes`, for as long as image lives.
void NoteJpegSource(const std::shared_ptr<const QImage>& image, const QByteArray& bytes);
// The JPEG file an image was decoded from, if it was and still shares those pixels.
std::optional<QByteArray> JpegSourceOf(const QImage& image);

} // namespace platform
