// SPDX-License-Identifier: MIT
// The command line of qvprev-view: what to do with which files, and the printer settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace viewer {

enum class Mode { View, Print, Pdf, Png, ListPrinters, Help };

struct Options {
    Mode mode = Mode::View;
    std::string printer; // --print PRINTER
    std::string output;  // --pdf OUT.pdf, --png DIR
    std::string paper;   // --paper NAME (empty: the printer's default)
    std::string bin;     // --bin NAME
    bool landscape = false;
    int copies = 1;
    int dpi = 150;
    std::vector<std::string> files;
};

// Exit codes: a run that did its job, a file, printer, paper or bin that cannot be used (or
// output that cannot be written), a command line that makes no sense.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// The options of argv; nullopt after writing why to stderr (exit with kExitUsage).
std::optional<Options> ParseCommandLine(int argc, char** argv);

// The text of --help.
const char* UsageText();

} // namespace viewer
