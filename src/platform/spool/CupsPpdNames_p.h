// SPDX-License-Identifier: MIT
// The names a queue's PPD gives its papers and input slots, which the scheduler's IPP answers
// do not carry.
#pragma once

#include "platform/rtl/System.h"

#include <cups/cups.h>

#include <string>
#include <vector>

namespace platform::spool {

struct PpdNames {
    struct PaperName {
        LONG width = 0; // 0.01 mm
        LONG length = 0;
        bool borderless = false;
        String text;
    };
    struct SlotName {
        std::string key; // the choice's name reduced to lower-case letters and digits
        String text;
    };
    std::vector<PaperName> papers;
    std::vector<SlotName> slots;
    std::string defaultSlotKey;

    // The text for a media size, empty when the PPD has none.
    String PaperText(LONG width, LONG length, bool borderless) const;
    // The text for a media-source keyword, empty when the PPD has none.
    String SlotText(const std::string& source) const;
};

// Lower-case letters and digits of a name: "Tray1" and "tray-1" give the same key.
std::string SlotKey(const std::string& name);

// The names in the queue's PPD; empty for a queue without one.
PpdNames ReadPpdNames(http_t* http, const char* queue);

} // namespace platform::spool
