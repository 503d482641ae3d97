// SPDX-License-Identifier: MIT
// Curves and the shapes made of arcs: Béziers, polylines from the current position, sets of
// polylines, point-typed drawing, arcs, chords, pies, rounded rectangles and the arc
// direction; their records and their enhanced-metafile form.
#include "platform/gdi/Figures_p.h"
#include "platform/gdi/GeometryRecords_p.h"
#include "platform/gdi/RecordKind_p.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

using namespace platform;

namespace {

// Record types of the enhanced-metafile format.
constexpr DWORD kEmrPolyBezier = 2;
constexpr DWORD kEmrPolyBezierTo = 5;
constexpr DWORD kEmrPolylineTo = 6;
constexpr DWORD kEmrPolyPolyline = 7;
constexpr DWORD kEmrAngleArc = 41;
constexpr DWORD kEmrRoundRect = 44;
constexpr DWORD kEmrArc = 45;
constexpr DWORD kEmrChord = 46;
constexpr DWORD kEmrPie = 47;
constexpr DWORD kEmrArcTo = 55;
constexpr DWORD kEmrPolyDraw = 56;
constexpr DWORD kEmrSetArcDirection = 57;
constexpr DWORD kEmrSetMiterLimit = 58;
constexpr DWORD kEmrPolyBezier16 = 85;
constexpr DWORD kEmrPolyBezierTo16 = 88;
constexpr DWORD kEmrPolylineTo16 = 89;
constexpr DWORD kEmrPolyPolyline16 = 90;
constexpr DWORD kEmrPolyDraw16 = 92;

QPointF F(POINT p)
{
    return QPointF(p.X, p.Y);
}

// The POINTs of a record's trailing integers after `skip` bytes, at most `count`.
std::vector<POINT> TrailingPoints(std::span<const std::byte> trailing, std::size_t skip, std::size_t count)
{
    if (skip > trailing.size())
        return {};
    count = std::min(count, (trailing.size() - skip) / sizeof(POINT));
    std::vector<POINT> points(count);
    if (count)
        std::memcpy(points.data(), trailing.data() + skip, count * sizeof(POINT));
    return points;
}

RECT BoundsOf(std::span<const POINT> points)
{
    if (points.empty())
        return RECT{0, 0, -1, -1};
    RECT b{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const POINT& p : points)
        b = RECT{std::min(b.Left, p.X), std::min(b.Top, p.Y), std::max(b.Right, p.X),
                 std::max(b.Bottom, p.Y)};
    return b;
}

// Points of 32 bits or of 16 bits at offset `at` of a record's body.
std::vector<POINT> ReadPoints(const EmfFields& f, std::size_t at, std::size_t count, bool wide)
{
    const std::size_t size = wide ? 8 : 4;
    if (at > f.Size() || count > (f.Size() - at) / size)
        EmfDamaged(u"a point count beyond its record");
    std::vector<POINT> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = at + i * size;
        points[i] = wide ? POINT{f.I32(p), f.I32(p + 4)} : POINT{f.I16(p), f.I16(p + 2)};
    }
    return points;
}

void DescribePoints(RecordInfo& info, std::span<const POINT> points)
{
    for (const POINT& p : points)
        Args(info, {p.X, p.Y});
}

// ---- Point lists: PolyBezier, PolyBezierTo, PolylineTo ----------------------------------------

template <class R> struct PointListKind {
    static void Play(HDC__& dc, const R& r, const RecordAt& at, BOOL (*call)(HDC, const POINT*, DWORD))
    {
        const std::vector<POINT> points = TrailingPoints(at.view.Trailing<R>(), 0, r.count);
        if (!points.empty())
            call(&dc, points.data(), DWORD(points.size()));
    }
    static void Describe(const R& r, const RecordAt& at, RecordInfo& info)
    {
        DescribePoints(info, TrailingPoints(at.view.Trailing<R>(), 0, r.count));
    }
    // Bounds, count, points.
    static void Write(EmfWriter& w, const R& r, const RecordAt& at, DWORD type)
    {
        const std::vector<POINT> points = TrailingPoints(at.view.Trailing<R>(), 0, r.count);
        EmfBody body(BoundsOf(points), DWORD(points.size()));
        for (const POINT& p : points)
            body.Put(p);
        w.Emit(type, body);
    }
    static void Read(EmfReader& in, DWORD type, std::span<const std::byte> body, DWORD wideType)
    {
        const EmfFields f(body);
        f.Need(20);
        const std::vector<POINT> points = ReadPoints(f, 20, f.U32(16), type == wideType);
        in.Output().AddWithIntegers(R{std::uint32_t(points.size())}, std::as_bytes(std::span(points)));
    }
};

