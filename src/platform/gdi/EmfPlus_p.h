// SPDX-License-Identifier: MIT
// EMF+ records inside enhanced metafiles (in EMR_GDICOMMENT records). They are not drawn: a
// dual file draws its EMF records, which hold the whole picture as well; a file whose
// picture is in EMF+ records alone is refused with an error that says so.
#pragma once

#include "platform/gdi/Gdi.h"

#include <span>

namespace platform {

class EmfPlusSurvey {
public:
    // A GDI comment's body (after its type and size).
    void Comment(std::span<const std::byte> body);
    // Raises EInvalidGraphic when the file holds EMF+ records and its EMF records are not a
    // picture of their own: the EMF+ header says the file is not dual, or no EMF record drew.
    void CheckDrawable(bool emfDrew) const;

private:
    bool present_ = false;
    bool dual_ = false;
};

// True for the enhanced-metafile record types that draw (lines, shapes, paths filled or
// stroked, regions, bitmaps, text, gradients).
bool IsEmfDrawing(std::uint32_t type);

} // namespace platform
