// SPDX-License-Identifier: MIT
// Handing a finished PDF to the CUPS scheduler: one Print-Job request that carries the
// document, so that the scheduler makes a job only of a document that arrived whole.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::spool {

struct CupsSubmission {
    std::string queue;
    std::string title;
    // IPP attributes in the lp options' form ("media" -> "iso_a4_210x297mm", collections in
    // braces).
    std::vector<std::pair<std::string, std::string>> options;
    std::string pdfPath;
};

// Sends the PDF to `queue` on the scheduler libcups names now and returns once the scheduler
// took the job. Raises EPrinter, saying what failed and why, when the scheduler refused it,
// closed the connection, or was silent for 2 seconds. A submission that failed leaves no job:
// one whose document was not sent whole is dropped unfinished; one the scheduler took after
// the caller stopped waiting is cancelled as soon as the scheduler names it (60 seconds at
// most). The process waits for those at exit, so that it leaves no job behind.
void SubmitToCups(CupsSubmission submission);

} // namespace platform::spool
