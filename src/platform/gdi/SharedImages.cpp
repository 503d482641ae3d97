// SPDX-License-Identifier: MIT
#include "platform/gdi/SharedImages_p.h"

#define XXH_INLINE_ALL // header-only: no run-time library
#include <xxhash.h>

namespace platform {
namespace {

ContentDigest Digest(const XXH128_hash_t& hash)
{
    return {hash.low64, hash.high64};
}

} // namespace

ContentDigest DigestOf(std::span<const std::byte> bytes)
{
    return Digest(XXH3_128bits(bytes.data(), bytes.size()));
}

std::shared_ptr<const QImage> SharedImage(std::shared_ptr<const QImage> image)
{
    if (!image || image->isNull())
        return image;
    const int shape[] = {image->width(), image->height(), int(image->format()), int(image->bytesPerLine())};
    XXH3_state_t state;
    XXH3_128bits_reset(&state);
    XXH3_128bits_update(&state, shape, sizeof shape);
    XXH3_128bits_update(&state, image->constBits(), std::size_t(image->sizeInBytes()));
    const QList<QRgb> table = image->colorTable();
    XXH3_128bits_update(&state, table.constData(), std::size_t(table.size()) * sizeof(QRgb));
    static SharedByDigest<QImage> images;
    return images.Share(Digest(XXH3_128bits_digest(&state)), [&] { return image; });
}

} // namespace platform
