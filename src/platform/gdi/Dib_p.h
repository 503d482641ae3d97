// SPDX-License-Identifier: MIT
// Decoding of device-independent bitmaps into QImages.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QImage>

#include <cstddef>
#include <optional>
#include <span>

namespace platform {

constexpr std::size_t kUnknownSize = std::size_t(-1);
// Run-length encoded bitmaps of 8 and 4 bits per pixel.
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
// Bitmaps whose bits are a JPEG or PNG file.
constexpr DWORD BI_JPEG = 4;
constexpr DWORD BI_PNG = 5;

// The bitmap as a top-down RGB32 image (withAlpha: a 32-bit bitmap's fourth byte as the
// alpha of premultiplied pixels, and a PNG's own alpha, in a premultiplied ARGB32 image);
// nullopt for a header it does not support, JPEG or PNG data that does not decode, or, when
// the sizes are known, a colour table or pixel data shorter than the header says.
std::optional<QImage> DecodeDib(const BITMAPINFO* info, const void* bits, std::size_t bitsSize,
                                std::size_t infoSize = kUnknownSize, bool withAlpha = false);
// A device-dependent bitmap of one plane (the old 16-bit layout: top-down rows of widthBytes,
// an even number, bits 0 black and 1 white for one bit per pixel, blue-green-red for 24 and
// 32); nullopt for another form or rows that bits does not hold.
std::optional<QImage> DecodeBitmap16(int width, int height, int widthBytes, int planes, int bitsPixel,
                                     std::span<const std::byte> bits);
// True for a header DecodeDib reads (its size, planes, bit count and compression).
bool IsReadableDib(const BITMAPINFOHEADER& header);

} // namespace platform
