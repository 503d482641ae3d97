// SPDX-License-Identifier: MIT
// Recording DCs, finished page images and their playback onto any DC.
#include "platform/gdi/DeviceContext_p.h"
#include "platform/gdi/GdiRecords_p.h"
#include "platform/gdi/PageImage_p.h"
#include "platform/gdi/RepeatedContentDevice_p.h"

#include <cmath>

namespace platform {

namespace {

// A frame of up to 1 km at up to 100000 dpi is wider than 32 bits: the size saturates.
Integer FramePixels(Integer mm, Integer dpi)
{
    return Integer(std::clamp(std::round(double(mm) * dpi / 2540.0), -2147483648.0, 2147483647.0));
}

} // namespace

Integer PageContent::Width() const
{
    return FramePixels(mmWidth, dpiX);
}

Integer PageContent::Height() const
{
    return FramePixels(mmHeight, dpiY);
}

namespace {

// Puts a DC's state back however playback ends.
class PlaybackScope {
public:
    PlaybackScope(HDC__& dc, const PageContent& content, const QTransform& base, QPointF pixelsPerInch)
        : dc_(dc), state_(std::move(dc.state)), saved_(std::move(dc.saved)), base_(dc.base),
          pixelsPerInch_(dc.playbackPixelsPerInch), metaClipped_(dc.metaClipped), metaClip_(dc.metaClip),
          dpiX_(dc.caps.dpiX), dpiY_(dc.caps.dpiY)
    {
        // The image's device pixels are its reference device's: the fixed mapping modes
        // (MM_LOMETRIC, MM_HIENGLISH...) and isotropic extents measure them at its resolution.
        dc.caps.dpiX = content.dpiX;
        dc.caps.dpiY = content.dpiY;
        dc.metaClipped = state_.clipped;
        dc.metaClip = state_.clip;
        dc.state = DefaultState();
        dc.state.clipped = state_.clipped;
        dc.state.clip = state_.clip;
        dc.state.selected[kBitmapSlot] = state_.selected[kBitmapSlot];
        dc.saved.clear();
        dc.base = base;
        dc.playbackPixelsPerInch = pixelsPerInch;
        dc.MappingChanged();
        dc.ClipChanged();
    }
    ~PlaybackScope()
    {
        dc_.state = std::move(state_);
        dc_.saved = std::move(saved_);
        dc_.base = base_;
        dc_.playbackPixelsPerInch = pixelsPerInch_;
        dc_.metaClipped = metaClipped_;
        dc_.metaClip = metaClip_;
        dc_.caps.dpiX = dpiX_;
        dc_.caps.dpiY = dpiY_;
        dc_.MappingChanged();
        dc_.ClipChanged();
    }
    PlaybackScope(const PlaybackScope&) = delete;
    PlaybackScope& operator=(const PlaybackScope&) = delete;

private:
    HDC__& dc_;
    DcState state_;
    std::vector<DcState> saved_;
    QTransform base_;
    QPointF pixelsPerInch_;
    bool metaClipped_;
    QRegion metaClip_;
    Integer dpiX_, dpiY_;
};

} // namespace

bool PlayPage(HDC__& dc, const PageContent& content, const RECT& rect)
{
    if (content.Empty())
        return true;
    if (Recorder* recorder = RecorderOf(dc)) {
        const std::uint32_t index = recorder->AddResource(std::make_shared<const PageContent>(content));
        recorder->Add(rec::PlayImage{rect, index});
        return true;
    }
    if (!PainterFor(dc))
        return true;
    const int width = content.Width();
    const int height = content.Height();
    if (width <= 0 || height <= 0)
        return true;
    const QPoint a = ToPixel(dc, rect.Left, rect.Top);
    const QPoint b = ToPixel(dc, rect.Right, rect.Bottom);
    const double sx = double(b.x() - a.x()) / width;
    const double sy = double(b.y() - a.y()) / height;
    const QTransform frameToTarget(sx, 0, 0, sy, a.x() - content.originX * sx, a.y() - content.originY * sy);
    // The frame holds dpi pixels per inch of paper; each becomes s target pixels.
    const QPointF pixelsPerInch(std::abs(sx) * content.dpiX, std::abs(sy) * content.dpiY);
    PlaybackScope scope(dc, content, frameToTarget, pixelsPerInch);
    PlayRecords(dc, *content.records);
    return true;
}

void PlayPicture(HDC__& dc, const PageContent& content, const RECT& rect)
{
    QPainter* painter = RecorderOf(dc) ? nullptr : PainterFor(dc);
    render::RepeatedContentDevice* device = painter ? render::RepeatedContentDeviceOf(*painter) : nullptr;
    if (!device) {
        PlayPage(dc, content, rect);
        return;
    }
    struct Piece {
        render::RepeatedContentDevice& device;
        explicit Piece(render::RepeatedContentDevice& d) : device(d) { device.BeginRepeatable(); }
        ~Piece() { device.EndRepeatable(); }
        Piece(const Piece&) = delete;
        Piece& operator=(const Piece&) = delete;
    };
    const Piece piece(*device);
    PlayPage(dc, content, rect);
}

} // namespace platform

using namespace platform;

HDC CreateEnhMetaFileW(HDC reference, const WCHAR* file, const RECT* frame, const WCHAR* description)
{
    (void)description;
    if (file)
        return nullptr; // images live in memory; files are written by TMetafile
    DeviceCaps caps = reference && reference->kind != HDC__::Kind::Recording ? reference->caps : ScreenCaps();
    if (reference && reference->kind == HDC__::Kind::Recording)
        caps = reference->caps;
    auto* dc = new HDC__(HDC__::Kind::Recording, caps);
    dc->recorder = std::make_unique<Recorder>();
    if (frame && frame->Right > frame->Left && frame->Bottom > frame->Top) {
        dc->frame = *frame;
    } else {
        dc->frame = RECT{0, 0, Integer(std::lround(caps.width * 2540.0 / caps.dpiX)),
                         Integer(std::lround(caps.height * 2540.0 / caps.dpiY))};
    }
    return dc;
}

HENHMETAFILE CloseEnhMetaFile(HDC dc)
{
    if (!dc || !dc->recorder)
        return nullptr;
    auto* image = new HENHMETAFILE__;
    image->content.records = dc->recorder->Finish();
    image->content.mmWidth = dc->frame.Right - dc->frame.Left;
    image->content.mmHeight = dc->frame.Bottom - dc->frame.Top;
    image->content.dpiX = dc->caps.dpiX;
    image->content.dpiY = dc->caps.dpiY;
    delete dc;
    return image;
}

HENHMETAFILE CopyEnhMetaFileW(HENHMETAFILE image, const WCHAR* file)
{
    if (!image || file)
        return nullptr;
    return new HENHMETAFILE__{image->content};
}

BOOL DeleteEnhMetaFile(HENHMETAFILE image)
{
    if (!image)
        return FALSE_;
    delete image;
    return TRUE_;
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE image, const RECT* rect)
{
    if (!dc || !image || !rect)
        return FALSE_;
    return PlayPage(*dc, image->content, *rect) ? TRUE_ : FALSE_;
}
