// Fonts as GDI objects: the object behind an HFONT, the DC's current font, the stock fonts.
#pragma once

#include "platform/gdi/DeviceContext_p.h"
#include "platform/text/FontInstance_p.h"

#include <memory>
#include <optional>

namespace platform::text {

struct FontObject final : HGDIOBJ__ {
    explicit FontObject(const LOGFONTW& lf);
    int GetObjectData(int size, void* buffer) const override;
    bool SelectInto(HDC__& dc) override;

    const LOGFONTW LogFont;
    // The realized font, made on first use.
    const FontInstance& Realized() const;

private:
    mutable std::shared_ptr<const FontInstance> realized_;
};

// The DC's current font (the system font when none is selected).
const FontObject& CurrentFont(HDC__& dc);

// Makes lf the DC's font without a handle (playback of a recorded selection).
void SetFontValue(HDC__& dc, const LOGFONTW& lf);

// The stock fonts: their GetStockObject indices, and the description of each (none for
// other indices). They are registered with the stock objects at start.
inline constexpr int kStockFonts[] = {OEM_FIXED_FONT, ANSI_FIXED_FONT,     ANSI_VAR_FONT,   SYSTEM_FONT,
                                      DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT};
std::optional<LOGFONTW> StockFontDescription(int index);

} // namespace platform::text
