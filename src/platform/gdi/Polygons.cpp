// SPDX-License-Identifier: MIT
// Filled polygons: the fill mode, Polygon and PolyPolygon, their records and their
// enhanced-metafile form.
#include "platform/gdi/PolygonRecords_p.h"

#include "platform/gdi/DeviceContext_p.h"
#include "platform/gdi/Figures_p.h"
#include "platform/gdi/RecordKind_p.h"
#include "platform/gdi/Renderer_p.h"

#include <cstring>
#include <limits>
#include <vector>

using namespace platform;

namespace {

// Record types of the enhanced-metafile format.
constexpr DWORD kEmrPolygon = 3;
constexpr DWORD kEmrPolyPolygon = 8;
constexpr DWORD kEmrSetPolyFillMode = 19;
constexpr DWORD kEmrPolygon16 = 86;
constexpr DWORD kEmrPolyPolygon16 = 91;

template <class T> T At(std::span<const std::byte> bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <class T> void Put(std::vector<std::byte>& out, const T& value)
{
    const std::size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

// The counts and points of a PolyPolygon record, bounded by the bytes that are there: whole
// polygons only, none shorter than two points.
struct Shape {
    std::vector<Integer> counts;
    std::vector<POINT> points;
};

Shape ShapeOf(const RecordView& v)
{
    const auto r = v.As<rec::PolyPolygon>();
    const auto trailing = v.Trailing<rec::PolyPolygon>();
    const std::size_t polygons = std::min<std::size_t>(r.polygons, trailing.size() / 4);
    const auto pointBytes = trailing.subspan(polygons * 4);
    const std::size_t available = std::min<std::size_t>(r.points, pointBytes.size() / sizeof(POINT));
    Shape shape;
    std::size_t used = 0;
    for (std::size_t i = 0; i < polygons; ++i) {
        const std::uint32_t count = At<std::uint32_t>(trailing, 4 * i);
        if (count < 2 || count > available - used)
            break;
        shape.counts.push_back(Integer(count));
        used += count;
    }
    shape.points.resize(used);
    if (used)
        std::memcpy(shape.points.data(), pointBytes.data(), used * sizeof(POINT));
    return shape;
}

void Record(Recorder& recorder, const std::vector<std::uint32_t>& counts, std::span<const POINT> points)
{
    std::vector<std::byte> trailing;
    trailing.reserve(counts.size() * 4 + points.size_bytes());
    for (std::uint32_t c : counts)
        Put(trailing, c);
    const auto bytes = std::as_bytes(points);
    trailing.insert(trailing.end(), bytes.begin(), bytes.end());
    recorder.Add(rec::PolyPolygon{std::uint32_t(counts.size()), std::uint32_t(points.size())}, trailing);
}

// ---- Record kinds ------------------------------------------------------------------------------

void PlayPolyPolygon(HDC__& dc, const rec::PolyPolygon&, const RecordAt& at)
{
    const Shape shape = ShapeOf(at.view);
    if (!shape.counts.empty())
        ::PolyPolygon(&dc, shape.points.data(), shape.counts.data(), int(shape.counts.size()));
}

// Polygon count, the counts, then x and y of every point.
void DescribePolyPolygon(const rec::PolyPolygon&, const RecordAt& at, RecordInfo& info)
{
    const Shape shape = ShapeOf(at.view);
    info.args.push_back(std::int64_t(shape.counts.size()));
    info.args.insert(info.args.end(), shape.counts.begin(), shape.counts.end());
    for (const POINT& p : shape.points)
        info.args.insert(info.args.end(), {p.X, p.Y});
}

// EMR_POLYPOLYGON: bounds, polygon count, point count, the counts, the points.
void WritePolyPolygon(EmfWriter& writer, const rec::PolyPolygon&, const RecordAt& at)
{
    const Shape shape = ShapeOf(at.view);
    if (shape.counts.empty())
        return;
    RECT bounds{shape.points[0].X, shape.points[0].Y, shape.points[0].X, shape.points[0].Y};
    for (const POINT& p : shape.points)
        bounds = RECT{std::min(bounds.Left, p.X), std::min(bounds.Top, p.Y), std::max(bounds.Right, p.X),
                      std::max(bounds.Bottom, p.Y)};
    EmfBody body(bounds, DWORD(shape.counts.size()), DWORD(shape.points.size()));
    for (Integer c : shape.counts)
        body.Put(DWORD(c));
    for (const POINT& p : shape.points)
        body.Put(p);
    writer.Emit(kEmrPolyPolygon, body);
}

// Points of 32 bits or of 16 bits from offset `at`.
std::vector<POINT> PointsAt(const EmfFields& f, std::size_t at, std::size_t count, bool wide)
{
    const std::size_t pointSize = wide ? 8 : 4;
    if (at > f.Size() || count > (f.Size() - at) / pointSize)
        EmfDamaged(u"a point count beyond its record");
    std::vector<POINT> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = at + i * pointSize;
        points[i] = wide ? POINT{f.I32(p), f.I32(p + 4)} : POINT{f.I16(p), f.I16(p + 2)};
    }
    return points;
}

// EMR_POLYGON(16): bounds, count, points. EMR_POLYPOLYGON(16): bounds, polygon count, point
// count, the counts, the points. Polygons of fewer than two points draw nothing; the others
// keep their points.
void ReadPolyPolygon(EmfReader& reader, DWORD type, std::span<const std::byte> body)
{
    const EmfFields f(body);
    const bool wide = type == kEmrPolygon || type == kEmrPolyPolygon;
    std::vector<std::uint32_t> counts;
    std::vector<POINT> points;
    if (type == kEmrPolygon || type == kEmrPolygon16) {
        points = PointsAt(f, 20, f.U32(16), wide);
        counts.push_back(std::uint32_t(points.size()));
    } else {
        const std::size_t polygons = f.U32(16);
        const std::size_t total = f.U32(20);
        if (polygons > (f.Size() - std::min<std::size_t>(f.Size(), 24)) / 4)
            EmfDamaged(u"a polygon count beyond its record");
        points = PointsAt(f, 24 + 4 * polygons, total, wide);
        std::size_t used = 0;
        for (std::size_t i = 0; i < polygons; ++i) {
            counts.push_back(f.U32(24 + 4 * i));
            if (counts.back() > total - used)
                EmfDamaged(u"polygons with more points than their record");
            used += counts.back();
        }
    }
    std::vector<std::uint32_t> kept;
    std::vector<POINT> keptPoints;
    std::size_t used = 0;
    for (std::uint32_t c : counts) {
        if (c >= 2) {
            kept.push_back(c);
            keptPoints.insert(keptPoints.end(), points.begin() + std::ptrdiff_t(used),
                              points.begin() + std::ptrdiff_t(used + c));
        }
        used += c;
    }
    if (!kept.empty())
        Record(reader.Output(), kept, keptPoints);
}

const RecordKindRegistration<rec::SetPolyFillMode> kSetPolyFillMode(
    {"SetPolyFillMode",
     [](HDC__& dc, const rec::SetPolyFillMode& r, const RecordAt&) { ::SetPolyFillMode(&dc, r.mode); },
     [](const rec::SetPolyFillMode& r, const RecordAt&, RecordInfo& i) { Args(i, {r.mode}); },
     [](EmfWriter& w, const rec::SetPolyFillMode& r, const RecordAt&) {
         w.Emit(kEmrSetPolyFillMode, EmfBody(DWORD(r.mode)));
     },
     {kEmrSetPolyFillMode},
     [](EmfReader& in, DWORD, std::span<const std::byte> body) {
         in.Output().Add(rec::SetPolyFillMode{EmfFields(body).I32(0)});
     }});
const RecordKindRegistration<rec::PolyPolygon>
    kPolyPolygon({"PolyPolygon",
                  &PlayPolyPolygon,
                  &DescribePolyPolygon,
                  &WritePolyPolygon,
                  {kEmrPolygon, kEmrPolyPolygon, kEmrPolygon16, kEmrPolyPolygon16},
                  &ReadPolyPolygon});

} // namespace

// ---- The calls ------------------------------------------------------------------------------------

int SetPolyFillMode(HDC dc, int mode)
{
    if (!dc || (mode != ALTERNATE && mode != WINDING))
        return 0;
    if (Recorder* recorder = RecorderOf(*dc))
        recorder->Add(rec::SetPolyFillMode{mode});
    return std::exchange(dc->state.polyFillMode, mode);
}

int GetPolyFillMode(HDC dc)
{
    return dc ? dc->state.polyFillMode : 0;
}

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    const Integer counts[1] = {count};
    return PolyPolygon(dc, points, counts, 1);
}

