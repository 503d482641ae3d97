// SPDX-License-Identifier: MIT
#include "textfit/TextUtils.h"

#include "textfit/FaceCache_p.h"
#include "textfit/LineFitter_p.h"

#include <type_traits>

namespace {

// Fits with the face of FontHandle; Result is where the line's remainder goes (the text left
// over, or the number of units consumed).
template <typename Result>
void FitInFont(std::u16string_view Text, HFONT FontHandle, Integer Resolution, double CharHeight,
               double LineWidth, TFormatOptions Options, Integer& Offset, Integer& Count, TDXArray& DXArray,
               Result& Remainder, TLineBreakRules Rules = lbStandard)
{
    // An unknown handle measures in the platform's default font.
    LOGFONTW font;
    if (GetObjectW(FontHandle, sizeof font, &font) != int(sizeof font))
        font = LOGFONTW{};

    textfit::FaceCache& cache = textfit::FaceCache::Instance();
    std::lock_guard lock(cache.Lock());
    textfit::PlatformFace& face = cache.Face(font);
    if (CharHeight == 0)
        CharHeight = face.DefaultCharHeight() * 1440.0 / Resolution;
    if constexpr (std::is_same_v<Result, std::size_t>)
        textfit::FitLine(Text, face, Resolution, CharHeight, LineWidth, Options, Offset, Count, DXArray,
                         Remainder, Rules);
    else
        textfit::FitLine(Text, face, Resolution, CharHeight, LineWidth, Options, Offset, Count, DXArray,
                         Remainder);
}

} // namespace

void FormatTextLine(const String& Text, HFONT FontHandle, Integer Resolution, double CharHeight,
                    double LineWidth, TFormatOptions Options, Integer& Offset, Integer& Count,
                    TDXArray& DXArray, String& Rest)
{
    FitInFont(Text, FontHandle, Resolution, CharHeight, LineWidth, Options, Offset, Count, DXArray, Rest);
}

void FormatTextLine(std::u16string_view Text, HFONT FontHandle, Integer Resolution, double CharHeight,
                    double LineWidth, TFormatOptions Options, Integer& Offset, Integer& Count,
                    TDXArray& DXArray, Integer& Consumed, TLineBreakRules Rules)
{
    std::size_t consumed = 0;
    FitInFont(Text, FontHandle, Resolution, CharHeight, LineWidth, Options, Offset, Count, DXArray, consumed,
              Rules);
    Consumed = static_cast<Integer>(consumed);
}
