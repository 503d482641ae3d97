// SPDX-License-Identifier: MIT
#include "platform/gdi/SharedImages_p.h"

#define XXH_INLINE_ALL // header-only: no run-time library
#include <xxhash.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct KeyHash {
    std::size_t operator()(const XXH128_hash_t& k) const { return std::size_t(k.low64); }
};
struct KeyEqual {
    bool operator()(const XXH128_hash_t& a, const XXH128_hash_t& b) const { return XXH128_isEqual(a, b); }
};

// The images alive somewhere, by a 128-bit digest of their size, format and pixels. Entries
// whose image is gone are swept when the table has doubled since the last sweep.
class ImageTable {
public:
    std::shared_ptr<const QImage> Share(const XXH128_hash_t& key, std::shared_ptr<const QImage> image)
    {
        const std::lock_guard hold(lock_);
        std::weak_ptr<const QImage>& entry = images_[key];
        if (auto held = entry.lock())
            return held;
        entry = image;
        if (images_.size() >= sweepAt_) {
            std::erase_if(images_, [](const auto& e) { return e.second.expired(); });
            sweepAt_ = std::max<std::size_t>(64, 2 * images_.size());
        }
        return image;
    }

private:
    std::mutex lock_;
    std::unordered_map<XXH128_hash_t, std::weak_ptr<const QImage>, KeyHash, KeyEqual> images_;
    std::size_t sweepAt_ = 64;
};

XXH128_hash_t Digest(const QImage& image)
{
    const int shape[] = {image.width(), image.height(), int(image.format()), int(image.bytesPerLine())};
    XXH3_state_t state;
    XXH3_128bits_reset(&state);
    XXH3_128bits_update(&state, shape, sizeof shape);
    XXH3_128bits_update(&state, image.constBits(), std::size_t(image.sizeInBytes()));
    const QList<QRgb> table = image.colorTable();
    XXH3_128bits_update(&state, table.constData(), std::size_t(table.size()) * sizeof(QRgb));
    return XXH3_128bits_digest(&state);
}

} // namespace

std::shared_ptr<const QImage> SharedImage(std::shared_ptr<const QImage> image)
{
    if (!image || image->isNull())
        return image;
    static ImageTable table;
    const XXH128_hash_t key = Digest(*image);
    return table.Share(key, std::move(image));
}

} // namespace platform