BOOL PolyPolygon(HDC dc, const POINT* points, const Integer* counts, int polygons)
{
    if (!dc || !points || !counts || polygons <= 0)
        return FALSE_;
    std::size_t total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2 || std::size_t(counts[i]) > std::numeric_limits<std::uint32_t>::max() - total)
            return FALSE_;
        total += std::size_t(counts[i]);
    }
    if (Recorder* recorder = RecorderOf(*dc)) {
        Record(*recorder, std::vector<std::uint32_t>(counts, counts + polygons), std::span(points, total));
        return TRUE_;
    }
    if (figure::InPath(*dc) || Rotates(LogicalToPainter(*dc))) {
        figure::Builder b(*dc);
        std::size_t at = 0;
        for (int i = 0; i < polygons; ++i) {
            b.MoveTo(QPointF(points[at].X, points[at].Y));
            for (int k = 1; k < counts[i]; ++k)
                b.LineTo(QPointF(points[at + std::size_t(k)].X, points[at + std::size_t(k)].Y));
            b.Close();
            at += std::size_t(counts[i]);
        }
        figure::AddOrPaint(*dc, b.data, true, true);
        return TRUE_;
    }
    if (QPainter* painter = PainterFor(*dc)) {
        std::vector<QPolygon> pixels(static_cast<std::size_t>(polygons));
        std::size_t at = 0;
        for (int i = 0; i < polygons; ++i) {
            for (int k = 0; k < counts[i]; ++k, ++at)
                pixels[std::size_t(i)] << ToPixel(*dc, points[at].X, points[at].Y);
        }
        render::PolyPolygon(*dc, *painter, pixels);
    }
    return TRUE_;
}
