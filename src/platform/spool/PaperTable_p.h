// SPDX-License-Identifier: MIT
// The platform's standard papers and bins, and the scheduler's names for them.
#pragma once

#include "platform/rtl/System.h"

#include <string_view>

namespace platform::spool {

struct StandardPaper {
    WORD number;         // the platform's paper number
    const char* keyword; // the scheduler's (PWG) media keyword
    const char16_t* name;
    LONG width; // portrait, 0.01 mm
    LONG height;
};

// By PWG keyword (a "_borderless" or other suffix after the size is ignored), else by size
// within 1 mm. nullptr when the paper is not one of the platform's.
const StandardPaper* StandardPaperFor(std::string_view keyword, LONG width, LONG height);
const StandardPaper* StandardPaperByNumber(WORD number);

struct StandardBin {
    WORD number;        // the platform's bin number
    const char* source; // the scheduler's (PWG) media-source keyword
    const char16_t* name;
};

// nullptr when the source has no platform number.
const StandardBin* StandardBinFor(std::string_view source);

} // namespace platform::spool
