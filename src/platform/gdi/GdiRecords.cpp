// Playback and description of this layer's records.
#include "platform/gdi/GdiRecords_p.h"

#include "platform/gdi/DeviceContext_p.h"
#include "platform/gdi/Drawing_p.h"
#include "platform/gdi/PageImage_p.h"

#include <QImage>

namespace platform::rec {
namespace {

void Args(RecordInfo& info, std::initializer_list<std::int64_t> values)
{
    info.args.insert(info.args.end(), values.begin(), values.end());
}

void ArgsRect(RecordInfo& info, const RECT& r) { Args(info, {r.Left, r.Top, r.Right, r.Bottom}); }
void ArgsPen(RecordInfo& info, const PenData& p) { Args(info, {p.style, p.width, p.color}); }
void ArgsBrush(RecordInfo& info, const BrushData& b) { Args(info, {b.style, b.color, b.hatch}); }

template <class R>
const R* Resource(const RecordBuffer& buffer, std::uint32_t index)
{
    return index < buffer.resources.size() ? static_cast<const R*>(buffer.resources[index].get()) : nullptr;
}

// Registers record R with a play function taking (dc, buffer, record) and a describe function.
template <class R>
void Kind(const char* name, void (*play)(HDC__&, const RecordBuffer&, const R&, const RecordView&),
          void (*describe)(const RecordBuffer&, const R&, const RecordView&, RecordInfo&))
{
    // The two function pointers travel through captureless lambdas per R.
    static decltype(play) playR = play;
    static decltype(describe) describeR = describe;
    RegisterRecordKind(R::kType,
                       RecordKind{name,
                                  [](HDC__& dc, const RecordBuffer& b, const RecordView& v) { playR(dc, b, v.As<R>(), v); },
                                  [](const RecordBuffer& b, const RecordView& v, RecordInfo& info) {
                                      describeR(b, v.As<R>(), v, info);
                                  },
                                  std::uint32_t(sizeof(R))});
}

const bool registered = [] {
    Kind<SetMapMode>("SetMapMode", [](HDC__& dc, const RecordBuffer&, const SetMapMode& r, const RecordView&) {
        ::SetMapMode(&dc, r.mode);
    }, [](const RecordBuffer&, const SetMapMode& r, const RecordView&, RecordInfo& i) { Args(i, {r.mode}); });
    Kind<SetWindowExt>("SetWindowExtEx", [](HDC__& dc, const RecordBuffer&, const SetWindowExt& r, const RecordView&) {
        ::SetWindowExtEx(&dc, r.x, r.y, nullptr);
    }, [](const RecordBuffer&, const SetWindowExt& r, const RecordView&, RecordInfo& i) { Args(i, {r.x, r.y}); });
    Kind<SetViewportExt>("SetViewportExtEx", [](HDC__& dc, const RecordBuffer&, const SetViewportExt& r, const RecordView&) {
        ::SetViewportExtEx(&dc, r.x, r.y, nullptr);
    }, [](const RecordBuffer&, const SetViewportExt& r, const RecordView&, RecordInfo& i) { Args(i, {r.x, r.y}); });
    Kind<SetWindowOrg>("SetWindowOrgEx", [](HDC__& dc, const RecordBuffer&, const SetWindowOrg& r, const RecordView&) {
        ::SetWindowOrgEx(&dc, r.x, r.y, nullptr);
    }, [](const RecordBuffer&, const SetWindowOrg& r, const RecordView&, RecordInfo& i) { Args(i, {r.x, r.y}); });
    Kind<SetViewportOrg>("SetViewportOrgEx", [](HDC__& dc, const RecordBuffer&, const SetViewportOrg& r, const RecordView&) {
        ::SetViewportOrgEx(&dc, r.x, r.y, nullptr);
    }, [](const RecordBuffer&, const SetViewportOrg& r, const RecordView&, RecordInfo& i) { Args(i, {r.x, r.y}); });
    Kind<IntersectClipRect>("IntersectClipRect", [](HDC__& dc, const RecordBuffer&, const IntersectClipRect& r, const RecordView&) {
        ::IntersectClipRect(&dc, r.rect.Left, r.rect.Top, r.rect.Right, r.rect.Bottom);
    }, [](const RecordBuffer&, const IntersectClipRect& r, const RecordView&, RecordInfo& i) { ArgsRect(i, r.rect); });
    Kind<SelectPen>("SelectPen", [](HDC__& dc, const RecordBuffer&, const SelectPen& r, const RecordView&) {
        SetPenValue(dc, r.pen);
    }, [](const RecordBuffer&, const SelectPen& r, const RecordView&, RecordInfo& i) { ArgsPen(i, r.pen); });
    Kind<SelectBrush>("SelectBrush", [](HDC__& dc, const RecordBuffer&, const SelectBrush& r, const RecordView&) {
        SetBrushValue(dc, r.brush);
    }, [](const RecordBuffer&, const SelectBrush& r, const RecordView&, RecordInfo& i) { ArgsBrush(i, r.brush); });
    Kind<SetTextColor>("SetTextColor", [](HDC__& dc, const RecordBuffer&, const SetTextColor& r, const RecordView&) {
        ::SetTextColor(&dc, r.color);
    }, [](const RecordBuffer&, const SetTextColor& r, const RecordView&, RecordInfo& i) { Args(i, {r.color}); });
    Kind<SetBkColor>("SetBkColor", [](HDC__& dc, const RecordBuffer&, const SetBkColor& r, const RecordView&) {
        ::SetBkColor(&dc, r.color);
    }, [](const RecordBuffer&, const SetBkColor& r, const RecordView&, RecordInfo& i) { Args(i, {r.color}); });
    Kind<SetBkMode>("SetBkMode", [](HDC__& dc, const RecordBuffer&, const SetBkMode& r, const RecordView&) {
        ::SetBkMode(&dc, r.mode);
    }, [](const RecordBuffer&, const SetBkMode& r, const RecordView&, RecordInfo& i) { Args(i, {r.mode}); });
    Kind<SetTextAlign>("SetTextAlign", [](HDC__& dc, const RecordBuffer&, const SetTextAlign& r, const RecordView&) {
        ::SetTextAlign(&dc, r.align);
    }, [](const RecordBuffer&, const SetTextAlign& r, const RecordView&, RecordInfo& i) { Args(i, {r.align}); });
    Kind<MoveTo>("MoveToEx", [](HDC__& dc, const RecordBuffer&, const MoveTo& r, const RecordView&) {
        ::MoveToEx(&dc, r.x, r.y, nullptr);
    }, [](const RecordBuffer&, const MoveTo& r, const RecordView&, RecordInfo& i) { Args(i, {r.x, r.y}); });
    Kind<LineTo>("LineTo", [](HDC__& dc, const RecordBuffer&, const LineTo& r, const RecordView&) {
        ::LineTo(&dc, r.x, r.y);
    }, [](const RecordBuffer&, const LineTo& r, const RecordView&, RecordInfo& i) { Args(i, {r.x, r.y}); });
    Kind<Polyline>("Polyline", [](HDC__& dc, const RecordBuffer&, const Polyline& r, const RecordView& v) {
        const auto trailing = v.Trailing<Polyline>();
        const std::size_t count = std::min<std::size_t>(r.count, trailing.size() / sizeof(POINT));
        if (count < 2)
            return;
        std::vector<POINT> points(count);
        std::memcpy(points.data(), trailing.data(), count * sizeof(POINT));
        ::Polyline(&dc, points.data(), int(count));
    }, [](const RecordBuffer&, const Polyline& r, const RecordView& v, RecordInfo& i) {
        const auto trailing = v.Trailing<Polyline>();
        const std::size_t count = std::min<std::size_t>(r.count, trailing.size() / sizeof(POINT));
        for (std::size_t k = 0; k < count; ++k) {
            POINT p;
            std::memcpy(&p, trailing.data() + k * sizeof(POINT), sizeof p);
            Args(i, {p.X, p.Y});
        }
    });
    Kind<Rectangle>("Rectangle", [](HDC__& dc, const RecordBuffer&, const Rectangle& r, const RecordView&) {
        ::Rectangle(&dc, r.rect.Left, r.rect.Top, r.rect.Right, r.rect.Bottom);
    }, [](const RecordBuffer&, const Rectangle& r, const RecordView&, RecordInfo& i) { ArgsRect(i, r.rect); });
    Kind<Ellipse>("Ellipse", [](HDC__& dc, const RecordBuffer&, const Ellipse& r, const RecordView&) {
        ::Ellipse(&dc, r.rect.Left, r.rect.Top, r.rect.Right, r.rect.Bottom);
    }, [](const RecordBuffer&, const Ellipse& r, const RecordView&, RecordInfo& i) { ArgsRect(i, r.rect); });
    Kind<FillRect>("FillRect", [](HDC__& dc, const RecordBuffer&, const FillRect& r, const RecordView&) {
        draw::FillRect(dc, r.rect, r.brush);
    }, [](const RecordBuffer&, const FillRect& r, const RecordView&, RecordInfo& i) {
        ArgsRect(i, r.rect);
        ArgsBrush(i, r.brush);
    });
    Kind<FrameRect>("FrameRect", [](HDC__& dc, const RecordBuffer&, const FrameRect& r, const RecordView&) {
        draw::FrameRect(dc, r.rect, r.brush);
    }, [](const RecordBuffer&, const FrameRect& r, const RecordView&, RecordInfo& i) {
        ArgsRect(i, r.rect);
        ArgsBrush(i, r.brush);
    });
    Kind<SaveDC>("SaveDC", [](HDC__& dc, const RecordBuffer&, const SaveDC&, const RecordView&) { ::SaveDC(&dc); },
                 [](const RecordBuffer&, const SaveDC&, const RecordView&, RecordInfo&) {});
    Kind<RestoreDC>("RestoreDC", [](HDC__& dc, const RecordBuffer&, const RestoreDC& r, const RecordView&) {
        ::RestoreDC(&dc, r.saved);
    }, [](const RecordBuffer&, const RestoreDC& r, const RecordView&, RecordInfo& i) { Args(i, {r.saved}); });
    Kind<DrawImage>("StretchDIBits", [](HDC__& dc, const RecordBuffer& b, const DrawImage& r, const RecordView&) {
        if (r.image < b.resources.size())
            draw::Image(dc, r.x, r.y, r.width, r.height, std::static_pointer_cast<const QImage>(b.resources[r.image]),
                        r.srcX, r.srcY, r.srcWidth, r.srcHeight);
    }, [](const RecordBuffer& b, const DrawImage& r, const RecordView&, RecordInfo& i) {
        Args(i, {r.x, r.y, r.width, r.height, r.srcX, r.srcY, r.srcWidth, r.srcHeight});
        if (const QImage* image = Resource<QImage>(b, r.image))
            Args(i, {image->width(), image->height()});
    });
    Kind<PlayImage>("PlayEnhMetaFile", [](HDC__& dc, const RecordBuffer& b, const PlayImage& r, const RecordView&) {
        if (const PageContent* content = Resource<PageContent>(b, r.image))
            PlayPage(dc, *content, r.rect);
    }, [](const RecordBuffer& b, const PlayImage& r, const RecordView&, RecordInfo& i) {
        ArgsRect(i, r.rect);
        if (const PageContent* content = Resource<PageContent>(b, r.image))
            Args(i, {std::int64_t(content->records ? content->records->count : 0)});
    });
    Kind<SetPixel>("SetPixel", [](HDC__& dc, const RecordBuffer&, const SetPixel& r, const RecordView&) {
        ::SetPixel(&dc, r.x, r.y, r.color);
    }, [](const RecordBuffer&, const SetPixel& r, const RecordView&, RecordInfo& i) { Args(i, {r.x, r.y, r.color}); });
    return true;
}();

} // namespace
} // namespace platform::rec
