// SPDX-License-Identifier: MIT
// A file system with no inode left, for the life of the object: creating a new file in this
// process (mkstemp, or open with O_TMPFILE) fails with ENOSPC (files that exist can still be
// opened and written).
#pragma once

namespace qvtest {

class NoInodesLeft {
public:
    NoInodesLeft();
    ~NoInodesLeft();
    NoInodesLeft(const NoInodesLeft&) = delete;
    NoInodesLeft& operator=(const NoInodesLeft&) = delete;
};

} // namespace qvtest
