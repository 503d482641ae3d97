// SPDX-License-Identifier: MIT
// Recorded pictures shared by content: the same picture recorded on many pages (a logo on every
// invoice) is held once by every page that draws it, however often it was loaded or decoded.
// A finished page is immutable, so sharing its pictures is safe.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>

namespace platform {

// A 128-bit digest of bytes, which names them: equal digests are taken for equal bytes.
struct ContentDigest {
    std::uint64_t low = 0, high = 0;
    friend bool operator==(const ContentDigest&, const ContentDigest&) = default;
};
ContentDigest DigestOf(std::span<const std::byte> bytes);

// The objects alive somewhere, by the digest of what they were made from. Entries whose object
// is gone are swept when the table has doubled since the last sweep.
template <class T> class SharedByDigest {
public:
    // The live object made from the same content, or made by make() and kept for the next.
    template <class Make> std::shared_ptr<const T> Share(const ContentDigest& key, Make&& make)
    {
        {
            const std::lock_guard hold(lock_);
            if (auto held = Find(key))
                return held;
        }
        std::shared_ptr<const T> made = make();
        if (!made)
            return made;
        const std::lock_guard hold(lock_);
        if (auto held = Find(key))
            return held;
        objects_[key] = made;
        if (objects_.size() >= sweepAt_) {
            std::erase_if(objects_, [](const auto& e) { return e.second.expired(); });
            sweepAt_ = std::max<std::size_t>(64, 2 * objects_.size());
        }
        return made;
    }

private:
    struct Hash {
        std::size_t operator()(const ContentDigest& d) const { return std::size_t(d.low); }
    };
    std::shared_ptr<const T> Find(const ContentDigest& key)
    {
        const auto it = objects_.find(key);
        return it == objects_.end() ? nullptr : it->second.lock();
    }

    std::mutex lock_;
    std::unordered_map<ContentDigest, std::weak_ptr<const T>, Hash> objects_;
    std::size_t sweepAt_ = 64;
};

// The image with the same size, format and pixels that some page holds already, or image
// itself, which later calls then share.
std::shared_ptr<const QImage> SharedImage(std::shared_ptr<const QImage> image);

} // namespace platform
