// SPDX-License-Identifier: MIT
// Gradient fills of rectangles and triangles, their record and their enhanced-metafile form.
#include "platform/gdi/DeviceContext_p.h"
#include "platform/gdi/GeometryRecords_p.h"
#include "platform/gdi/RecordKind_p.h"
#include "platform/gdi/Renderer_p.h"

#include <cstring>
#include <vector>

using namespace platform;

namespace {

constexpr DWORD kEmrGradientFill = 118;
// Far more than a picture needs: a record claiming more is cut to this many.
constexpr std::size_t kMaxMeshes = 1 << 16;

// A vertex as four words: x, y, red | green << 16, blue | alpha << 16.
struct Vertex {
    std::int32_t x, y;
    DWORD redGreen, blueAlpha;
};

TRIVERTEX ToVertex(const Vertex& v)
{
    return TRIVERTEX{
        v.x, v.y, WORD(v.redGreen), WORD(v.redGreen >> 16), WORD(v.blueAlpha), WORD(v.blueAlpha >> 16)};
}

Vertex FromVertex(const TRIVERTEX& v)
{
    return Vertex{v.x, v.y, DWORD(v.Red) | DWORD(v.Green) << 16, DWORD(v.Blue) | DWORD(v.Alpha) << 16};
}

std::size_t IndicesPerMesh(DWORD mode)
{
    return mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
}

struct Mesh {
    DWORD mode = 0;
    std::vector<TRIVERTEX> vertices;
    std::vector<DWORD> indices; // 2 or 3 per mesh
};

Mesh MeshOf(const rec::GradientFill& r, std::span<const std::byte> trailing)
{
    Mesh m;
    m.mode = r.mode;
    const std::size_t vertices = std::min<std::size_t>(r.vertices, trailing.size() / sizeof(Vertex));
    for (std::size_t i = 0; i < vertices; ++i) {
        Vertex v;
        std::memcpy(&v, trailing.data() + i * sizeof v, sizeof v);
        m.vertices.push_back(ToVertex(v));
    }
    const auto rest = trailing.subspan(vertices * sizeof(Vertex));
    const std::size_t per = IndicesPerMesh(r.mode);
    const std::size_t meshes = std::min<std::size_t>(r.meshes, rest.size() / (4 * per));
    m.indices.resize(meshes * per);
    if (!m.indices.empty())
        std::memcpy(m.indices.data(), rest.data(), m.indices.size() * 4);
    return m;
}

QColor ColorOf(const TRIVERTEX& v)
{
    return QColor(v.Red >> 8, v.Green >> 8, v.Blue >> 8);
}

void Paint(HDC__& dc, const Mesh& m)
{
    QPainter* painter = PainterFor(dc);
    if (!painter)
        return;
    const QTransform& t = LogicalToPainter(dc);
    const std::size_t per = IndicesPerMesh(m.mode);
    for (std::size_t i = 0; i + per <= m.indices.size(); i += per) {
        bool valid = true;
        for (std::size_t k = 0; k < per; ++k)
            valid = valid && m.indices[i + k] < m.vertices.size();
        if (!valid)
            continue;
        if (m.mode == GRADIENT_FILL_TRIANGLE) {
            const TRIVERTEX* v[3] = {&m.vertices[m.indices[i]], &m.vertices[m.indices[i + 1]],
                                     &m.vertices[m.indices[i + 2]]};
            const QPointF points[3] = {t.map(QPointF(v[0]->x, v[0]->y)), t.map(QPointF(v[1]->x, v[1]->y)),
                                       t.map(QPointF(v[2]->x, v[2]->y))};
            const QColor colors[3] = {ColorOf(*v[0]), ColorOf(*v[1]), ColorOf(*v[2])};
            render::GradientTriangle(*painter, points, colors);
            continue;
        }
        const TRIVERTEX& a = m.vertices[m.indices[i]];
        const TRIVERTEX& b = m.vertices[m.indices[i + 1]];
        const QRectF box = QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized();
        const QPointF from =
            m.mode == GRADIENT_FILL_RECT_H ? QPointF(a.x, box.top()) : QPointF(box.left(), a.y);
        const QPointF to =
            m.mode == GRADIENT_FILL_RECT_H ? QPointF(b.x, box.top()) : QPointF(box.left(), b.y);
        render::GradientRect(*painter, t.map(QPolygonF(box)), t.map(from), t.map(to), ColorOf(a), ColorOf(b));
    }
}

// Bounds, vertex count, mesh count, mode, vertices (x, y, four 16-bit channels), meshes.
void Write(EmfWriter& w, const rec::GradientFill& r, const RecordAt& at)
{
    const Mesh m = MeshOf(r, at.view.Trailing<rec::GradientFill>());
    RECT bounds{0, 0, -1, -1};
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        const TRIVERTEX& v = m.vertices[i];
        bounds = i == 0 ? RECT{v.x, v.y, v.x, v.y}
                        : RECT{std::min(bounds.Left, v.x), std::min(bounds.Top, v.y),
                               std::max(bounds.Right, v.x), std::max(bounds.Bottom, v.y)};
    }
    const std::size_t meshes = m.indices.size() / IndicesPerMesh(m.mode);
    EmfBody body(bounds, DWORD(m.vertices.size()), DWORD(meshes), m.mode);
    for (const TRIVERTEX& v : m.vertices)
        body.Put(v.x).Put(v.y).Put(v.Red).Put(v.Green).Put(v.Blue).Put(v.Alpha);
    for (DWORD index : m.indices)
        body.Put(index);
    w.Emit(kEmrGradientFill, body);
}

