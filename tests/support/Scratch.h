// SPDX-License-Identifier: MIT
// A scratch folder for the files a test process writes: its own (made with mkdtemp, so no
// other process, nor a later one with the same process id, shares it), removed at exit.
#pragma once

#include <filesystem>
#include <string>

namespace qvtest {

std::filesystem::path ScratchFolder();

// A FIFO of that name in the scratch folder (made once): an outside file that never ends.
std::filesystem::path ScratchFifo(const std::string& name);

} // namespace qvtest
