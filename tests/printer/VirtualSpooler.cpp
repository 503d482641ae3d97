// SPDX-License-Identifier: MIT
#include "VirtualSpooler.h"

#include "platform/spool/WinSpool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace qvtest {

namespace {

namespace fs = std::filesystem;

std::string NewFolder()
{
    std::string pattern = (fs::temp_directory_path() / "qvprev-setprinter-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

} // namespace

VirtualSpooler::VirtualSpooler(const std::string& json) : folder_(NewFolder())
{
    Reinstall(json);
}

VirtualSpooler::~VirtualSpooler()
{
    printers_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

void VirtualSpooler::Reinstall(const std::string& json)
{
    printers_.reset();
    printers_ = std::make_unique<ScopedVirtualPrinters>(json);
    ASSERT_EQ(SpoolerConfigurationError(), u"");
}

} // namespace qvtest