void Record(HDC__& dc, auto record, std::span<const POINT> points, std::span<const std::byte> trailing = {})
{
    RecorderOf(dc)->AddWithIntegers(record, std::as_bytes(points), trailing);
}

// ---- PolyPolyline ------------------------------------------------------------------------------

struct Lines {
    std::vector<DWORD> counts;
    std::vector<POINT> points;
};

// Whole polylines only, as far as the bytes go.
Lines LinesOf(const rec::PolyPolyline& r, std::span<const std::byte> trailing)
{
    Lines lines;
    const std::size_t n = std::min<std::size_t>(r.lines, trailing.size() / 4);
    const std::vector<POINT> all = TrailingPoints(trailing, n * 4, r.points);
    std::size_t used = 0;
    for (std::size_t i = 0; i < n; ++i) {
        DWORD c;
        std::memcpy(&c, trailing.data() + 4 * i, 4);
        if (c > all.size() - used)
            break;
        lines.counts.push_back(c);
        used += c;
    }
    lines.points.assign(all.begin(), all.begin() + std::ptrdiff_t(used));
    return lines;
}

void PlayPolyPolyline(HDC__& dc, const rec::PolyPolyline& r, const RecordAt& at)
{
    const Lines lines = LinesOf(r, at.view.Trailing<rec::PolyPolyline>());
    if (!lines.counts.empty())
        ::PolyPolyline(&dc, lines.points.data(), lines.counts.data(), DWORD(lines.counts.size()));
}

void DescribePolyPolyline(const rec::PolyPolyline& r, const RecordAt& at, RecordInfo& info)
{
    const Lines lines = LinesOf(r, at.view.Trailing<rec::PolyPolyline>());
    Args(info, {std::int64_t(lines.counts.size())});
    for (DWORD c : lines.counts)
        Args(info, {c});
    DescribePoints(info, lines.points);
}

// Bounds, polyline count, point count, the counts, the points.
void WritePolyPolyline(EmfWriter& w, const rec::PolyPolyline& r, const RecordAt& at)
{
    const Lines lines = LinesOf(r, at.view.Trailing<rec::PolyPolyline>());
    EmfBody body(BoundsOf(lines.points), DWORD(lines.counts.size()), DWORD(lines.points.size()));
    for (DWORD c : lines.counts)
        body.Put(c);
    for (const POINT& p : lines.points)
        body.Put(p);
    w.Emit(kEmrPolyPolyline, body);
}

void ReadPolyPolyline(EmfReader& in, DWORD type, std::span<const std::byte> body)
{
    const EmfFields f(body);
    f.Need(24);
    const std::size_t n = f.U32(16), total = f.U32(20);
    if (n > (f.Size() - 24) / 4)
        EmfDamaged(u"a polyline count beyond its record");
    std::vector<std::uint32_t> counts(n);
    std::size_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        counts[i] = f.U32(24 + 4 * i);
        if (counts[i] > total - sum)
            EmfDamaged(u"polylines with more points than their record");
        sum += counts[i];
    }
    const std::vector<POINT> points = ReadPoints(f, 24 + 4 * n, total, type == kEmrPolyPolyline);
    std::vector<std::byte> integers(std::as_bytes(std::span(counts)).begin(),
                                    std::as_bytes(std::span(counts)).end());
    const auto pointBytes = std::as_bytes(std::span(points));
    integers.insert(integers.end(), pointBytes.begin(), pointBytes.end());
    in.Output().AddWithIntegers(rec::PolyPolyline{std::uint32_t(n), std::uint32_t(total)}, integers);
}

