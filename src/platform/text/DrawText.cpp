// SPDX-License-Identifier: MIT
// DrawTextW: text in a rectangle, aligned, clipped, with prefix characters.
#include "platform/gdi/Drawing_p.h"
#include "platform/rtl/Clusters.h"
#include "platform/text/FontObject_p.h"
#include "platform/text/GdiText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::text {

namespace {

struct Line {
    String text;
    std::vector<std::size_t> underlined; // units drawn underlined (prefixed by "&")
};

Line StripPrefixes(std::u16string_view text)
{
    Line line;
    line.text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            line.text.push_back(text[i]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'&') {
            line.text.push_back(u'&');
            ++i;
        } else if (i + 1 < text.size()) {
            line.underlined.push_back(line.text.size());
        }
        // A single ampersand at the end has nothing to underline and is dropped.
    }
    return line;
}

std::vector<Line> SplitLines(std::u16string_view text, UINT format)
{
    std::vector<std::u16string_view> parts;
    if (format & DT_SINGLELINE) {
        parts.push_back(text);
    } else {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == u'\r' || text[i] == u'\n') {
                parts.push_back(text.substr(start, i - start));
                if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
                    ++i;
                start = i + 1;
            }
        }
    }
    std::vector<Line> lines;
    for (std::u16string_view part : parts)
        lines.push_back((format & DT_NOPREFIX) ? Line{String(part), {}} : StripPrefixes(part));
    return lines;
}

// The underline spans of a line's prefixed characters, along the baseline from its start.
std::vector<std::pair<int, int>> UnderlineSpans(const FontInstance& font, const Line& line)
{
    std::vector<std::pair<int, int>> spans;
    if (line.underlined.empty())
        return spans;
    int pen = 0;
    std::size_t next = 0;
    ForEachCluster(line.text, [&](std::size_t first, std::size_t count) {
        const int advance = font.ClusterAdvance(std::u16string_view(line.text).substr(first, count));
        while (next < line.underlined.size() && line.underlined[next] < first + count) {
            if (line.underlined[next] >= first)
                spans.emplace_back(pen, pen + advance);
            ++next;
        }
        pen += advance;
    });
    return spans;
}

RECT Normalized(const RECT& r)
{
    return RECT{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                std::max(r.Top, r.Bottom)};
}

} // namespace

} // namespace platform::text

using namespace platform;
using namespace platform::text;

// DrawTextW is written as the calls it amounts to: one ExtTextOutW per line (clipped to the
// rectangle unless DT_NOCLIP) and a FillRect in the text colour under each prefixed
// character, so a recording holds, and a page-image file carries, only standard records.
int DrawTextW(HDC dc, const WCHAR* text, int count, RECT* rect, UINT format)
{
    if (!dc || !rect || (!text && count != 0))
        return 0;
    std::size_t length = 0;
    if (count < 0) {
        while (text[length] != 0)
            ++length;
    } else {
        length = std::size_t(count);
    }
    const std::u16string_view s(length > 0 ? text : u"", length);
    const FontInstance& font = CurrentFont(*dc).Realized();
    const TEXTMETRICW& tm = font.Metrics();
    const std::vector<Line> lines = SplitLines(s, format);
    int widest = 0;
    std::vector<int> widths;
    for (const Line& line : lines) {
        widths.push_back(font.Extent(line.text).cx);
        widest = std::max(widest, widths.back());
    }
    const int lineHeight = tm.tmHeight;
    const int height = lineHeight * int(lines.size());
    if (format & DT_CALCRECT) {
        rect->Right = SaturatedInteger(std::int64_t(rect->Left) + widest);
        rect->Bottom = SaturatedInteger(std::int64_t(rect->Top) + height);
        return height;
    }

    // Placement in the device's orientation (u right, v down), so y-up mappings put the
    // first line at the top edge too.
    const QTransform mapping = LogicalToDevice(*dc);
    const int dirX = mapping.m11() < 0 ? -1 : 1;
    const int dirY = mapping.m22() < 0 ? -1 : 1;
    const std::int64_t left = std::int64_t(dirX) * rect->Left, right = std::int64_t(dirX) * rect->Right;
    const std::int64_t top = std::int64_t(dirY) * rect->Top, bottom = std::int64_t(dirY) * rect->Bottom;
    std::int64_t v = top;
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM)
            v = bottom - lineHeight;
        else if (format & DT_VCENTER)
            v = (top + bottom - lineHeight) / 2;
    }
    const std::int64_t firstLine = v;
    const bool clip = !(format & DT_NOCLIP);
    const RECT box = Normalized(*rect);
    const UINT align = GetTextAlign(dc);
    if (align != (TA_LEFT | TA_TOP))
        SetTextAlign(dc, TA_LEFT | TA_TOP);
    const int underlineTop = int(std::lround(font.UnderlineTop()));
    const int underlineThickness = std::max(1, int(std::lround(font.UnderlineThickness())));
    const BrushData underlineBrush{BS_SOLID, dc->state.textColor, 0};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::int64_t u = left;
        if (format & DT_RIGHT)
            u = right - widths[i];
        else if (format & DT_CENTER)
            u = (left + right - widths[i]) / 2;
        const String& line = lines[i].text;
        ExtTextOutW(dc, SaturatedInteger(dirX * u), SaturatedInteger(dirY * v), clip ? ETO_CLIPPED : 0,
                    clip ? &box : nullptr, line.data(), UINT(line.size()), nullptr);
        for (const auto& [from, to] : UnderlineSpans(font, lines[i])) {
            RECT band = Normalized(RECT{SaturatedInteger(dirX * (u + from)),
                                        SaturatedInteger(dirY * (v + underlineTop)),
                                        SaturatedInteger(dirX * (u + to)),
                                        SaturatedInteger(dirY * (v + underlineTop + underlineThickness))});
            if (clip) {
                band = RECT{std::max(band.Left, box.Left), std::max(band.Top, box.Top),
                            std::min(band.Right, box.Right), std::min(band.Bottom, box.Bottom)};
                if (band.Left >= band.Right || band.Top >= band.Bottom)
                    continue;
            }
            draw::FillRect(*dc, band, underlineBrush);
        }
        v += lineHeight;
    }
    if (align != (TA_LEFT | TA_TOP))
        SetTextAlign(dc, align);
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return SaturatedInteger(firstLine + height - top);
    return height;
}