void Read(EmfReader& in, DWORD, std::span<const std::byte> body)
{
    const EmfFields f(body);
    f.Need(28);
    const std::size_t vertices = f.U32(16);
    const std::size_t meshes = f.U32(20);
    const DWORD mode = f.U32(24);
    if (mode > GRADIENT_FILL_TRIANGLE)
        return;
    if (vertices > (f.Size() - 28) / 16)
        EmfDamaged(u"gradient vertices beyond their record");
    std::vector<std::byte> integers;
    for (std::size_t i = 0; i < vertices; ++i) {
        const std::size_t at = 28 + 16 * i;
        const Vertex v{f.I32(at), f.I32(at + 4), f.U32(at + 8), f.U32(at + 12)};
        const auto* b = reinterpret_cast<const std::byte*>(&v);
        integers.insert(integers.end(), b, b + sizeof v);
    }
    // Some writers leave the meshes out, or count them wrongly: read those that are there.
    const std::size_t per = IndicesPerMesh(mode);
    const std::size_t meshesAt = 28 + 16 * vertices;
    const std::size_t present = std::min({meshes, (f.Size() - meshesAt) / (4 * per), kMaxMeshes});
    for (std::size_t i = 0; i < present * per; ++i) {
        const DWORD index = f.U32(meshesAt + 4 * i);
        const auto* b = reinterpret_cast<const std::byte*>(&index);
        integers.insert(integers.end(), b, b + 4);
    }
    in.Output().AddWithIntegers(rec::GradientFill{mode, std::uint32_t(vertices), std::uint32_t(present)},
                                integers);
}

const bool registered = [] {
    RegisterRecordKind<rec::GradientFill>(
        {"GradientFill",
         [](HDC__& dc, const rec::GradientFill& r, const RecordAt& at) {
             const Mesh m = MeshOf(r, at.view.Trailing<rec::GradientFill>());
             const std::size_t per = IndicesPerMesh(m.mode);
             ::GradientFill(&dc, m.vertices.data(), DWORD(m.vertices.size()), m.indices.data(),
                            DWORD(m.indices.size() / per), m.mode);
         },
         [](const rec::GradientFill& r, const RecordAt& at, RecordInfo& i) {
             const Mesh m = MeshOf(r, at.view.Trailing<rec::GradientFill>());
             Args(i, {m.mode});
             for (const TRIVERTEX& v : m.vertices)
                 Args(i, {v.x, v.y, v.Red >> 8, v.Green >> 8, v.Blue >> 8});
             for (DWORD index : m.indices)
                 Args(i, {index});
         },
         &Write,
         {kEmrGradientFill},
         &Read});
    return true;
}();

} // namespace

BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, DWORD count, const void* mesh, DWORD meshes, DWORD mode)
{
    if (!dc || (count > 0 && !vertices) || (meshes > 0 && !mesh) || mode > GRADIENT_FILL_TRIANGLE)
        return FALSE_;
    Mesh m;
    m.mode = mode;
    m.vertices.assign(vertices, vertices + count);
    const auto* indices = static_cast<const DWORD*>(mesh);
    m.indices.assign(indices, indices + std::size_t(meshes) * IndicesPerMesh(mode));
    if (Recorder* recorder = RecorderOf(*dc)) {
        std::vector<std::byte> integers;
        for (const TRIVERTEX& v : m.vertices) {
            const Vertex packed = FromVertex(v);
            const auto* b = reinterpret_cast<const std::byte*>(&packed);
            integers.insert(integers.end(), b, b + sizeof packed);
        }
        const auto indexBytes = std::as_bytes(std::span(m.indices));
        integers.insert(integers.end(), indexBytes.begin(), indexBytes.end());
        recorder->AddWithIntegers(rec::GradientFill{mode, count, meshes}, integers);
        return TRUE_;
    }
    Paint(*dc, m);
    return TRUE_;
}
