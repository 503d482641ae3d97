// SPDX-License-Identifier: MIT
// Custom paper sizes on CUPS queues: whether a queue takes sizes it does not list (a PPD's
// CustomPageSize, an IPP printer's media-size ranges), and the media a user form is printed on.
#pragma once

#include "platform/rtl/System.h"

#include <cups/cups.h>

#include <optional>
#include <string>

namespace platform::spool {

// The smallest and largest portrait sizes a queue takes, in 0.01 mm.
struct CustomSizeRange {
    SIZE min;
    SIZE max;
};

// From the queue's media-supported ("custom_min_..." and "custom_max_..." names) or, failing
// those, a range in its media-size-supported; nullopt when it takes listed sizes only.
std::optional<CustomSizeRange> CustomSizes(http_t* http, cups_dest_t* dest, cups_dinfo_t* info);
// The same from the two attributes (either may be null). Sizes beyond 10 m, not positive or
// with the minimum above the maximum count as none.
std::optional<CustomSizeRange> CustomSizesOf(ipp_attribute_t* mediaSupported,
                                             ipp_attribute_t* mediaSizeSupported);

// The PWG self-describing media name of a form: "custom_" + the name in lower-case ASCII
// letters, digits and hyphens ("form" when nothing of it is left) + "_WxHmm", the portrait
// size in millimetres with at most two decimals. Sizes in 0.01 mm.
std::string CustomMediaName(const String& name, LONG width, LONG height);

} // namespace platform::spool
