// SPDX-License-Identifier: MIT
#include "platform/gdi/EncodedPictures_p.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

struct Source {
    std::weak_ptr<const QImage> image;
    QByteArray bytes;
};

struct Sources {
    std::mutex mutex;
    std::unordered_map<qint64, Source> byKey; // by the image's cache key
    std::size_t sweepAt = 64;
};

Sources& AllSources()
{
    static Sources sources;
    return sources;
}

} // namespace

void NoteJpegSource(const std::shared_ptr<const QImage>& image, const QByteArray& bytes)
{
    if (!image || image->isNull())
        return;
    Sources& s = AllSources();
    const std::lock_guard lock(s.mutex);
    if (s.byKey.size() >= s.sweepAt) {
        std::erase_if(s.byKey, [](const auto& entry) { return entry.second.image.expired(); });
        s.sweepAt = std::max<std::size_t>(64, s.byKey.size() * 2);
    }
    s.byKey[image->cacheKey()] = Source{image, bytes};
}

std::optional<QByteArray> JpegSourceOf(const QImage& image)
{
    Sources& s = AllSources();
    const std::lock_guard lock(s.mutex);
    const auto it = s.byKey.find(image.cacheKey());
    if (it == s.byKey.end())
        return std::nullopt;
    const std::shared_ptr<const QImage> alive = it->second.image.lock();
    // A cache key names the same pixels only while they live.
    if (!alive || alive->cacheKey() != image.cacheKey())
        return std::nullopt;
    return it->second.bytes;
}

} // namespace platform
