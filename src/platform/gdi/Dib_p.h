// SPDX-License-Identifier: MIT
// Decoding of device-independent bitmaps into QImages.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QImage>

#include <cstddef>
#include <optional>

namespace platform {

constexpr std::size_t kUnknownSize = std::size_t(-1);
// Bitmaps whose bits are a JPEG or PNG file.
constexpr DWORD BI_JPEG = 4;
constexpr DWORD BI_PNG = 5;

// The bitmap as a top-down RGB32 image (withAlpha: a 32-bit bitmap's fourth byte as the
// alpha of premultiplied pixels, and a PNG's own alpha, in a premultiplied ARGB32 image);
// nullopt for a header it does not support, JPEG or PNG data that does not decode, or, when
// the sizes are known, a colour table or pixel data shorter than the header says.
std::optional<QImage> DecodeDib(const BITMAPINFO* info, const void* bits, std::size_t bitsSize,
                                std::size_t infoSize = kUnknownSize, bool withAlpha = false);
// True for a header DecodeDib reads (its size, planes, bit count and compression).
bool IsReadableDib(const BITMAPINFOHEADER& header);

} // namespace platform
