// SPDX-License-Identifier: MIT
// Decoding of device-independent bitmaps into QImages.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QImage>

#include <cstddef>
#include <optional>

namespace platform {

constexpr std::size_t kUnknownSize = std::size_t(-1);

// The bitmap as a top-down RGB32 image; nullopt for a header it does not support or, when
// the sizes are known, a colour table or pixel data shorter than the header says.
std::optional<QImage> DecodeDib(const BITMAPINFO* info, const void* bits, std::size_t bitsSize,
                                std::size_t infoSize = kUnknownSize);

} // namespace platform
