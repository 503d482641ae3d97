// SPDX-License-Identifier: MIT
// Finding an installed printer by a stored or typed name.
#pragma once

#include "platform/rtl/System.h"

#include <string_view>
#include <vector>

namespace qvprinter {

// One printer as the spooler lists it.
struct PrinterEntry {
    String Name;
    bool Hidden = false;
};

// Upper-cases a-z only; every other character stays as it is, so the result does not depend
// on the user's locale.
String AsciiUpperCase(std::u16string_view text);

// Index (counting hidden entries too) of the installed printer that `wanted` names, or -1.
// Hidden entries and entries without a name never match. A visible entry whose name equals `wanted` (ASCII
// case aside) wins; otherwise the first visible entry whose name is contained in `wanted` wins, so that a
// stored name with a suffix still finds its printer. An empty `wanted` matches nothing.
Integer MatchPrinterName(const std::vector<PrinterEntry>& entries, std::u16string_view wanted);

} // namespace qvprinter
