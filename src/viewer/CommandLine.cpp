// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace viewer {

namespace {

bool ParseNumber(const char* text, int low, int high, int& value)
{
    const char* end = text + std::strlen(text);
    auto [rest, error] = std::from_chars(text, end, value);
    return error == std::errc() && rest == end && value >= low && value <= high;
}

bool Fail(const char* format, const char* what)
{
    std::fprintf(stderr, "qvprev-view: ");
    std::fprintf(stderr, format, what);
    std::fprintf(stderr, "\nTry 'qvprev-view --help'.\n");
    return false;
}

} // namespace

const char* UsageText()
{
    return "Usage: qvprev-view [OPTION]... FILE...\n"
           "View, print or convert enhanced (.emf) and Windows (.wmf) metafiles, one page per file\n"
           "in the order given, each fitted into the paper with its proportions kept.\n"
           "\n"
           "  (no mode)                  show the pages in the preview window\n"
           "  --print PRINTER            print them on PRINTER without a window\n"
           "  --pdf OUT.pdf              write them into one PDF (no display needed)\n"
           "  --png DIR                  write one PNG per page into DIR (no display needed)\n"
           "  --list-printers            list the printers with their papers and bins\n"
           "  --help                     show this help\n"
           "\n"
           "  --paper NAME               the paper, as the printer names it (\"A4\", \"B5 (JIS)\")\n"
           "  --landscape                landscape orientation\n"
           "  --bin NAME                 the paper source (--print only)\n"
           "  --copies N                 copies, 1 to 999 (--print only)\n"
           "  --dpi N                    PNG resolution, 10 to 1200 (default 150); a page has\n"
           "                             at most 2^26 pixels (A4 up to 833, A3 up to 589)\n"
           "\n"
           "PDFs and PNGs are made on the built-in printer \"qvprev PDF\" (A4 unless --paper\n"
           "says otherwise), whatever printers the machine has. Printer, paper and bin names\n"
           "ignore ASCII case.\n"
           "\n"
           "Exit status: 0 done, 1 a file, printer, paper or bin that cannot be used or output\n"
           "that cannot be written (nothing is left half-written), 2 a wrong command line.\n";
}

std::optional<Options> ParseCommandLine(int argc, char** argv)
{
    Options o;
    bool modeGiven = false;
    bool printOnly = false; // --bin or --copies given
    bool dpiGiven = false;
    auto setMode = [&](Mode mode, const char* name) {
        if (modeGiven && o.mode != mode)
            return Fail("%s cannot be combined with another mode", name);
        o.mode = mode;
        modeGiven = true;
        return true;
    };
    bool filesOnly = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                Fail("%s needs a value", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (filesOnly || arg[0] != '-' || std::strcmp(arg, "-") == 0) {
            o.files.emplace_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            filesOnly = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            if (!setMode(Mode::Help, arg))
                return std::nullopt;
        } else if (std::strcmp(arg, "--list-printers") == 0) {
            if (!setMode(Mode::ListPrinters, arg))
                return std::nullopt;
        } else if (std::strcmp(arg, "--print") == 0 || std::strcmp(arg, "--pdf") == 0 ||
                   std::strcmp(arg, "--png") == 0) {
            const Mode mode = arg[3] == 'r' ? Mode::Print : arg[3] == 'd' ? Mode::Pdf : Mode::Png;
            const char* v = value(arg);
            if (!v || !setMode(mode, arg))
                return std::nullopt;
            if (*v == '\0')
                return Fail("%s needs a non-empty value", arg), std::nullopt;
            (mode == Mode::Print ? o.printer : o.output) = v;
        } else if (std::strcmp(arg, "--paper") == 0 || std::strcmp(arg, "--bin") == 0) {
            const char* v = value(arg);
            if (!v)
                return std::nullopt;
            (arg[2] == 'p' ? o.paper : o.bin) = v;
            printOnly = printOnly || arg[2] == 'b';
        } else if (std::strcmp(arg, "--landscape") == 0) {
            o.landscape = true;
        } else if (std::strcmp(arg, "--copies") == 0) {
            const char* v = value(arg);
            if (!v)
                return std::nullopt;
            if (!ParseNumber(v, 1, 999, o.copies))
                return Fail("--copies wants a number from 1 to 999, not '%s'", v), std::nullopt;
            printOnly = true;
        } else if (std::strcmp(arg, "--dpi") == 0) {
            const char* v = value(arg);
            if (!v)
                return std::nullopt;
            if (!ParseNumber(v, 10, 1200, o.dpi))
                return Fail("--dpi wants a number from 10 to 1200, not '%s'", v), std::nullopt;
            dpiGiven = true;
        } else {
            return Fail("unknown option %s", arg), std::nullopt;
        }
    }
    if (o.mode == Mode::Help || o.mode == Mode::ListPrinters) {
        if (!o.files.empty())
            return Fail("%s takes no files", o.mode == Mode::Help ? "--help" : "--list-printers"),
                   std::nullopt;
        return o;
    }
    if (o.files.empty())
        return Fail("%s", "no files given"), std::nullopt;
    if (printOnly && o.mode != Mode::Print)
        return Fail("%s", "--bin and --copies go with --print"), std::nullopt;
    if (dpiGiven && o.mode != Mode::Png)
        return Fail("%s", "--dpi goes with --png"), std::nullopt;
    return o;
}

} // namespace viewer
