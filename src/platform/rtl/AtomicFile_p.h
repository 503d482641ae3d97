// SPDX-License-Identifier: MIT
// Replacing a file as a whole: readers see the old content or the new one, never a mix.
#pragma once

#include "platform/rtl/System.h"

#include <cstddef>

namespace platform {

// Writes `size` bytes to a new file beside `fileName` and renames it over `fileName` (through a
// symbolic link, over the link's target). An existing file keeps its permissions.
// Raises EFCreateError when the file cannot be created (no such folder, no right to write, a
// loop of links) or the name holds something other than a regular file (a folder, a FIFO, a
// device, a socket), which is left as it is. Returns false when writing fails (disk full, no inode left,
// quota, file size limit); the earlier file is then left whole, no temporary file remains and errno tells
// why.
bool WriteFileAtomically(const String& fileName, const void* data, std::size_t size);

} // namespace platform
