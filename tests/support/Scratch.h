// A scratch folder for the files a test process writes: its own (made with mkdtemp, so no
// other process, nor a later one with the same process id, shares it), removed at exit.
#pragma once

#include <filesystem>

namespace qvtest {

std::filesystem::path ScratchFolder();

} // namespace qvtest
