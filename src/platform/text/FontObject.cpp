// SPDX-License-Identifier: MIT
#include "platform/text/FontObject_p.h"

#include "platform/text/TextRecords_p.h"

#include <cstring>

namespace platform::text {

namespace {

LOGFONTW StockLogFont(bool fixed)
{
    // The stock fonts of a Japanese desktop: 9 points at 96 dpi.
    LOGFONTW lf;
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
    SetFaceName(lf, fixed ? u"ＭＳ ゴシック" : u"ＭＳ Ｐゴシック");
    return lf;
}

} // namespace

FontObject::FontObject(const LOGFONTW& lf) : HGDIOBJ__(OBJ_FONT), LogFont(lf) {}

int FontObject::GetObjectData(int size, void* buffer) const
{
    if (!buffer)
        return int(sizeof(LOGFONTW));
    const int n = std::min<int>(size, int(sizeof(LOGFONTW)));
    if (n <= 0)
        return 0;
    std::memcpy(buffer, &LogFont, std::size_t(n));
    return n;
}

bool FontObject::SelectInto(HDC__& dc)
{
    if (Recorder* recorder = RecorderOf(dc))
        recorder->Add(rec::SelectFont{LogFont});
    return true;
}

const FontInstance& FontObject::Realize() const
{
    realized_ = FontInstance::Realize(LogFont);
    return *realized_;
}

const FontObject& SystemFontOf(HDC__& dc)
{
    auto& slot = dc.state.selected[kFontSlot];
    slot = StockObject(SYSTEM_FONT);
    return static_cast<const FontObject&>(*slot);
}

void SetFontValue(HDC__& dc, const LOGFONTW& lf)
{
    dc.state.selected[kFontSlot] = std::make_shared<FontObject>(lf);
}

std::optional<LOGFONTW> StockFontDescription(int index)
{
    switch (index) {
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
    case ANSI_VAR_FONT:
    case DEVICE_DEFAULT_FONT:
        return StockLogFont(false);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        return StockLogFont(true);
    default:
        return std::nullopt;
    }
}

namespace {

const bool registered = [] {
    for (const int index : kStockFonts)
        RegisterStockObject(index, std::make_shared<FontObject>(*StockFontDescription(index)));
    return true;
}();

} // namespace

} // namespace platform::text
