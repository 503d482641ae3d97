// SPDX-License-Identifier: MIT
// Printer, paper, bin, orientation and copies from the command line onto an engine's printer
// settings, and the list of printers with their papers and bins.
#pragma once

#include "CommandLine.h"

#include "preview/qvPrev.h"

namespace viewer {

// The built-in printer that writes PDFs; conversions print on it.
inline constexpr const char16_t* kPdfPrinter = u"qvprev PDF";

// Selects the installed printer called `printer` (ASCII case aside; no other printer stands
// in for it) on prev's printer settings, then the paper, orientation, bin and copies that o
// asks for. False after telling on stderr what is unknown and what there is.
bool ChoosePrinter(TqvPrev& prev, const String& printer, const Options& o);

// Writes every printer with its papers and bins to stdout; the system's default is marked.
int ListPrinters();

} // namespace viewer
