// SPDX-License-Identifier: MIT
// A page drawn through the engine's drawing calls, as its records: page 1 of a static
// document whose procedure runs the given drawing (the page canvas's mapping and the paper
// come first). A small walker answers what a test asks of them: is a call there, and which
// brush, background mode or font was in force at it.
#pragma once

#include "preview/qvPrev.h"

#include "platform/graphics/GraphicsQt_p.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace enginetest {

// A dark pixel of a rendered page.
inline bool Ink(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// The bounding box of the ink inside `area`; empty when there is none.
inline QRect InkBox(const QImage& image, const QRect& area)
{
    QRect box;
    const QRect within = area.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (Ink(image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

class DrawnPage {
public:
    static constexpr std::size_t npos = std::size_t(-1);

    // A page of the paper's size, or of width x height paper units when they are given.
    explicit DrawnPage(const std::function<void(TqvPrev&)>& draw, Integer width = 0, Integer height = 0)
    {
        TqvPrev prev(nullptr);
        prev.SetViewWidth(width);
        prev.SetViewHeight(height);
        prev.SetProcName([&] { draw(prev); });
        prev.SetPageCount(1);
        if (TMetafile* page = prev.GetMetaImage(1)) {
            records = platform::DescribeRecords(*page);
            image.Assign(page);
        }
        size = QSize(prev.ViewWidth(), prev.ViewHeight());
    }

    // The page rendered at one pixel per paper unit.
    QImage Render() const { return platform::RenderMetafile(image, size); }

    std::size_t Find(const platform::RecordInfo& wanted) const
    {
        const auto it = std::find(records.begin(), records.end(), wanted);
        return it == records.end() ? npos : std::size_t(it - records.begin());
    }
    bool Holds(const platform::RecordInfo& wanted) const { return Find(wanted) != npos; }
    std::size_t Count(const std::string& name) const
    {
        return std::size_t(std::count_if(records.begin(), records.end(),
                                         [&](const platform::RecordInfo& r) { return r.name == name; }));
    }
    // The records named `name`, in order.
    std::vector<platform::RecordInfo> All(const std::string& name) const
    {
        std::vector<platform::RecordInfo> out;
        std::copy_if(records.begin(), records.end(), std::back_inserter(out),
                     [&](const platform::RecordInfo& r) { return r.name == name; });
        return out;
    }
    // The arguments of the last record named `name` before record `index`; empty if none.
    std::vector<std::int64_t> LastBefore(std::size_t index, const std::string& name) const
    {
        for (std::size_t i = std::min(index, records.size()); i-- > 0;)
            if (records[i].name == name)
                return records[i].args;
        return {};
    }
    // The brush (style, colour, hatch) in force at record `index`.
    std::vector<std::int64_t> BrushAt(std::size_t index) const { return LastBefore(index, "SelectBrush"); }
    std::int64_t BkModeAt(std::size_t index) const
    {
        const auto args = LastBefore(index, "SetBkMode");
        return args.empty() ? 0 : args[0];
    }

    std::vector<platform::RecordInfo> records;
    TMetafile image;
    QSize size;
};

} // namespace enginetest
