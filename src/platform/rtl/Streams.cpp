// SPDX-License-Identifier: MIT
#include "platform/rtl/Streams.h"

#include "platform/rtl/AtomicFile_p.h"
#include "platform/rtl/FileRead_p.h"
#include "platform/rtl/Messages_p.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string NativePath(const String& fileName)
{
    return ToUtf8(fileName);
}

String SystemReason(int error)
{
    return FromUtf8(std::strerror(error));
}

String Quoted(const String& fileName)
{
    return u"\"" + fileName + u"\"";
}

} // namespace

Int64 TStream::Size()
{
    const Int64 pos = Seek(0, soCurrent);
    const Int64 size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::ReadBuffer(void* Buffer, Int64 Count)
{
    if (Count < 0 || (Count > 0 && Read(Buffer, Count) != Count))
        throw EReadError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Stream read error")));
}

void TStream::WriteBuffer(const void* Buffer, Int64 Count)
{
    if (Count < 0 || (Count > 0 && Write(Buffer, Count) != Count))
        throw EWriteError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Stream write error")));
}

Int64 TStream::CopyFrom(TStream& Source, Int64 Count)
{
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    Byte buffer[65536];
    Int64 left = Count;
    while (left > 0) {
        const Int64 n = std::min<Int64>(left, sizeof buffer);
        Source.ReadBuffer(buffer, n);
        WriteBuffer(buffer, n);
        left -= n;
    }
    return Count;
}

// TMemoryStream

Int64 TMemoryStream::Read(void* Buffer, Int64 Count)
{
    const Int64 available = Int64(FData.size()) - FPosition;
    const Int64 n = std::clamp<Int64>(Count, 0, std::max<Int64>(available, 0));
    if (n > 0)
        std::memcpy(Buffer, FData.data() + FPosition, std::size_t(n));
    FPosition += n;
    return n;
}

Int64 TMemoryStream::Write(const void* Buffer, Int64 Count)
{
    if (Count <= 0)
        return 0;
    const Int64 end = FPosition + Count;
    if (end > Int64(FData.size()))
        FData.resize(std::size_t(end));
    std::memcpy(FData.data() + FPosition, Buffer, std::size_t(Count));
    FPosition = end;
    return Count;
}

Int64 TMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin)
{
    Int64 base = 0;
    if (Origin == soCurrent)
        base = FPosition;
    else if (Origin == soEnd)
        base = Int64(FData.size());
    FPosition = std::max<Int64>(0, base + Offset);
    return FPosition;
}

void TMemoryStream::SetSize(Int64 NewSize)
{
    FData.resize(std::size_t(std::max<Int64>(NewSize, 0)));
    FPosition = std::min<Int64>(FPosition, Int64(FData.size()));
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Stream)
{
    Stream.SetPosition(0);
    const Int64 size = Stream.Size();
    std::vector<Byte> data(std::size_t(std::max<Int64>(size, 0)));
    Stream.ReadBuffer(data.data(), Int64(data.size()));
    FData = std::move(data);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName)
{
    std::vector<Byte> data;
    String reason;
    if (!platform::ReadRegularFile(FileName, platform::kMaxFileLoad, data, reason))
        throw EFOpenError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot open file %1. %2"),
                                            {Quoted(FileName), reason}));
    FData = std::move(data);
    FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& Stream)
{
    Stream.WriteBuffer(FData.data(), Int64(FData.size()));
}

void TMemoryStream::SaveToFile(const String& FileName)
{
    if (!platform::WriteFileAtomically(FileName, FData.data(), FData.size()))
        throw EWriteError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot write file %1. %2"),
                                            {Quoted(FileName), SystemReason(errno)}));
}

// TFileStream

