// SPDX-License-Identifier: MIT
#include "platform/gdi/DeviceContext_p.h"

#include "platform/QtRuntime_p.h"
#include "platform/gdi/BitmapObject_p.h"
#include "platform/gdi/GdiRecords_p.h"

#include <QGuiApplication>
#include <QScreen>

HDC__::HDC__(Kind k, const platform::DeviceCaps& c) : kind(k), caps(c), state(platform::DefaultState()) {}

HDC__::~HDC__()
{
    if (auto& bitmap = state.selected[platform::kBitmapSlot])
        bitmap->DeselectFrom(*this);
    if (painter && painterSaved)
        painter->restore();
}

namespace platform {

void ReleaseOwnPainter(HDC__& dc)
{
    if (!dc.ownPainter)
        return;
    if (dc.painterSaved)
        dc.ownPainter->restore();
    dc.ownPainter.reset();
    dc.painter = nullptr;
    dc.painterSaved = false;
    dc.painterSynced = false;
}

DcState DefaultState()
{
    DcState state;
    state.selected[kPenSlot] = StockObject(BLACK_PEN);
    state.selected[kBrushSlot] = StockObject(WHITE_BRUSH);
    state.selected[kFontSlot] = StockObject(SYSTEM_FONT);
    return state;
}

DeviceCaps ScreenCaps()
{
    EnsureQtApplication();
    DeviceCaps caps;
    caps.technology = DT_RASDISPLAY;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        caps.dpiX = qRound(screen->logicalDotsPerInchX());
        caps.dpiY = qRound(screen->logicalDotsPerInchY());
        caps.width = screen->geometry().width();
        caps.height = screen->geometry().height();
        caps.bitsPixel = screen->depth() > 0 ? screen->depth() : 32;
    } else {
        caps.width = 1024;
        caps.height = 768;
    }
    if (caps.dpiX <= 0)
        caps.dpiX = 96;
    if (caps.dpiY <= 0)
        caps.dpiY = 96;
    return caps;
}

QTransform PageToDevice(const HDC__& dc)
{
    const DcState& s = dc.state;
    const double sx = double(s.viewportExt.cx) / s.windowExt.cx;
    const double sy = double(s.viewportExt.cy) / s.windowExt.cy;
    return QTransform(sx, 0, 0, sy, s.viewportOrg.X - s.windowOrg.X * sx,
                      s.viewportOrg.Y - s.windowOrg.Y * sy);
}

QTransform LogicalToDevice(const HDC__& dc)
{
    const QTransform page = PageToDevice(dc);
    const XFORM& w = dc.state.world;
    if (w.eM11 == 1 && w.eM12 == 0 && w.eM21 == 0 && w.eM22 == 1 && w.eDx == 0 && w.eDy == 0)
        return page;
    return QTransform(w.eM11, w.eM12, w.eM21, w.eM22, w.eDx, w.eDy) * page;
}

const QTransform& LogicalToPainter(HDC__& dc)
{
    if (!dc.toPainterValid) {
        dc.toPainter = LogicalToDevice(dc) * dc.base;
        dc.toPainterValid = true;
    }
    return dc.toPainter;
}

QPoint ToPixel(HDC__& dc, int x, int y)
{
    const QPointF p = LogicalToPainter(dc).map(QPointF(x, y));
    return QPoint(RoundToPixel(p.x()), RoundToPixel(p.y()));
}

QPointF PixelsPerInch(const HDC__& dc)
{
    if (!dc.playbackPixelsPerInch.isNull())
        return dc.playbackPixelsPerInch;
    const QTransform& b = dc.base;
    return QPointF(dc.caps.dpiX * std::hypot(b.m11(), b.m12()), dc.caps.dpiY * std::hypot(b.m21(), b.m22()));
}

QPainter* PainterFor(HDC__& dc)
{
    if (dc.recorder)
        return nullptr;
    if (dc.kind == HDC__::Kind::Memory && !dc.painter) {
        auto bitmap = std::static_pointer_cast<BitmapObject>(dc.state.selected[kBitmapSlot]);
        if (!bitmap || bitmap->Target().isNull())
            return nullptr;
        dc.ownPainter = std::make_unique<QPainter>(&bitmap->Target());
        dc.painter = dc.ownPainter.get();
        dc.painterSaved = false;
        dc.painterSynced = false;
    }
    QPainter* p = dc.painter;
    if (!p || !p->isActive())
        return nullptr;
    if (!dc.painterSynced) {
        if (dc.painterSaved)
            p->restore();
        p->save();
        dc.painterSaved = true;
        p->setWorldTransform(QTransform());
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setRenderHint(QPainter::SmoothPixmapTransform, false);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setBackgroundMode(Qt::TransparentMode);
        p->setOpacity(1.0);
        if (dc.state.clipped)
            p->setClipRegion(dc.state.clip, Qt::IntersectClip);
        dc.painterSynced = true;
    }
    return p;
}

