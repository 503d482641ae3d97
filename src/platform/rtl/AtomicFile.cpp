// SPDX-License-Identifier: MIT
#include "platform/rtl/AtomicFile_p.h"
#include "platform/rtl/Messages_p.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void RaiseCreateError(const String& fileName, int error)
{
    throw EFCreateError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot create file %1. %2"),
                                          {u"\"" + fileName + u"\"", FromUtf8(std::strerror(error))}));
}

[[noreturn]] void RaiseNotAFile(const String& fileName)
{
    throw EFCreateError(u"Cannot create file \"" + fileName + u"\". Not a regular file");
}

// The file a save really replaces: a symbolic link (or a chain of them) is followed, so the
// link stays. A loop of links raises EFCreateError.
fs::path ResolveTarget(const String& fileName)
{
    fs::path path(ToUtf8(fileName));
    std::error_code ec;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        if (hops == 40)
            RaiseCreateError(fileName, ELOOP);
        const fs::path to = fs::read_symlink(path, ec);
        if (ec)
            RaiseCreateError(fileName, ec.value());
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path;
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const String& fileName, const void* data, std::size_t size)
{
    const fs::path target = ResolveTarget(fileName);

    // Only a regular file is replaced: a FIFO, a device or a socket would become a file. An
    // existing file that this process may not replace fails as creating it would.
    mode_t mode = 0666 & ~CurrentUmask();
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            RaiseCreateError(fileName, EISDIR);
        if (!S_ISREG(existing.st_mode))
            RaiseNotAFile(fileName);
        if (::access(target.c_str(), W_OK) != 0)
            RaiseCreateError(fileName, errno);
        mode = existing.st_mode & 07777;
    }

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Built by appending: GCC 12 at -O3 takes "." + string for an overlapping copy (-Wrestrict).
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = (folder / hidden).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        // A file system without room for one more file (no inode left, a quota reached) is
        // full, as when the write itself runs out of space.
        if (errno == ENOSPC || errno == EDQUOT)
            return false;
        RaiseCreateError(fileName, errno);
    }

    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, static_cast<const unsigned char*>(data), size) &&
              ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(pattern.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int error = errno ? errno : EIO;
        ::unlink(pattern.c_str());
        errno = error;
    }
    return ok;
}

} // namespace platform
