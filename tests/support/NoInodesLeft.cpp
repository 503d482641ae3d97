// SPDX-License-Identifier: MIT
#include "NoInodesLeft.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>

namespace {

std::atomic<int> failing{0};

} // namespace

// The library makes its new files with mkstemp (a save writes beside the file and renames);
// this definition, in the test program, takes its place.
extern "C" int mkstemp(char* pattern)
{
    if (failing.load() > 0) {
        errno = ENOSPC;
        return -1;
    }
    using Mkstemp = int (*)(char*);
    static const Mkstemp real = reinterpret_cast<Mkstemp>(::dlsym(RTLD_NEXT, "mkstemp"));
    return real(pattern);
}

// A file made without a name (O_TMPFILE) needs an inode too.
extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    if (failing.load() > 0 && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = ENOSPC;
        return -1;
    }
    using Open = int (*)(const char*, int, ...);
    static const Open real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "open"));
    return real(path, flags, mode);
}

namespace qvtest {

NoInodesLeft::NoInodesLeft()
{
    ++failing;
}

NoInodesLeft::~NoInodesLeft()
{
    --failing;
}

} // namespace qvtest
