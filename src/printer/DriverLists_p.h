// SPDX-License-Identifier: MIT
// The paper and bin lists a printer's driver offers, as pairs of name and number.
#pragma once

#include "platform/rtl/System.h"

#include <vector>

namespace qvprinter {

struct DriverItem {
    String Name;
    Word Number = 0;
};

// Papers: the count and names of DC_PAPERNAMES, the numbers of DC_PAPERS. Bins: the count of
// DC_BINS, the names of DC_BINNAMES. Element i of names and numbers describe the same item;
// lists of unequal length pair up as far as both go.
std::vector<DriverItem> DriverPapers(const String& device, const String& port);
std::vector<DriverItem> DriverBins(const String& device, const String& port);
std::vector<String> DriverPaperNames(const String& device, const String& port);
std::vector<String> DriverBinNames(const String& device, const String& port);

} // namespace qvprinter
