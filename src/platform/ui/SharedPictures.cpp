// SPDX-License-Identifier: MIT
// Pictures loaded by name, kept for the next call that names the same unchanged file.
#include "platform/ui/Picture.h"

#include "platform/gdi/SharedImages_p.h"
#include "platform/rtl/FileRead_p.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace {

// What tells one state of one file from another: the file, its size and its times.
struct FileStamp {
    String name;
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modified = 0, changed = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::optional<FileStamp> StampOf(const String& fileName)
{
    struct stat st {};
    if (::stat(ToUtf8(fileName).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    constexpr std::int64_t kNs = 1000000000;
    return FileStamp{fileName,
                     std::uint64_t(st.st_dev),
                     std::uint64_t(st.st_ino),
                     std::int64_t(st.st_size),
                     std::int64_t(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec,
                     std::int64_t(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec};
}

// A file's times move in steps of the kernel's clock tick: a file written again within the
// tick of its stamp keeps its stamp. A stamp that recent is not trusted alone; the file's
// bytes are compared too.
constexpr std::int64_t kRacyNs = 2000000000;

bool Racy(const FileStamp& stamp)
{
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    return now - std::max(stamp.modified, stamp.changed) < kRacyNs;
}

// The digest of the file's bytes; nothing when it cannot be read.
std::optional<platform::ContentDigest> ContentOf(const String& fileName)
{
    std::vector<Byte> bytes;
    String reason;
    if (!platform::ReadRegularFile(fileName, platform::kMaxFileLoad, bytes, reason))
        return std::nullopt;
    return platform::DigestOf(std::as_bytes(std::span(bytes)));
}

// The last pictures loaded, newest first.
constexpr std::size_t kKeptPictures = 8;

struct KeptPicture {
    FileStamp stamp;
    std::shared_ptr<const TPicture> picture;
    std::optional<platform::ContentDigest> content; // for a stamp too recent to be trusted alone
};

// Whether the kept picture is that of the file as it is now.
bool StillHolds(KeptPicture& kept)
{
    if (!kept.content)
        return true;
    const std::optional<platform::ContentDigest> now = ContentOf(kept.stamp.name);
    if (!now || *now != *kept.content)
        return false;
    if (!Racy(kept.stamp))
        kept.content.reset();
    return true;
}

std::deque<KeptPicture>& Kept()
{
    static std::deque<KeptPicture> kept;
    return kept;
}

} // namespace

std::shared_ptr<const TPicture>
LoadSharedPicture(const String& FileName, const std::function<std::unique_ptr<TPicture>(const String&)>& Load)
{
    const std::optional<FileStamp> stamp = StampOf(FileName);
    // Not a regular file: loaded as it is, for the loader to report what is wrong.
    if (!stamp)
        return Load(FileName);
    auto& kept = Kept();
    const auto it =
        std::find_if(kept.begin(), kept.end(), [&](const KeptPicture& k) { return k.stamp == *stamp; });
    if (it != kept.end() && StillHolds(*it)) {
        KeptPicture hit = *it;
        kept.erase(it);
        kept.push_front(hit);
        return hit.picture;
    }
    const std::optional<platform::ContentDigest> content = Racy(*stamp) ? ContentOf(FileName) : std::nullopt;
    std::shared_ptr<const TPicture> picture = Load(FileName);
    // A file that changed while it was read is not kept: its stamp may not match its picture.
    if (StampOf(FileName) == stamp && (content || !Racy(*stamp))) {
        std::erase_if(kept, [&](const KeptPicture& k) { return k.stamp.name == FileName; });
        kept.push_front({*stamp, picture, content});
        if (kept.size() > kKeptPictures)
            kept.pop_back();
    }
    return picture;
}