TFileStream::TFileStream(const String& FileName, Word Mode) : FFileName(FileName)
{
    const std::string path = NativePath(FileName);
    const bool create = (Mode & 0xFF00) == fmCreate;
    int flags = O_CLOEXEC;
    if (create)
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    else if ((Mode & 3) == fmOpenWrite)
        flags |= O_WRONLY;
    else if ((Mode & 3) == fmOpenReadWrite)
        flags |= O_RDWR;
    else
        flags |= O_RDONLY;
    // Truncation waits until the lock is held, so a locked file is not destroyed.
    FHandle = ::open(path.c_str(), flags & ~O_TRUNC, 0666);
    if (FHandle < 0) {
        const int error = errno;
        if (create)
            throw EFCreateError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot create file %1. %2"),
                                                  {Quoted(FileName), SystemReason(error)}));
        throw EFOpenError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot open file %1. %2"),
                                            {Quoted(FileName), SystemReason(error)}));
    }
    struct stat st {};
    if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(FHandle);
        FHandle = -1;
        const String reason = SystemReason(EISDIR);
        if (create)
            throw EFCreateError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot create file %1. %2"),
                                                  {Quoted(FileName), reason}));
        throw EFOpenError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot open file %1. %2"),
                                            {Quoted(FileName), reason}));
    }
    const Word share = Mode & 0x00F0;
    int lock = 0;
    if (share == fmShareExclusive || share == fmShareDenyRead)
        lock = LOCK_EX;
    else if (share == fmShareDenyWrite)
        lock = LOCK_SH;
    if (lock && ::flock(FHandle, lock | LOCK_NB) != 0) {
        const int error = errno;
        ::close(FHandle);
        FHandle = -1;
        const String reason =
            error == EWOULDBLOCK
                ? platform::Message(QT_TRANSLATE_NOOP("qvprev", "The file is in use by another stream."))
                : SystemReason(error);
        if (create)
            throw EFCreateError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot create file %1. %2"),
                                                  {Quoted(FileName), reason}));
        throw EFOpenError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot open file %1. %2"),
                                            {Quoted(FileName), reason}));
    }
    if (create && ::ftruncate(FHandle, 0) != 0) {
        const int error = errno;
        ::close(FHandle);
        FHandle = -1;
        throw EFCreateError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot create file %1. %2"),
                                              {Quoted(FileName), SystemReason(error)}));
    }
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

Int64 TFileStream::Read(void* Buffer, Int64 Count)
{
    Int64 done = 0;
    while (done < Count) {
        const ssize_t n = ::read(FHandle, static_cast<Byte*>(Buffer) + done, std::size_t(Count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

Int64 TFileStream::Write(const void* Buffer, Int64 Count)
{
    Int64 done = 0;
    while (done < Count) {
        const ssize_t n =
            ::write(FHandle, static_cast<const Byte*>(Buffer) + done, std::size_t(Count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

Int64 TFileStream::Seek(Int64 Offset, TSeekOrigin Origin)
{
    const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(FHandle, off_t(Offset), whence);
    if (pos < 0)
        throw EReadError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot seek in file %1. %2"),
                                           {Quoted(FFileName), SystemReason(errno)}));
    return Int64(pos);
}

void TFileStream::SetSize(Int64 NewSize)
{
    if (::ftruncate(FHandle, off_t(NewSize)) != 0)
        throw EWriteError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot resize file %1. %2"),
                                            {Quoted(FFileName), SystemReason(errno)}));
    if (Position() > NewSize)
        SetPosition(NewSize);
}

bool FileExists(const String& FileName)
{
    struct stat st {};
    return ::stat(NativePath(FileName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

namespace platform {

bool ReadRegularFile(const String& fileName, std::size_t limit, std::vector<Byte>& bytes, String& reason)
{
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(NativePath(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        reason = SystemReason(errno);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = SystemReason(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? SystemReason(EISDIR) : String(u"Not a regular file");
        return false;
    }
    if (std::uint64_t(st.st_size) > limit) {
        reason = u"Larger than " + FromUtf8(std::to_string(limit)) + u" bytes";
        return false;
    }
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        reason = errno == EWOULDBLOCK
                     ? platform::Message(QT_TRANSLATE_NOOP("qvprev", "The file is in use by another stream."))
                     : SystemReason(errno);
        return false;
    }
    std::vector<Byte> data(std::size_t(st.st_size));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = SystemReason(errno);
            return false;
        }
        if (n == 0)
            break; // the file shrank while it was read
        done += std::size_t(n);
    }
    data.resize(done);
    bytes = std::move(data);
    return true;
}

} // namespace platform
