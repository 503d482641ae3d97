// SPDX-License-Identifier: MIT
// Helpers for tests against the fixture's CUPS scheduler (see CMakeLists.txt here): finding a
// job by its title once it has finished, its IPP attributes and its output file
// (support/PdfTools.h looks into the output).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace cupstest {

// The fixture's queues.
inline constexpr const char* kLaserQueue = "qvprev-laser"; // the scheduler's default
inline constexpr const char* kPdfQueue = "qvprev-pdf";
inline constexpr const char* kClosedQueue = "qvprev-closed"; // rejects every job
inline constexpr const char* kRollQueue = "qvprev-roll";     // takes custom sizes
inline constexpr const char* kRasterQueue = "qvprev-raster"; // its filters hand the backend CUPS raster

// Draws a bitmap of noise over the current page of Printer()'s job: a page whose PDF is several
// megabytes, far more than a connection to the scheduler holds on its way.
void DrawNoisePage();

// A title no other test uses: the stem, the process id and a counter.
std::string UniqueTitle(const std::string& stem);

struct FinishedJob {
    int id = 0;
    // The job's IPP attributes as text ("media" -> "iso_a4_210x297mm", "copies" -> "2").
    std::map<std::string, std::string> attributes;
    std::string outputPath; // what the queue's filters handed the backend: a PDF (.pdf) or CUPS raster (.ras)
    std::string filterOptions; // the options the filters were given ("PageSize=A4 InputSlot=Manual ...")
};

// The job titled `title` on `queue`, after it completed and its output landed (60 seconds at
// most). nullopt when it did not; `why` then says what was seen, and the queue's state.
std::optional<FinishedJob> WaitForJob(const std::string& queue, const std::string& title,
                                      std::string* why = nullptr);

} // namespace cupstest