// ---- PolyDraw ------------------------------------------------------------------------------------

struct Typed {
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

Typed TypedOf(const rec::PolyDraw& r, std::span<const std::byte> trailing)
{
    Typed t;
    const std::size_t most = std::min<std::size_t>(r.count, trailing.size() / (sizeof(POINT) + 1));
    t.points = TrailingPoints(trailing, 0, most);
    const auto types = trailing.subspan(most * sizeof(POINT));
    for (std::size_t i = 0; i < most && i < types.size(); ++i)
        t.types.push_back(std::to_integer<BYTE>(types[i]));
    t.points.resize(t.types.size());
    return t;
}

// Bounds, count, points, types.
void WritePolyDraw(EmfWriter& w, const rec::PolyDraw& r, const RecordAt& at)
{
    const Typed t = TypedOf(r, at.view.Trailing<rec::PolyDraw>());
    EmfBody body(BoundsOf(t.points), DWORD(t.points.size()));
    for (const POINT& p : t.points)
        body.Put(p);
    for (BYTE b : t.types)
        body.Put(b);
    w.Emit(kEmrPolyDraw, body);
}

void ReadPolyDraw(EmfReader& in, DWORD type, std::span<const std::byte> body)
{
    const EmfFields f(body);
    f.Need(20);
    const std::size_t count = f.U32(16);
    const bool wide = type == kEmrPolyDraw;
    const std::vector<POINT> points = ReadPoints(f, 20, count, wide);
    const std::size_t typesAt = 20 + count * (wide ? 8 : 4);
    if (count > f.Size() - typesAt)
        EmfDamaged(u"point types beyond their record");
    in.Output().AddWithIntegers(rec::PolyDraw{std::uint32_t(count)}, std::as_bytes(std::span(points)),
                                body.subspan(typesAt, count));
}

// ---- Arcs ----------------------------------------------------------------------------------------

template <class R>
void RegisterArc(const char* name, BOOL (*call)(HDC, int, int, int, int, int, int, int, int), DWORD emrType)
{
    static BOOL (*theCall)(HDC, int, int, int, int, int, int, int, int) = call;
    static DWORD theType = emrType;
    RegisterRecordKind<R>(
        {name,
         [](HDC__& dc, const R& r, const RecordAt&) {
             theCall(&dc, r.box.Left, r.box.Top, r.box.Right, r.box.Bottom, r.start.X, r.start.Y, r.end.X,
                     r.end.Y);
         },
         [](const R& r, const RecordAt&, RecordInfo& i) {
             Args(i,
                  {r.box.Left, r.box.Top, r.box.Right, r.box.Bottom, r.start.X, r.start.Y, r.end.X, r.end.Y});
         },
         [](EmfWriter& w, const R& r, const RecordAt&) { w.Emit(theType, EmfBody(r.box, r.start, r.end)); },
         {emrType},
         [](EmfReader& in, DWORD, std::span<const std::byte> body) {
             const EmfFields f(body);
             f.Need(32);
             in.Output().Add(R{f.Rect(0), POINT{f.I32(16), f.I32(20)}, POINT{f.I32(24), f.I32(28)}});
         }});
}

template <DWORD Wide, DWORD Narrow, class R>
void RegisterPointList(const char* name, BOOL (*call)(HDC, const POINT*, DWORD))
{
    static BOOL (*theCall)(HDC, const POINT*, DWORD) = call;
    RegisterRecordKind<R>(
        {name,
         [](HDC__& dc, const R& r, const RecordAt& at) { PointListKind<R>::Play(dc, r, at, theCall); },
         &PointListKind<R>::Describe,
         [](EmfWriter& w, const R& r, const RecordAt& at) { PointListKind<R>::Write(w, r, at, Wide); },
         {Wide, Narrow},
         [](EmfReader& in, DWORD type, std::span<const std::byte> body) {
             PointListKind<R>::Read(in, type, body, Wide);
         }});
}

float FloatAt(const EmfFields& f, std::size_t at)
{
    const DWORD bits = f.U32(at);
    float v;
    std::memcpy(&v, &bits, 4);
    return std::isfinite(v) ? v : 0.0f;
}

const bool registered = [] {
    RegisterPointList<kEmrPolyBezier, kEmrPolyBezier16, rec::PolyBezier>("PolyBezier", &::PolyBezier);
    RegisterPointList<kEmrPolyBezierTo, kEmrPolyBezierTo16, rec::PolyBezierTo>("PolyBezierTo",
                                                                               &::PolyBezierTo);
    RegisterPointList<kEmrPolylineTo, kEmrPolylineTo16, rec::PolylineTo>("PolylineTo", &::PolylineTo);
    RegisterRecordKind<rec::PolyPolyline>({"PolyPolyline",
                                           &PlayPolyPolyline,
                                           &DescribePolyPolyline,
                                           &WritePolyPolyline,
                                           {kEmrPolyPolyline, kEmrPolyPolyline16},
                                           &ReadPolyPolyline});
    RegisterRecordKind<rec::PolyDraw>({"PolyDraw",
                                       [](HDC__& dc, const rec::PolyDraw& r, const RecordAt& at) {
                                           const Typed t = TypedOf(r, at.view.Trailing<rec::PolyDraw>());
                                           if (!t.points.empty())
                                               ::PolyDraw(&dc, t.points.data(), t.types.data(),
                                                          int(t.points.size()));
                                       },
                                       [](const rec::PolyDraw& r, const RecordAt& at, RecordInfo& i) {
                                           const Typed t = TypedOf(r, at.view.Trailing<rec::PolyDraw>());
                                           for (std::size_t k = 0; k < t.points.size(); ++k)
                                               Args(i, {t.points[k].X, t.points[k].Y, t.types[k]});
                                       },
                                       &WritePolyDraw,
                                       {kEmrPolyDraw, kEmrPolyDraw16},
                                       &ReadPolyDraw});
    RegisterArc<rec::Arc>("Arc", &::Arc, kEmrArc);
    RegisterArc<rec::ArcTo>("ArcTo", &::ArcTo, kEmrArcTo);
    RegisterArc<rec::Chord>("Chord", &::Chord, kEmrChord);
    RegisterArc<rec::Pie>("Pie", &::Pie, kEmrPie);
    RegisterRecordKind<rec::AngleArc>(
        {"AngleArc",
         [](HDC__& dc, const rec::AngleArc& r, const RecordAt&) {
             ::AngleArc(&dc, r.centre.X, r.centre.Y, r.radius, r.startAngle, r.sweepAngle);
         },
         [](const rec::AngleArc& r, const RecordAt&, RecordInfo& i) {
             Args(i,
                  {r.centre.X, r.centre.Y, r.radius, std::lround(r.startAngle), std::lround(r.sweepAngle)});
         },
         [](EmfWriter& w, const rec::AngleArc& r, const RecordAt&) {
             w.Emit(kEmrAngleArc, EmfBody(r.centre, r.radius, r.startAngle, r.sweepAngle));
         },
         {kEmrAngleArc},
         [](EmfReader& in, DWORD, std::span<const std::byte> body) {
             const EmfFields f(body);
             f.Need(20);
             in.Output().Add(
                 rec::AngleArc{POINT{f.I32(0), f.I32(4)}, f.U32(8), FloatAt(f, 12), FloatAt(f, 16)});
         }});
    RegisterRecordKind<rec::RoundRect>(
        {"RoundRect",
         [](HDC__& dc, const rec::RoundRect& r, const RecordAt&) {
             ::RoundRect(&dc, r.box.Left, r.box.Top, r.box.Right, r.box.Bottom, r.corner.cx, r.corner.cy);
         },
         [](const rec::RoundRect& r, const RecordAt&, RecordInfo& i) {
             Args(i, {r.box.Left, r.box.Top, r.box.Right, r.box.Bottom, r.corner.cx, r.corner.cy});
         },
         [](EmfWriter& w, const rec::RoundRect& r, const RecordAt&) {
             w.Emit(kEmrRoundRect, EmfBody(r.box, r.corner));
         },
         {kEmrRoundRect},
         [](EmfReader& in, DWORD, std::span<const std::byte> body) {
             const EmfFields f(body);
             f.Need(24);
             in.Output().Add(rec::RoundRect{f.Rect(0), SIZE{f.I32(16), f.I32(20)}});
         }});
    RegisterRecordKind<rec::SetArcDirection>(
        {"SetArcDirection",
         [](HDC__& dc, const rec::SetArcDirection& r, const RecordAt&) {
             ::SetArcDirection(&dc, r.direction);
         },
         [](const rec::SetArcDirection& r, const RecordAt&, RecordInfo& i) { Args(i, {r.direction}); },
         [](EmfWriter& w, const rec::SetArcDirection& r, const RecordAt&) {
             w.Emit(kEmrSetArcDirection, EmfBody(DWORD(r.direction)));
         },
         {kEmrSetArcDirection},
         [](EmfReader& in, DWORD, std::span<const std::byte> body) {
             in.Output().Add(rec::SetArcDirection{Integer(EmfFields(body).U32(0))});
         }});
    RegisterRecordKind<rec::SetMiterLimit>(
        {"SetMiterLimit",
         [](HDC__& dc, const rec::SetMiterLimit& r, const RecordAt&) {
             ::SetMiterLimit(&dc, r.limit, nullptr);
         },
         [](const rec::SetMiterLimit& r, const RecordAt&, RecordInfo& i) { Args(i, {std::lround(r.limit)}); },
         [](EmfWriter& w, const rec::SetMiterLimit& r, const RecordAt&) {
             w.Emit(kEmrSetMiterLimit, EmfBody(DWORD(std::lround(r.limit))));
         },
         {kEmrSetMiterLimit},
         // The limit is an integer; some writers put a float's bits there.
         [](EmfReader& in, DWORD, std::span<const std::byte> body) {
             const EmfFields f(body);
             const DWORD v = f.U32(0);
             const float limit = v > 0xFFFF ? FloatAt(f, 0) : float(v);
             in.Output().Add(rec::SetMiterLimit{std::clamp(std::round(limit), 1.0f, 65535.0f)});
         }});
    return true;
}();

// The arc of a call as figures: Arc alone, ArcTo joined to the current position, Chord
// closed by a line, Pie by lines to the centre.
enum class ArcKind { Arc, ArcTo, Chord, Pie };

BOOL ArcCall(HDC dc, ArcKind kind, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
             int yEnd)
{
    if (!dc)
        return FALSE_;
    const RECT box{left, top, right, bottom};
    const POINT from{xStart, yStart}, to{xEnd, yEnd};
    if (Recorder* recorder = RecorderOf(*dc)) {
        switch (kind) {
        case ArcKind::Arc:
            recorder->Add(rec::Arc{box, from, to});
            return TRUE_;
        case ArcKind::ArcTo:
            recorder->Add(rec::ArcTo{box, from, to});
            break;
        case ArcKind::Chord:
            recorder->Add(rec::Chord{box, from, to});
            return TRUE_;
        case ArcKind::Pie:
            recorder->Add(rec::Pie{box, from, to});
            return TRUE_;
        }
    }
    figure::Builder b(*dc);
    if (kind == ArcKind::ArcTo)
        b.StartAtPosition();
    QPointF end;
    b.ArcInBox(box, from, to, kind == ArcKind::ArcTo, &end);
    if (kind == ArcKind::Pie)
        b.LineTo(QPointF((double(left) + right) / 2, (double(top) + bottom) / 2));
    if (kind == ArcKind::Chord || kind == ArcKind::Pie)
        b.Close();
    if (kind == ArcKind::ArcTo)
        dc->state.position = {RoundToPixel(end.x()), RoundToPixel(end.y())};
    if (!RecorderOf(*dc))
        figure::AddOrPaint(*dc, b.data, kind == ArcKind::Chord || kind == ArcKind::Pie, true);
    return TRUE_;
}

} // namespace

