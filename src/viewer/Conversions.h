// SPDX-License-Identifier: MIT
// What qvprev-view does with a document once the engine holds it: print it, or convert it to
// one PDF or to PNGs. Progress goes to stderr ("page n of N"); a failure is told on stderr and
// leaves no output behind.
#pragma once

#include "preview/qvPrev.h"

#include <string>

namespace viewer {

// Prints every page on the engine's printer. False when the printer refused the job.
bool PrintPages(TqvPrev& prev);

// Prints every page on the engine's printer (the built-in PDF printer) into a scratch folder
// beside `out`, then renames the PDF over `out`: readers see the old file or the whole new one.
bool WritePdf(TqvPrev& prev, const std::string& out);

// Writes page n as DIR/<stem of file n>.png at dpi (a stem given twice gets "-2", "-3"...), the
// folder made when it is missing. Every file is replaced as a whole; after a failure the files
// of this run (and a folder it made) are removed again.
bool WritePngs(TqvPrev& prev, const std::vector<std::string>& files, const std::string& dir, int dpi);

} // namespace viewer
