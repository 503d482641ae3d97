// SPDX-License-Identifier: MIT
#include "support/Scratch.h"

#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>

#include <cerrno>
#include <sys/stat.h>

namespace qvtest {

namespace {

class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvprev-scratch-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a scratch folder in " +
                                     std::filesystem::temp_directory_path().string());
        path_ = pattern;
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

std::filesystem::path ScratchFolder()
{
    static const Folder folder;
    return folder.path();
}

std::filesystem::path ScratchFifo(const std::string& name)
{
    const std::filesystem::path path = ScratchFolder() / name;
    if (::mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST)
        throw std::system_error(errno, std::generic_category(), "mkfifo " + path.string());
    return path;
}

} // namespace qvtest