bool ClipIsEmpty(const HDC__& dc)
{
    return dc.state.clipped && dc.state.clip.isEmpty();
}

HDC CreatePainterDC(QPainter& painter, const DeviceCaps& caps)
{
    auto* dc = new HDC__(HDC__::Kind::Painter, caps);
    dc->painter = &painter;
    dc->base = QTransform::fromTranslate(caps.offsetX, caps.offsetY) * painter.worldTransform();
    if (caps.physicalWidth > 0) {
        const QRectF printable = dc->base.mapRect(QRectF(0, 0, caps.width, caps.height));
        dc->state.clipped = true;
        dc->state.clip = QRegion(printable.toAlignedRect());
        dc->metaClipped = true;
        dc->metaClip = dc->state.clip;
    }
    return dc;
}

void RetargetPainterDC(HDC dc, QPainter& painter)
{
    if (!dc || dc->kind != HDC__::Kind::Painter)
        return;
    if (dc->painter && dc->painterSaved && dc->painter->isActive())
        dc->painter->restore();
    dc->painterSaved = false;
    dc->painterSynced = false;
    dc->painter = &painter;
}

void SetPenValue(HDC__& dc, const PenData& pen)
{
    dc.state.pen = pen;
    dc.state.selected[kPenSlot].reset();
}

void SetBrushValue(HDC__& dc, const BrushData& brush)
{
    dc.state.brush = brush;
    dc.state.selected[kBrushSlot].reset();
}

} // namespace platform

using namespace platform;

HDC GetDC(std::nullptr_t)
{
    return new HDC__(HDC__::Kind::Screen, ScreenCaps());
}

int ReleaseDC(std::nullptr_t, HDC dc)
{
    if (!dc || dc->kind != HDC__::Kind::Screen)
        return 0;
    delete dc;
    return 1;
}

HDC CreateCompatibleDC(HDC dc)
{
    DeviceCaps caps = dc && dc->kind != HDC__::Kind::Recording ? dc->caps : ScreenCaps();
    caps.technology = DT_RASDISPLAY;
    caps.physicalWidth = caps.physicalHeight = caps.offsetX = caps.offsetY = 0;
    auto* memory = new HDC__(HDC__::Kind::Memory, caps);
    memory->state.selected[kBitmapSlot] = MakeBitmap(1, 1, qRgb(255, 255, 255));
    static_cast<BitmapObject&>(*memory->state.selected[kBitmapSlot]).selectedIn = memory;
    return memory;
}

BOOL DeleteDC(HDC dc)
{
    if (!dc)
        return FALSE_;
    delete dc;
    return TRUE_;
}

int GetDeviceCaps(HDC dc, int index)
{
    if (!dc)
        return 0;
    const DeviceCaps& c = dc->caps;
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return c.technology;
    case HORZSIZE:
        return int(std::lround(c.width * 25.4 / c.dpiX));
    case VERTSIZE:
        return int(std::lround(c.height * 25.4 / c.dpiY));
    case HORZRES:
        return c.width;
    case VERTRES:
        return c.height;
    case BITSPIXEL:
        return c.bitsPixel;
    case PLANES:
        return c.planes;
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP | RC_DIBTODEV;
    case LOGPIXELSX:
        return c.dpiX;
    case LOGPIXELSY:
        return c.dpiY;
    case PHYSICALWIDTH:
        return c.physicalWidth;
    case PHYSICALHEIGHT:
        return c.physicalHeight;
    case PHYSICALOFFSETX:
        return c.offsetX;
    case PHYSICALOFFSETY:
        return c.offsetY;
    case SCALINGFACTORX:
    case SCALINGFACTORY:
        return 0;
    default:
        return 0;
    }
}

int SaveDC(HDC dc)
{
    // Saved states are bounded so that a page image cannot exhaust memory by saving alone.
    constexpr std::size_t kMaxSavedStates = 4096;
    if (!dc || dc->saved.size() >= kMaxSavedStates)
        return 0;
    if (Recorder* recorder = RecorderOf(*dc))
        recorder->Add(rec::SaveDC{0});
    dc->saved.push_back(dc->state);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC dc, int saved)
{
    if (!dc)
        return FALSE_;
    const int depth = int(dc->saved.size());
    const int target = saved < 0 ? depth + saved + 1 : saved;
    if (target < 1 || target > depth)
        return FALSE_;
    if (Recorder* recorder = RecorderOf(*dc))
        recorder->Add(rec::RestoreDC{saved});
    // The selected bitmap is the DC's surface: it stays.
    auto bitmap = dc->state.selected[kBitmapSlot];
    dc->state = std::move(dc->saved[std::size_t(target - 1)]);
    dc->state.selected[kBitmapSlot] = std::move(bitmap);
    dc->saved.resize(std::size_t(target - 1));
    dc->MappingChanged();
    dc->ClipChanged();
    return TRUE_;
}
