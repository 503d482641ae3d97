// SPDX-License-Identifier: MIT
// Paths: building one between BeginPath and EndPath, using it to fill, stroke or clip,
// flattening and widening it; the records of the calls and their enhanced-metafile form.
#include "platform/gdi/ClipRegions_p.h"
#include "platform/gdi/Figures_p.h"
#include "platform/gdi/GeometryRecords_p.h"
#include "platform/gdi/RecordKind_p.h"
#include "platform/gdi/Renderer_p.h"

#include <cmath>

using namespace platform;

namespace {

constexpr DWORD kEmrBeginPath = 59;
constexpr DWORD kEmrEndPath = 60;
constexpr DWORD kEmrCloseFigure = 61;
constexpr DWORD kEmrFillPath = 62;
constexpr DWORD kEmrStrokeAndFillPath = 63;
constexpr DWORD kEmrStrokePath = 64;
constexpr DWORD kEmrFlattenPath = 65;
constexpr DWORD kEmrWidenPath = 66;
constexpr DWORD kEmrSelectClipPath = 67;
constexpr DWORD kEmrAbortPath = 68;

// The path a call uses: a closed one, or one still open (the file forgot EndPath).
PathData* UsablePath(HDC__& dc)
{
    return dc.state.pathState == DcState::Path::None ? nullptr : &dc.state.path;
}

void Discard(HDC__& dc)
{
    dc.state.path.Clear();
    dc.state.pathState = DcState::Path::None;
}

void CloseEveryFigure(PathData& path)
{
    for (std::size_t i = 0; i < path.verbs.size(); ++i)
        if (i + 1 == path.verbs.size() || path.verbs[i + 1] == PT_MOVETO)
            if (path.verbs[i] != PT_MOVETO)
                path.verbs[i] |= PT_CLOSEFIGURE;
}

// Figures of a painter path (painter-device pixels) as closed polygons in device pixels.
PathData Polygons(const QPainterPath& path, const QTransform& toDevice)
{
    PathData out;
    for (const QPolygonF& polygon : path.toSubpathPolygons(toDevice)) {
        if (polygon.size() < 2)
            continue;
        out.MoveTo(polygon[0]);
        for (qsizetype i = 1; i < polygon.size(); ++i)
            out.LineTo(polygon[i]);
        out.Close();
    }
    return out;
}

// Béziers as lines, a point every two pixels or so.
PathData Flattened(const PathData& in)
{
    PathData out;
    const std::size_t n = std::min(in.points.size(), in.verbs.size());
    for (std::size_t i = 0; i < n; ++i) {
        const BYTE verb = in.verbs[i] & ~PT_CLOSEFIGURE;
        if (verb == PT_BEZIERTO && i + 2 < n && !out.Empty()) {
            const QPointF p0 = out.points.back(), p1 = in.points[i], p2 = in.points[i + 1],
                          p3 = in.points[i + 2];
            const double length = QLineF(p0, p1).length() + QLineF(p1, p2).length() + QLineF(p2, p3).length();
            const int steps = std::clamp(int(std::ceil(length / 2)), 2, 256);
            for (int s = 1; s <= steps; ++s) {
                const double t = double(s) / steps, u = 1 - t;
                out.LineTo(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
            }
            i += 2;
        } else if (verb == PT_MOVETO || out.Empty()) {
            out.MoveTo(in.points[i]);
        } else {
            out.LineTo(in.points[i]);
        }
        if (in.verbs[i] & PT_CLOSEFIGURE)
            out.Close();
    }
    return out;
}

template <class R> bool Recorded(HDC dc)
{
    if (Recorder* recorder = RecorderOf(*dc)) {
        recorder->Add(R{0});
        return true;
    }
    return false;
}

// A path call's record kind: no arguments; a file's record has none either, or the bounds.
template <class R> void RegisterPathCall(const char* name, BOOL (*call)(HDC), DWORD emrType, bool bounds)
{
    static BOOL (*theCall)(HDC) = call;
    static DWORD theType = emrType;
    static bool withBounds = bounds;
    RegisterRecordKind<R>({name,
                           [](HDC__& dc, const R&, const RecordAt&) { theCall(&dc); },
                           [](const R&, const RecordAt&, RecordInfo&) {},
                           [](EmfWriter& w, const R&, const RecordAt&) {
                               w.Emit(theType, withBounds ? EmfBody(RECT{0, 0, -1, -1}) : EmfBody());
                           },
                           {emrType},
                           [](EmfReader& in, DWORD, std::span<const std::byte>) { in.Output().Add(R{0}); }});
}

const bool registered = [] {
    RegisterPathCall<rec::BeginPath>("BeginPath", &::BeginPath, kEmrBeginPath, false);
    RegisterPathCall<rec::EndPath>("EndPath", &::EndPath, kEmrEndPath, false);
    RegisterPathCall<rec::CloseFigure>("CloseFigure", &::CloseFigure, kEmrCloseFigure, false);
    RegisterPathCall<rec::FillPath>("FillPath", &::FillPath, kEmrFillPath, true);
    RegisterPathCall<rec::StrokePath>("StrokePath", &::StrokePath, kEmrStrokePath, true);
    RegisterPathCall<rec::StrokeAndFillPath>("StrokeAndFillPath", &::StrokeAndFillPath, kEmrStrokeAndFillPath,
                                             true);
    RegisterPathCall<rec::FlattenPath>("FlattenPath", &::FlattenPath, kEmrFlattenPath, false);
    RegisterPathCall<rec::WidenPath>("WidenPath", &::WidenPath, kEmrWidenPath, false);
    RegisterPathCall<rec::AbortPath>("AbortPath", &::AbortPath, kEmrAbortPath, false);
    RegisterRecordKind<rec::SelectClipPath>(
        {"SelectClipPath",
         [](HDC__& dc, const rec::SelectClipPath& r, const RecordAt&) { ::SelectClipPath(&dc, r.mode); },
         [](const rec::SelectClipPath& r, const RecordAt&, RecordInfo& i) { Args(i, {r.mode}); },
         [](EmfWriter& w, const rec::SelectClipPath& r, const RecordAt&) {
             w.Emit(kEmrSelectClipPath, EmfBody(DWORD(r.mode)));
         },
         {kEmrSelectClipPath},
         [](EmfReader& in, DWORD, std::span<const std::byte> body) {
             in.Output().Add(rec::SelectClipPath{Integer(EmfFields(body).U32(0))});
         }});
    return true;
}();

} // namespace

BOOL BeginPath(HDC dc)
{
    if (!dc)
        return FALSE_;
    Recorded<rec::BeginPath>(dc);
    dc->state.path.Clear();
    dc->state.pathState = DcState::Path::Open;
    return TRUE_;
}

BOOL EndPath(HDC dc)
{
    if (!dc)
        return FALSE_;
    Recorded<rec::EndPath>(dc);
    if (dc->state.pathState != DcState::Path::Open)
        return FALSE_;
    dc->state.pathState = DcState::Path::Closed;
    return TRUE_;
}

BOOL AbortPath(HDC dc)
{
    if (!dc)
        return FALSE_;
    Recorded<rec::AbortPath>(dc);
    Discard(*dc);
    return TRUE_;
}

BOOL CloseFigure(HDC dc)
{
    if (!dc)
        return FALSE_;
    Recorded<rec::CloseFigure>(dc);
    if (dc->state.pathState != DcState::Path::Open)
        return FALSE_;
    dc->state.path.Close();
    return TRUE_;
}

namespace {

// FillPath, StrokePath and StrokeAndFillPath.
BOOL UsePath(HDC dc, bool fill, bool stroke)
{
    PathData* path = UsablePath(*dc);
    if (!path)
        return FALSE_;
    if (!RecorderOf(*dc)) {
        if (fill)
            CloseEveryFigure(*path);
        const BrushData brush = dc->state.brush;
        figure::Paint(*dc, *path, fill ? &brush : nullptr, stroke);
    }
    Discard(*dc);
    return TRUE_;
}

} // namespace

BOOL FillPath(HDC dc)
{
    if (!dc)
        return FALSE_;
    Recorded<rec::FillPath>(dc);
    return UsePath(dc, true, false);
}

BOOL StrokePath(HDC dc)
{
    if (!dc)
        return FALSE_;
    Recorded<rec::StrokePath>(dc);
    return UsePath(dc, false, true);
}

BOOL StrokeAndFillPath(HDC dc)
{
    if (!dc)
        return FALSE_;
    Recorded<rec::StrokeAndFillPath>(dc);
    return UsePath(dc, true, true);
}

BOOL FlattenPath(HDC dc)
{
    if (!dc)
        return FALSE_;
    Recorded<rec::FlattenPath>(dc);
    PathData* path = UsablePath(*dc);
    if (!path)
        return FALSE_;
    *path = Flattened(*path);
    return TRUE_;
}

BOOL WidenPath(HDC dc)
{
    if (!dc)
        return FALSE_;
    Recorded<rec::WidenPath>(dc);
    PathData* path = UsablePath(*dc);
    if (!path)
        return FALSE_;
    const QPainterPath outline = render::Widened(*dc, render::ToPainterPath(*path, dc->base));
    *path = Polygons(outline, dc->base.inverted());
    return TRUE_;
}

BOOL SelectClipPath(HDC dc, int mode)
{
    if (!dc || mode < RGN_AND || mode > RGN_COPY)
        return FALSE_;
    if (Recorder* recorder = RecorderOf(*dc))
        recorder->Add(rec::SelectClipPath{mode});
    PathData* path = UsablePath(*dc);
    if (!path)
        return FALSE_;
    if (!RecorderOf(*dc))
        CombineClip(*dc,
                    RegionOf(render::ToPainterPath(*path, dc->base),
                             dc->state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill),
                    mode);
    Discard(*dc);
    return TRUE_;
}