// ---- The calls ------------------------------------------------------------------------------------

BOOL PolyBezier(HDC dc, const POINT* points, DWORD count)
{
    if (!dc || !points || count < 4 || (count - 1) % 3)
        return FALSE_;
    if (RecorderOf(*dc)) {
        Record(*dc, rec::PolyBezier{count}, std::span(points, count));
        return TRUE_;
    }
    figure::Builder b(*dc);
    b.MoveTo(F(points[0]));
    for (DWORD i = 1; i + 2 < count; i += 3)
        b.BezierTo(F(points[i]), F(points[i + 1]), F(points[i + 2]));
    figure::AddOrPaint(*dc, b.data, false, true);
    return TRUE_;
}

BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count)
{
    if (!dc || !points || count < 3 || count % 3)
        return FALSE_;
    if (RecorderOf(*dc)) {
        Record(*dc, rec::PolyBezierTo{count}, std::span(points, count));
    } else {
        figure::Builder b(*dc);
        b.StartAtPosition();
        for (DWORD i = 0; i + 2 < count; i += 3)
            b.BezierTo(F(points[i]), F(points[i + 1]), F(points[i + 2]));
        figure::AddOrPaint(*dc, b.data, false, true);
    }
    dc->state.position = points[count - 1];
    return TRUE_;
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count)
{
    if (!dc || !points || count < 1)
        return FALSE_;
    if (RecorderOf(*dc)) {
        Record(*dc, rec::PolylineTo{count}, std::span(points, count));
    } else {
        figure::Builder b(*dc);
        b.StartAtPosition();
        for (DWORD i = 0; i < count; ++i)
            b.LineTo(F(points[i]));
        figure::AddOrPaint(*dc, b.data, false, true);
    }
    dc->state.position = points[count - 1];
    return TRUE_;
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines)
{
    if (!dc || !points || !counts || polylines == 0)
        return FALSE_;
    std::size_t total = 0;
    for (DWORD i = 0; i < polylines; ++i) {
        if (counts[i] < 2 || counts[i] > 0xFFFFFFFFu - total)
            return FALSE_;
        total += counts[i];
    }
    if (RecorderOf(*dc)) {
        const auto countBytes = std::as_bytes(std::span(counts, polylines));
        std::vector<std::byte> integers(countBytes.begin(), countBytes.end());
        const auto pointBytes = std::as_bytes(std::span(points, total));
        integers.insert(integers.end(), pointBytes.begin(), pointBytes.end());
        RecorderOf(*dc)->AddWithIntegers(rec::PolyPolyline{polylines, std::uint32_t(total)}, integers);
        return TRUE_;
    }
    figure::Builder b(*dc);
    std::size_t at = 0;
    for (DWORD i = 0; i < polylines; ++i) {
        b.MoveTo(F(points[at]));
        for (DWORD k = 1; k < counts[i]; ++k)
            b.LineTo(F(points[at + k]));
        at += counts[i];
    }
    figure::AddOrPaint(*dc, b.data, false, true);
    return TRUE_;
}

