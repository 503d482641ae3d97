// SPDX-License-Identifier: MIT
// A finished page image: its records (shared, immutable), its frame and its reference device.
// Copying one shares the records, so a copy costs the same for any number of calls.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Records_p.h"

#include <memory>

namespace platform {

struct PageContent {
    std::shared_ptr<const RecordBuffer> records; // null for an empty image
    Integer mmWidth = 0;                         // frame, 0.01 mm
    Integer mmHeight = 0;
    Integer dpiX = 96; // reference device resolution
    Integer dpiY = 96;
    Integer originX = 0; // the frame's top-left corner in reference-device pixels
    Integer originY = 0;

    bool Empty() const { return !records; }
    // The frame in reference-device pixels: what playback maps onto the destination.
    Integer Width() const;
    Integer Height() const;
};

// Plays content onto dc scaled from its frame into rect (dc's logical units); a recording DC
// records one record that refers to the shared content.
bool PlayPage(HDC__& dc, const PageContent& content, const RECT& rect);
// The same for a picture drawn into a page: a document writer stores it once when it is
// played the same way again (a logo on every page of a report).
void PlayPicture(HDC__& dc, const PageContent& content, const RECT& rect);

} // namespace platform

struct HENHMETAFILE__ {
    platform::PageContent content;
};
