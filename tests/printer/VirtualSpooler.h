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

// The office used by most tests, in the spooler's order:
//   0 "Laser 600" (default): 600 x 1200 dpi, A4 (9), A5 (11), a paper with a 64-character
//     name (260) and Banner (40000, which reads back negative); driver version 65535; bins Auto (7), Manual (4) and one with a 24-character name (260); colour,
//     duplex, collation, 99 copies; a 64-byte private part.
//   1 "Fax Hidden": hidden.
//   2 "PDF", 3 "PDF Writer": names contained in one another; records of the same size, 9
//     copies.
//   4 "mono basic": spelt in lower case; supports orientation, paper and copies only.
//   5 "Archive Plotter": supports copies only (no paper member).
// `laserPrivateSize` changes the size of Laser 600's private part (a reinstalled driver).
std::string OfficePrinters(int laserPrivateSize = 64);

// The printer of the stored-stream example: "EPSON PM-3300C", a 578-byte record (220 public,
// 358 private), A4 (9) and source 7 by default, colour.
std::string EpsonPrinter();

// No printers at all.
std::string NoPrinters();

// Constants of the office printers.
inline const String kLongPaperName = u"Fanfold 15 x 11 in, tractor feed, perforated on both edges, 1ply";
inline const String kLongBinName = u"Tractor feeder, rear, 24";

} // namespace qvtest
