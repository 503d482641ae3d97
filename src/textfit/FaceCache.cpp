// SPDX-License-Identifier: MIT
#include "textfit/FaceCache_p.h"

namespace textfit {

namespace {

// The screen's device context with one font selected, for as long as it lives.
class MeasuringContext {
public:
    explicit MeasuringContext(const LOGFONTW& font)
        : dc_(GetDC(nullptr)), font_(CreateFontIndirectW(&font)), previous_(SelectObject(dc_, font_))
    {
    }
    ~MeasuringContext()
    {
        if (previous_)
            SelectObject(dc_, previous_);
        DeleteObject(font_);
        ReleaseDC(nullptr, dc_);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    HDC Dc() const { return dc_; }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

bool SameFaceName(const LOGFONTW& a, const LOGFONTW& b)
{
    for (int i = 0; i < LF_FACESIZE; ++i) {
        if (a.lfFaceName[i] != b.lfFaceName[i])
            return false;
        if (a.lfFaceName[i] == 0)
            return true;
    }
    return true;
}

// Two descriptions name the same font when every field and the face name up to its null
// agree; whatever follows the null does not count.
bool SameFont(const LOGFONTW& a, const LOGFONTW& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily && SameFaceName(a, b);
}

} // namespace

PlatformFace::PlatformFace(const LOGFONTW& font) : font_(font)
{
    MeasuringContext context(font_);
    TEXTMETRICW metrics;
    if (GetTextMetricsW(context.Dc(), &metrics))
        overhang_ = metrics.tmOverhang;
}

Integer PlatformFace::CharWidth(char32_t c)
{
    if (c > 0xFFFF) {
        const auto known = supplementaryWidths_.find(c);
        if (known != supplementaryWidths_.end())
            return known->second;
        int width = 0;
        MeasuringContext context(font_);
        GetCharWidthW(context.Dc(), UINT(c), UINT(c), &width);
        supplementaryWidths_.emplace(c, width);
        return width;
    }
    const std::size_t block = c >> 8;
    if (!widths_[block])
        ReadBlock(block);
    return (*widths_[block])[c & 0xFF];
}

Integer PlatformFace::ClusterWidth(std::u16string_view cluster)
{
    const String key(cluster);
    const auto known = clusterWidths_.find(key);
    if (known != clusterWidths_.end())
        return known->second;
    SIZE size{};
    MeasuringContext context(font_);
    GetTextExtentPoint32W(context.Dc(), key.data(), int(key.size()), &size);
    clusterWidths_.emplace(key, size.cx);
    return size.cx;
}

void PlatformFace::ReadBlock(std::size_t block)
{
    auto widths = std::make_unique<WidthBlock>();
    widths->fill(0);
    MeasuringContext context(font_);
    const UINT first = UINT(block << 8);
    GetCharWidthW(context.Dc(), first, first + 0xFF, widths->data());
    widths_[block] = std::move(widths);
}

const KerningTable& PlatformFace::Kerning()
{
    if (!kerning_) {
        auto table = std::make_unique<KerningTable>();
        MeasuringContext context(font_);
        for (const KERNINGPAIR& pair : GetKerningPairsW(context.Dc()))
            table->Add(pair.wFirst, pair.wSecond, pair.iKernAmount);
        kerning_ = std::move(table);
    }
    return *kerning_;
}

Integer PlatformFace::DefaultCharHeight()
{
    if (!defaultHeight_) {
        LOGFONTW font = font_;
        font.lfHeight = 0;
        MeasuringContext context(font);
        TEXTMETRICW metrics;
        Integer em = 0;
        if (GetTextMetricsW(context.Dc(), &metrics))
            em = metrics.tmHeight - metrics.tmInternalLeading;
        defaultHeight_ = em > 0 ? em : 1;
    }
    return *defaultHeight_;
}

PlatformFace& FaceCache::Face(const LOGFONTW& requested)
{
    LOGFONTW font = requested;
    font.lfHeight = -MeasuringHeight;
    font.lfWidth = 0;
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (SameFont(entry->font, font)) {
            entries_.splice(entries_.begin(), entries_, entry);
            return *entries_.front().face;
        }
    }
    if (entries_.size() >= Capacity)
        entries_.pop_back();
    entries_.push_front(Entry{font, std::make_unique<PlatformFace>(font)});
    return *entries_.front().face;
}

FaceCache& FaceCache::Instance()
{
    static FaceCache cache;
    return cache;
}

} // namespace textfit
