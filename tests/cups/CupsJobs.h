// Helpers for tests against the fixture's CUPS scheduler (see CMakeLists.txt here): finding a
// job by its title once it has finished, its IPP attributes, its output file and what the
// output holds.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace cupstest {

// The fixture's queues.
inline constexpr const char* kLaserQueue = "qvprev-laser"; // the scheduler's default
inline constexpr const char* kPdfQueue = "qvprev-pdf";

// A title no other test uses: the stem, the process id and a counter.
std::string UniqueTitle(const std::string& stem);

struct FinishedJob {
    int id = 0;
    // The job's IPP attributes as text ("media" -> "iso_a4_210x297mm", "copies" -> "2").
    std::map<std::string, std::string> attributes;
    std::string outputPath;    // what the queue's filters handed the backend: a PDF
    std::string filterOptions; // the options the filters were given ("PageSize=A4 InputSlot=Manual ...")
};

// The job titled `title` on `queue`, after it completed and its output landed (30 seconds at
// most). nullopt when it did not; `why` then says what was seen.
std::optional<FinishedJob> WaitForJob(const std::string& queue, const std::string& title, std::string* why = nullptr);

// A PDF's page count from pdfinfo; -1 when it cannot be read.
int PdfPages(const std::string& path);
// pdfinfo's whole answer ("Page size: 595 x 842 pts (A4)" ...).
std::string PdfInfo(const std::string& path);
// The text pdftotext finds in a PDF.
std::string PdfText(const std::string& path);

} // namespace cupstest