BOOL PolyDraw(HDC dc, const POINT* points, const BYTE* types, int count)
{
    if (!dc || !points || !types || count <= 0)
        return FALSE_;
    // A Bézier needs all three of its points.
    for (int i = 0; i < count; ++i) {
        const BYTE t = types[i] & ~PT_CLOSEFIGURE;
        if (t == PT_BEZIERTO) {
            if (i + 2 >= count || (types[i + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO ||
                (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
                return FALSE_;
            i += 2;
        } else if (t != PT_MOVETO && t != PT_LINETO) {
            return FALSE_;
        }
    }
    if (RecorderOf(*dc)) {
        Record(*dc, rec::PolyDraw{std::uint32_t(count)}, std::span(points, std::size_t(count)),
               std::as_bytes(std::span(types, std::size_t(count))));
    } else {
        figure::Builder b(*dc);
        b.StartAtPosition();
        QPointF figureStart(dc->state.position.X, dc->state.position.Y);
        for (int i = 0; i < count; ++i) {
            const BYTE t = types[i] & ~PT_CLOSEFIGURE;
            if (t == PT_MOVETO) {
                b.MoveTo(F(points[i]));
                figureStart = F(points[i]);
            } else if (t == PT_LINETO) {
                b.LineTo(F(points[i]));
            } else {
                b.BezierTo(F(points[i]), F(points[i + 1]), F(points[i + 2]));
                i += 2;
            }
            if (types[i] & PT_CLOSEFIGURE) {
                b.Close();
                b.MoveTo(figureStart);
            }
        }
        figure::AddOrPaint(*dc, b.data, false, true);
    }
    dc->state.position = points[count - 1];
    return TRUE_;
}

int SetArcDirection(HDC dc, int direction)
{
    if (!dc || (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE))
        return 0;
    if (Recorder* recorder = RecorderOf(*dc))
        recorder->Add(rec::SetArcDirection{direction});
    return std::exchange(dc->state.arcDirection, direction);
}

int GetArcDirection(HDC dc)
{
    return dc ? dc->state.arcDirection : 0;
}

BOOL SetMiterLimit(HDC dc, float limit, float* previous)
{
    if (!dc || !(limit >= 1) || !std::isfinite(limit))
        return FALSE_;
    if (previous)
        *previous = dc->state.miterLimit;
    if (Recorder* recorder = RecorderOf(*dc))
        recorder->Add(rec::SetMiterLimit{limit});
    dc->state.miterLimit = limit;
    return TRUE_;
}

BOOL GetMiterLimit(HDC dc, float* limit)
{
    if (!dc || !limit)
        return FALSE_;
    *limit = dc->state.miterLimit;
    return TRUE_;
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ArcCall(dc, ArcKind::Arc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL ArcTo(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ArcCall(dc, ArcKind::ArcTo, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ArcCall(dc, ArcKind::Chord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ArcCall(dc, ArcKind::Pie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL AngleArc(HDC dc, int x, int y, DWORD radius, float startAngle, float sweepAngle)
{
    if (!dc || radius > 0x7FFFFFFF || !std::isfinite(startAngle) || !std::isfinite(sweepAngle))
        return FALSE_;
    const double r = radius;
    const double a0 = startAngle * std::numbers::pi / 180, sweep = sweepAngle * std::numbers::pi / 180;
    const QPointF end(x + r * std::cos(a0 + sweep), y - r * std::sin(a0 + sweep));
    if (Recorder* recorder = RecorderOf(*dc)) {
        recorder->Add(rec::AngleArc{POINT{x, y}, radius, startAngle, sweepAngle});
    } else {
        figure::Builder b(*dc);
        b.StartAtPosition();
        b.Arc(QPointF(x, y), r, r, a0, sweep, true);
        figure::AddOrPaint(*dc, b.data, false, true);
    }
    dc->state.position = {RoundToPixel(end.x()), RoundToPixel(end.y())};
    return TRUE_;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    if (!dc)
        return FALSE_;
    if (Recorder* recorder = RecorderOf(*dc)) {
        recorder->Add(rec::RoundRect{RECT{left, top, right, bottom}, SIZE{width, height}});
        return TRUE_;
    }
    const double l = std::min(left, right), r = std::max(left, right);
    const double t = std::min(top, bottom), btm = std::max(top, bottom);
    const double rx = std::min(std::abs(double(width)) / 2, (r - l) / 2);
    const double ry = std::min(std::abs(double(height)) / 2, (btm - t) / 2);
    figure::Builder b(*dc);
    const double quarter = std::numbers::pi / 2;
    // Counter-clockwise on the page from the top-right corner.
    b.Arc(QPointF(r - rx, t + ry), rx, ry, 0, quarter, false);
    b.Arc(QPointF(l + rx, t + ry), rx, ry, quarter, quarter, true);
    b.Arc(QPointF(l + rx, btm - ry), rx, ry, 2 * quarter, quarter, true);
    b.Arc(QPointF(r - rx, btm - ry), rx, ry, 3 * quarter, quarter, true);
    b.Close();
    figure::AddOrPaint(*dc, b.data, true, true);
    return TRUE_;
}
