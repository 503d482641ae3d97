// SPDX-License-Identifier: MIT
// Test printers: a virtual-printer file that the spooler reads in place of the machine's.
#pragma once

#include "platform/rtl/System.h"
#include "support/VirtualPrinters.h"

#include <memory>
#include <string>

namespace qvtest {

// The printers of `json` installed for the test's length, and a folder for its files that
// outlives a reinstall.
class VirtualSpooler {
public:
    explicit VirtualSpooler(const std::string& json);
    ~VirtualSpooler();
    VirtualSpooler(const VirtualSpooler&) = delete;
    VirtualSpooler& operator=(const VirtualSpooler&) = delete;

    // Replaces the printers (a printer reinstalled with another driver, one removed...).
    void Reinstall(const std::string& json);
    // A folder of this spooler's own, for settings files and job output.
    const std::string& Folder() const { return folder_; }
    std::string File(const std::string& name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
    std::unique_ptr<ScopedVirtualPrinters> printers_;
};

} // namespace qvtest
