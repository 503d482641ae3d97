// SPDX-License-Identifier: MIT
#include "NoInodesLeft.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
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
