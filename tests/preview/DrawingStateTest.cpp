// The engine's drawing state and shapes, checked on the recorded page.
#include "preview/qvPrev.h"

#include "platform/gdi/GraphicsQt_p.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using platform::RecordInfo;

namespace {

// The records of page 1 of a static document drawn by draw (the page canvas's mapping and
// the paper come first).
std::vector<RecordInfo> Drawn(const std::function<void(TqvPrev&)>& draw)
{
    TqvPrev prev(nullptr);
    prev.SetProcName([&] { draw(prev); });
    prev.SetPageCount(1);
    TMetafile* page = prev.GetMetaImage(1);
    return page ? platform::DescribeRecords(*page) : std::vector<RecordInfo>{};
}

bool Holds(const std::vector<RecordInfo>& records, const RecordInfo& wanted)
{
    return std::find(records.begin(), records.end(), wanted) != records.end();
}

TEST(DrawingShapes, BoxesTakeBothXValuesFirst)
{
    const auto records = Drawn([](TqvPrev& p) {
        p.Line(10, 100, 20, 20);
        p.Rectangle(10, 100, 20, 80);
        p.FillRect(11, 101, 21, 81);
        p.FrameRect(12, 102, 22, 82);
        p.RectLine(13, 103, 23, 83);
    });
    EXPECT_TRUE(Holds(records, {"MoveToEx", {10, 20}, {}}));
    EXPECT_TRUE(Holds(records, {"LineTo", {100, 20}, {}}));
    EXPECT_TRUE(Holds(records, {"Rectangle", {10, 20, 100, 80}, {}}));
    EXPECT_TRUE(Holds(records, {"Polyline", {13, 23, 103, 23, 103, 83, 13, 83, 13, 23}, {}}));
}

} // namespace
