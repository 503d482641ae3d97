// SPDX-License-Identifier: MIT
// Reading an outside file whole: only a regular file, and never more than a bound.
#pragma once

#include "platform/rtl/System.h"

#include <cstddef>
#include <vector>

namespace platform {

// The largest file a loader reads by default (pictures, text files, metafiles).
constexpr std::size_t kMaxFileLoad = std::size_t(1) << 30;

// Reads all of the regular file `fileName` into `bytes`. A FIFO, device, socket or folder is
// refused without waiting on it; a file larger than `limit` is refused; nothing beyond the size
// the file had when opened is read. The file is held under a shared lock while it is read, as a
// TFileStream with fmShareDenyWrite does. On failure returns false, leaves `bytes` as it was and
// sets `reason` to a sentence saying why.
bool ReadRegularFile(const String& fileName, std::size_t limit, std::vector<Byte>& bytes, String& reason);

} // namespace platform
