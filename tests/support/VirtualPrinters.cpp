// SPDX-License-Identifier: MIT
#include "support/VirtualPrinters.h"

#include "platform/spool/WinSpool.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace qvtest {

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

ScopedVirtualPrinters::ScopedVirtualPrinters(const std::string& json)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qvprev-printers-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    dir_ = pattern;
    output_ = dir_ + "/out";
    std::filesystem::create_directories(output_);
    file_ = dir_ + "/printers.json";
    std::ofstream(file_) << replaceAll(json, "@OUT@", output_);
    if (const char* previous = std::getenv("QVPREV_PRINTERS")) {
        hadPrevious_ = true;
        previous_ = previous;
    }
    setenv("QVPREV_PRINTERS", file_.c_str(), 1);
    // The printers' forms are these printers' own: a user data folder of their own.
    if (const char* previous = std::getenv("XDG_DATA_HOME"))
        previousData_ = previous;
    setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
    RefreshPrinters();
}

ScopedVirtualPrinters::~ScopedVirtualPrinters()
{
    if (hadPrevious_)
        setenv("QVPREV_PRINTERS", previous_.c_str(), 1);
    else
        unsetenv("QVPREV_PRINTERS");
    if (previousData_)
        setenv("XDG_DATA_HOME", previousData_->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    RefreshPrinters();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

} // namespace qvtest
