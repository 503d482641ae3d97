#include "platform/gdi/MetafileFormat_p.h"

#include "platform/text/FontObject_p.h"
#include "platform/text/TextRecords_p.h"

#include "platform/gdi/DeviceContext_p.h"
#include "platform/gdi/Dib_p.h"
#include "platform/gdi/GdiRecords_p.h"

#include <QImage>

#include <array>
#include <optional>
#include <cstring>
#include <tuple>

namespace platform {
namespace {

constexpr DWORD kSignature = 0x464D4520; // " EMF"
constexpr std::size_t kHeaderSize = 108;

// ---- Little helpers for building record bodies --------------------------------------------

class Body {
public:
    template <class... T>
    explicit Body(T... values)
    {
        (Put(values), ...);
    }
    template <class T>
    Body& Put(T value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return Append(&value, sizeof(T));
    }
    Body& PutBytes(std::span<const std::byte> bytes) { return Append(bytes.data(), bytes.size()); }
    std::span<const std::byte> Bytes() const { return bytes_; }

private:
    Body& Append(const void* data, std::size_t size)
    {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + size);
        if (size)
            std::memcpy(bytes_.data() + at, data, size);
        return *this;
    }
    std::vector<std::byte> bytes_;
};

std::int32_t I32(double v)
{
    return std::int32_t(std::clamp(std::floor(v + 0.5), -2147483648.0, 2147483647.0));
}

// ---- Writing ---------------------------------------------------------------------------------

class Writer final : public EmfWriter {
public:
    explicit Writer(const PageContent& content) : content_(content)
    {
        out_.fill('\0', kHeaderSize);
    }

    void Emit(DWORD type, std::span<const std::byte> body) override
    {
        const DWORD size = DWORD(8 + ((body.size() + 3) & ~std::size_t(3)));
        const std::size_t at = std::size_t(out_.size());
        out_.resize(qsizetype(at + size));
        std::memset(out_.data() + at, 0, size);
        std::memcpy(out_.data() + at, &type, 4);
        std::memcpy(out_.data() + at + 4, &size, 4);
        if (!body.empty())
            std::memcpy(out_.data() + at + 8, body.data(), body.size());
        ++records_;
    }
    void Emit(DWORD type, const Body& body) { Emit(type, body.Bytes()); }

    DWORD NewObject() override { return objects_++; }

    DWORD SharedObject(DWORD create, std::span<const std::byte> description) override
    {
        auto key = std::make_pair(create, std::vector<std::byte>(description.begin(), description.end()));
        if (auto it = shared_.find(key); it != shared_.end())
            return it->second;
        const DWORD handle = NewObject();
        Body body;
        body.Put(handle).PutBytes(description);
        Emit(create, body);
        shared_.emplace(std::move(key), handle);
        return handle;
    }

    QByteArray Finish()
    {
        Level top = NewLevel(content_, QTransform());
        top.nested = false;
        if (content_.records)
            WriteRecords(*content_.records, top);
        Emit(emr::EOF_, Body(DWORD(0), DWORD(16), DWORD(20)));
        WriteHeader();
        return out_;
    }

private:
    // The state of one image being written: a top-level page or one played into it.
    struct Level {
        std::unique_ptr<HDC__> shadow; // follows the image's mapping and saved states
        QTransform toFinal;            // the image's device pixels -> the file's device pixels
        bool nested = true;
    };

    Level NewLevel(const PageContent& content, const QTransform& toFinal)
    {
        DeviceCaps caps;
        caps.dpiX = content.dpiX;
        caps.dpiY = content.dpiY;
        Level level;
        level.shadow = std::make_unique<HDC__>(HDC__::Kind::Screen, caps);
        level.toFinal = toFinal;
        return level;
    }

    DWORD PenHandle(const PenData& pen)
    {
        if (pen == PenData{PS_SOLID, 0, 0})
            return emr::STOCK_OBJECT | BLACK_PEN;
        if (pen == PenData{PS_SOLID, 0, 0xFFFFFF})
            return emr::STOCK_OBJECT | WHITE_PEN;
        if (pen.style == PS_NULL)
            return emr::STOCK_OBJECT | NULL_PEN;
        const auto key = std::tuple(pen.style, pen.width, pen.color);
        auto it = pens_.find(key);
        if (it != pens_.end())
            return it->second;
        const DWORD handle = NewObject();
        Emit(emr::CREATEPEN, Body(handle, UINT(pen.style), pen.width, LONG(0), pen.color));
        return pens_[key] = handle;
    }

    DWORD BrushHandle(const BrushData& brush)
    {
        if (brush.style == BS_NULL)
            return emr::STOCK_OBJECT | NULL_BRUSH;
        if (brush.style == BS_SOLID && brush.color == 0xFFFFFF)
            return emr::STOCK_OBJECT | WHITE_BRUSH;
        if (brush.style == BS_SOLID && brush.color == 0)
            return emr::STOCK_OBJECT | BLACK_BRUSH;
        const auto key = std::tuple(brush.style, brush.color, brush.style == BS_HATCHED ? brush.hatch : 0);
        auto it = brushes_.find(key);
        if (it != brushes_.end())
            return it->second;
        const DWORD handle = NewObject();
        Emit(emr::CREATEBRUSHINDIRECT, Body(handle, brush.style, brush.color, DWORD(std::get<2>(key))));
        return brushes_[key] = handle;
    }

    // A region of one rectangle, as FILLRGN and FRAMERGN carry it.
    static Body& PutRegion(Body& body, const RECT& r)
    {
        body.Put(DWORD(32)).Put(DWORD(1)).Put(DWORD(1)).Put(DWORD(16)).Put(r).Put(r);
        return body;
    }

    // A nested image's mapping composed with where it was played, as one anisotropic mapping.
    void EmitComposite(Level& level)
    {
        const QTransform t = LogicalToDevice(*level.shadow) * level.toFinal;
        auto extents = [](double scale, std::int32_t& window, std::int32_t& viewport) {
            window = 1;
            viewport = 1;
            if (scale == 0)
                return;
            window = std::int32_t(std::clamp(std::floor(100000.0 / std::fabs(scale) + 0.5), 1.0, 10000000.0));
            viewport = I32(scale * window);
            if (viewport == 0)
                viewport = scale < 0 ? -1 : 1;
        };
        std::int32_t wx, vx, wy, vy;
        extents(t.m11(), wx, vx);
        extents(t.m22(), wy, vy);
        Emit(emr::SETMAPMODE, Body(DWORD(MM_ANISOTROPIC)));
        Emit(emr::SETWINDOWEXTEX, Body(wx, wy));
        Emit(emr::SETVIEWPORTEXTEX, Body(vx, vy));
        Emit(emr::SETWINDOWORGEX, Body(std::int32_t(0), std::int32_t(0)));
        Emit(emr::SETVIEWPORTORGEX, Body(I32(t.dx()), I32(t.dy())));
    }

    void MappingChanged(Level& level, DWORD type, const Body& body)
    {
        if (level.nested)
            EmitComposite(level);
        else
            Emit(type, body);
    }

    void WriteNested(const PageContent& content, const RECT& rect, Level& outer)
    {
        if (content.Empty() || content.Width() <= 0 || content.Height() <= 0)
            return;
        const QPoint a = ToPixel(*outer.shadow, rect.Left, rect.Top);
        const QPoint b = ToPixel(*outer.shadow, rect.Right, rect.Bottom);
        const double sx = double(b.x() - a.x()) / content.Width();
        const double sy = double(b.y() - a.y()) / content.Height();
        const QTransform frameToOuter(sx, 0, 0, sy, a.x() - content.originX * sx, a.y() - content.originY * sy);
        Level inner = NewLevel(content, frameToOuter * outer.toFinal);
        // The image starts from a fresh state, inside the outer clip.
        Emit(emr::SAVEDC, Body());
        Emit(emr::SELECTOBJECT, Body(emr::STOCK_OBJECT | BLACK_PEN));
        Emit(emr::SELECTOBJECT, Body(emr::STOCK_OBJECT | WHITE_BRUSH));
        Emit(emr::SELECTOBJECT, Body(emr::STOCK_OBJECT | SYSTEM_FONT));
        Emit(emr::SETBKMODE, Body(DWORD(OPAQUE)));
        Emit(emr::SETBKCOLOR, Body(COLORREF(0xFFFFFF)));
        Emit(emr::SETTEXTCOLOR, Body(COLORREF(0)));
        Emit(emr::SETTEXTALIGN, Body(DWORD(0)));
        Emit(emr::MOVETOEX, Body(std::int32_t(0), std::int32_t(0)));
        EmitComposite(inner);
        WriteRecords(*content.records, inner);
        Emit(emr::RESTOREDC, Body(std::int32_t(-1 - std::int32_t(inner.shadow->saved.size()))));
    }

    void WriteImage(const rec::DrawImage& r, const QImage& image)
    {
        // A 24-bit bottom-up bitmap of the whole image; the source rectangle picks the part.
        const int width = image.width();
        const int height = image.height();
        const std::size_t stride = ((std::size_t(width) * 24 + 31) / 32) * 4;
        BITMAPINFOHEADER header;
        header.biWidth = width;
        header.biHeight = height;
        header.biBitCount = 24;
        header.biSizeImage = DWORD(stride * std::size_t(height));
        std::vector<std::byte> bits(stride * std::size_t(height));
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            std::byte* row = bits.data() + stride * std::size_t(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                row[3 * x] = std::byte(qBlue(in[x]));
                row[3 * x + 1] = std::byte(qGreen(in[x]));
                row[3 * x + 2] = std::byte(qRed(in[x]));
            }
        }
        const std::int32_t ySrc = Clamp32(std::int64_t(height) - r.srcY - (r.srcHeight >= 0 ? r.srcHeight : 0));
        Body body;
        body.Put(RECT{r.x, r.y, Clamp32(std::int64_t(r.x) + r.width - 1), Clamp32(std::int64_t(r.y) + r.height - 1)});
        body.Put(r.x).Put(r.y).Put(r.srcX).Put(ySrc).Put(r.srcWidth).Put(r.srcHeight);
        body.Put(DWORD(80)).Put(DWORD(sizeof header)).Put(DWORD(80 + sizeof header)).Put(DWORD(bits.size()));
        body.Put(DWORD(DIB_RGB_COLORS)).Put(SRCCOPY).Put(r.width).Put(r.height);
        body.Put(header).PutBytes(bits);
        Emit(emr::STRETCHDIBITS, body);
    }

    void WriteRecords(const RecordBuffer& buffer, Level& level)
    {
        HDC__& shadow = *level.shadow;
        ForEachRecord(buffer, [&](const RecordView& v) {
            switch (v.type) {
            case rec::SetMapMode::kType: {
                const auto r = v.As<rec::SetMapMode>();
                ::SetMapMode(&shadow, r.mode);
                MappingChanged(level, emr::SETMAPMODE, Body(DWORD(r.mode)));
                break;
            }
            case rec::SetWindowExt::kType: {
                const auto r = v.As<rec::SetWindowExt>();
                ::SetWindowExtEx(&shadow, r.x, r.y, nullptr);
                MappingChanged(level, emr::SETWINDOWEXTEX, Body(r.x, r.y));
                break;
            }
            case rec::SetViewportExt::kType: {
                const auto r = v.As<rec::SetViewportExt>();
                ::SetViewportExtEx(&shadow, r.x, r.y, nullptr);
                MappingChanged(level, emr::SETVIEWPORTEXTEX, Body(r.x, r.y));
                break;
            }
            case rec::SetWindowOrg::kType: {
                const auto r = v.As<rec::SetWindowOrg>();
                ::SetWindowOrgEx(&shadow, r.x, r.y, nullptr);
                MappingChanged(level, emr::SETWINDOWORGEX, Body(r.x, r.y));
                break;
            }
            case rec::SetViewportOrg::kType: {
                const auto r = v.As<rec::SetViewportOrg>();
                ::SetViewportOrgEx(&shadow, r.x, r.y, nullptr);
                MappingChanged(level, emr::SETVIEWPORTORGEX, Body(r.x, r.y));
                break;
            }
            case rec::IntersectClipRect::kType:
                Emit(emr::INTERSECTCLIPRECT, Body(v.As<rec::IntersectClipRect>().rect));
                break;
            case rec::SelectPen::kType:
                Emit(emr::SELECTOBJECT, Body(PenHandle(v.As<rec::SelectPen>().pen)));
                break;
            case rec::SelectBrush::kType:
                Emit(emr::SELECTOBJECT, Body(BrushHandle(v.As<rec::SelectBrush>().brush)));
                break;
            case rec::SetTextColor::kType: Emit(emr::SETTEXTCOLOR, Body(v.As<rec::SetTextColor>().color)); break;
            case rec::SetBkColor::kType: Emit(emr::SETBKCOLOR, Body(v.As<rec::SetBkColor>().color)); break;
            case rec::SetBkMode::kType: Emit(emr::SETBKMODE, Body(DWORD(v.As<rec::SetBkMode>().mode))); break;
            case rec::SetTextAlign::kType: Emit(emr::SETTEXTALIGN, Body(DWORD(v.As<rec::SetTextAlign>().align))); break;
            case rec::MoveTo::kType: {
                const auto r = v.As<rec::MoveTo>();
                Emit(emr::MOVETOEX, Body(r.x, r.y));
                break;
            }
            case rec::LineTo::kType: {
                const auto r = v.As<rec::LineTo>();
                Emit(emr::LINETO, Body(r.x, r.y));
                break;
            }
            case rec::Polyline::kType: {
                const auto r = v.As<rec::Polyline>();
                const auto trailing = v.Trailing<rec::Polyline>();
                const std::size_t count = std::min<std::size_t>(r.count, trailing.size() / sizeof(POINT));
                RECT bounds{0, 0, -1, -1};
                for (std::size_t i = 0; i < count; ++i) {
                    POINT p;
                    std::memcpy(&p, trailing.data() + i * sizeof p, sizeof p);
                    if (i == 0)
                        bounds = RECT{p.X, p.Y, p.X, p.Y};
                    bounds = RECT{std::min(bounds.Left, p.X), std::min(bounds.Top, p.Y), std::max(bounds.Right, p.X),
                                  std::max(bounds.Bottom, p.Y)};
                }
                Body body;
                body.Put(bounds).Put(DWORD(count)).PutBytes(trailing.first(count * sizeof(POINT)));
                Emit(emr::POLYLINE, body);
                break;
            }
            case rec::Rectangle::kType: Emit(emr::RECTANGLE, Body(v.As<rec::Rectangle>().rect)); break;
            case rec::Ellipse::kType: Emit(emr::ELLIPSE, Body(v.As<rec::Ellipse>().rect)); break;
            case rec::FillRect::kType: {
                const auto r = v.As<rec::FillRect>();
                const DWORD brush = BrushHandle(r.brush);
                Body body;
                body.Put(r.rect).Put(DWORD(48)).Put(brush);
                Emit(emr::FILLRGN, PutRegion(body, r.rect));
                break;
            }
            case rec::FrameRect::kType: {
                const auto r = v.As<rec::FrameRect>();
                const DWORD brush = BrushHandle(r.brush);
                Body body;
                body.Put(r.rect).Put(DWORD(48)).Put(brush).Put(SIZE{1, 1});
                Emit(emr::FRAMERGN, PutRegion(body, r.rect));
                break;
            }
            case rec::SaveDC::kType:
                if (::SaveDC(&shadow))
                    Emit(emr::SAVEDC, Body());
                break;
            case rec::RestoreDC::kType: {
                const auto r = v.As<rec::RestoreDC>();
                const int depth = int(shadow.saved.size());
                const int target = r.saved < 0 ? depth + r.saved + 1 : r.saved;
                if (::RestoreDC(&shadow, r.saved))
                    Emit(emr::RESTOREDC, Body(std::int32_t(target - depth - 1)));
                break;
            }
            case rec::DrawImage::kType: {
                const auto r = v.As<rec::DrawImage>();
                if (r.image < buffer.resources.size())
                    WriteImage(r, *static_cast<const QImage*>(buffer.resources[r.image].get()));
                break;
            }
            case rec::PlayImage::kType: {
                const auto r = v.As<rec::PlayImage>();
                if (r.image < buffer.resources.size())
                    WriteNested(*static_cast<const PageContent*>(buffer.resources[r.image].get()), r.rect, level);
                break;
            }
            case rec::SetPixel::kType: {
                const auto r = v.As<rec::SetPixel>();
                Emit(emr::SETPIXELV, Body(r.x, r.y, r.color));
                break;
            }
            default:
                if (const RecordKind* kind = FindRecordKind(v.type); kind && kind->writeEmf && v.size >= kind->minSize)
                    kind->writeEmf(*this, buffer, v);
                break;
            }
        });
    }

    void WriteHeader()
    {
        const int width = content_.Width();
        const int height = content_.Height();
        const int frameLeft = I32(content_.originX * 2540.0 / content_.dpiX);
        const int frameTop = I32(content_.originY * 2540.0 / content_.dpiY);
        Body h;
        h.Put(emr::HEADER).Put(DWORD(kHeaderSize));
        h.Put(RECT{content_.originX, content_.originY, Clamp32(std::int64_t(content_.originX) + width - 1),
                   Clamp32(std::int64_t(content_.originY) + height - 1)});
        h.Put(RECT{frameLeft, frameTop, Clamp32(std::int64_t(frameLeft) + content_.mmWidth - 1),
                   Clamp32(std::int64_t(frameTop) + content_.mmHeight - 1)});
        h.Put(kSignature).Put(DWORD(0x10000)).Put(DWORD(out_.size())).Put(DWORD(records_ + 1));
        h.Put(WORD(std::min<DWORD>(objects_, 0xFFFF))).Put(WORD(0));
        h.Put(DWORD(0)).Put(DWORD(0)).Put(DWORD(0));                       // description, palette
        h.Put(SIZE{content_.dpiX * 10, content_.dpiY * 10}).Put(SIZE{254, 254}); // reference device
        h.Put(DWORD(0)).Put(DWORD(0)).Put(DWORD(0));                       // pixel format, OpenGL
        h.Put(SIZE{254000, 254000});
        std::memcpy(out_.data(), h.Bytes().data(), kHeaderSize);
    }

    const PageContent& content_;
    QByteArray out_;
    DWORD records_ = 0;
    DWORD objects_ = 1;
    std::map<std::tuple<int, int, COLORREF>, DWORD> pens_;
    std::map<std::tuple<UINT, COLORREF, int>, DWORD> brushes_;
    std::map<std::pair<DWORD, std::vector<std::byte>>, DWORD> shared_;
};

// ---- Reading ---------------------------------------------------------------------------------

std::map<DWORD, EmfReadFn>& Readers()
{
    static std::map<DWORD, EmfReadFn> readers;
    return readers;
}

[[noreturn]] void Damaged(const char16_t* what)
{
    throw EInvalidGraphic(String(u"Invalid enhanced metafile: ") + what);
}

class Reader final : public EmfReader {
public:
    Recorder& Output() override { return recorder_; }
    void SetObject(DWORD handle, std::shared_ptr<const void> object,
                   void (*select)(EmfReader& reader, const void* object)) override
    {
        Object& o = objects_[handle];
        o = Object{};
        o.kind = Object::Foreign;
        o.foreign = std::move(object);
        o.select = select;
    }

    PageContent Read(const QByteArray& data)
    {
        const auto* bytes = reinterpret_cast<const std::byte*>(data.constData());
        const std::size_t size = std::size_t(data.size());
        if (size < 88 || U32(bytes, 0) != emr::HEADER || U32(bytes, 40) != kSignature)
            Damaged(u"no header");
        const std::size_t headerSize = U32(bytes, 4);
        if (headerSize < 88 || headerSize > size || headerSize % 4)
            Damaged(u"bad header size");
        PageContent content;
        ReadHeader(bytes, headerSize, content);

        std::size_t at = headerSize;
        bool ended = false;
        while (at < size && !ended) {
            if (size - at < 8)
                Damaged(u"truncated record");
            const DWORD type = U32(bytes, at);
            const std::size_t length = U32(bytes, at + 4);
            if (length < 8 || length % 4 || length > size - at)
                Damaged(u"a record runs past the end");
            const std::span<const std::byte> body(bytes + at + 8, length - 8);
            ended = type == emr::EOF_;
            if (!ended)
                ReadRecord(type, body);
            at += length;
        }
        if (!ended)
            Damaged(u"no end-of-file record");
        content.records = recorder_.Finish();
        return content;
    }

private:
    struct Object {
        enum Kind { Pen, Brush, Foreign } kind = Pen;
        PenData pen;
        BrushData brush;
        std::shared_ptr<const void> foreign;
        void (*select)(EmfReader&, const void*) = nullptr;
    };

    static DWORD U32(const std::byte* p, std::size_t at)
    {
        DWORD v;
        std::memcpy(&v, p + at, 4);
        return v;
    }
    static std::int32_t I32At(std::span<const std::byte> body, std::size_t at)
    {
        std::int32_t v;
        std::memcpy(&v, body.data() + at, 4);
        return v;
    }
    static void Need(std::span<const std::byte> body, std::size_t bytes)
    {
        if (body.size() < bytes)
            Damaged(u"a record is shorter than its type needs");
    }
    static RECT RectAt(std::span<const std::byte> body, std::size_t at)
    {
        return RECT{I32At(body, at), I32At(body, at + 4), I32At(body, at + 8), I32At(body, at + 12)};
    }

    static void ReadHeader(const std::byte* bytes, std::size_t headerSize, PageContent& content)
    {
        std::int32_t frame[4];
        std::memcpy(frame, bytes + 24, 16);
        std::int32_t device[2], millimetres[2], micrometres[2] = {0, 0};
        std::memcpy(device, bytes + 72, 8);
        std::memcpy(millimetres, bytes + 80, 8);
        if (headerSize >= 108)
            std::memcpy(micrometres, bytes + 100, 8);
        auto dpi = [&](int axis) {
            double value = 0;
            if (micrometres[axis] > 0)
                value = device[axis] * 25400.0 / micrometres[axis];
            else if (millimetres[axis] > 0)
                value = device[axis] * 25.4 / millimetres[axis];
            return value >= 1 && value <= 100000 ? Integer(std::lround(value)) : Integer(96);
        };
        content.dpiX = dpi(0);
        content.dpiY = dpi(1);
        const std::int64_t width = std::int64_t(frame[2]) - frame[0] + 1;
        const std::int64_t height = std::int64_t(frame[3]) - frame[1] + 1;
        content.mmWidth = Integer(std::clamp<std::int64_t>(width, 0, 100000000));
        content.mmHeight = Integer(std::clamp<std::int64_t>(height, 0, 100000000));
        content.originX = Integer(std::lround(std::clamp(frame[0] * double(content.dpiX) / 2540.0, -1e8, 1e8)));
        content.originY = Integer(std::lround(std::clamp(frame[1] * double(content.dpiY) / 2540.0, -1e8, 1e8)));
    }

    void Select(DWORD handle)
    {
        if (handle & emr::STOCK_OBJECT) {
            if (const auto brush = BrushOf(handle)) {
                SelectBrush(*brush);
                return;
            }
            switch (handle & ~emr::STOCK_OBJECT) {
            case WHITE_PEN: recorder_.Add(rec::SelectPen{{PS_SOLID, 0, 0xFFFFFF}}); break;
            case BLACK_PEN: recorder_.Add(rec::SelectPen{{PS_SOLID, 0, 0}}); break;
            case NULL_PEN: recorder_.Add(rec::SelectPen{{PS_NULL, 0, 0}}); break;
            default:
                if (const auto font = text::StockFontDescription(int(handle & ~emr::STOCK_OBJECT)))
                    recorder_.Add(rec::SelectFont{*font});
                break;
            }
            return;
        }
        auto it = objects_.find(handle);
        if (it == objects_.end())
            return;
        const Object& o = it->second;
        switch (o.kind) {
        case Object::Pen: recorder_.Add(rec::SelectPen{o.pen}); break;
        case Object::Brush: SelectBrush(o.brush); break;
        case Object::Foreign:
            if (o.select)
                o.select(*this, o.foreign.get());
            break;
        }
    }

    // The brush a handle names (stock or created), or null.
    std::optional<BrushData> BrushOf(DWORD handle) const
    {
        if (handle & emr::STOCK_OBJECT) {
            switch (handle & ~emr::STOCK_OBJECT) {
            case WHITE_BRUSH: return BrushData{BS_SOLID, 0xFFFFFF, 0};
            case LTGRAY_BRUSH: return BrushData{BS_SOLID, 0xC0C0C0, 0};
            case GRAY_BRUSH: return BrushData{BS_SOLID, 0x808080, 0};
            case DKGRAY_BRUSH: return BrushData{BS_SOLID, 0x404040, 0};
            case BLACK_BRUSH: return BrushData{BS_SOLID, 0, 0};
            case NULL_BRUSH: return BrushData{BS_NULL, 0, 0};
            default: return std::nullopt;
            }
        }
        auto it = objects_.find(handle);
        if (it == objects_.end() || it->second.kind != Object::Brush)
            return std::nullopt;
        return it->second.brush;
    }

    // FILLRGN and FRAMERGN: the rectangles of the region, filled or framed with the brush.
    void RegionRecord(std::span<const std::byte> body, std::size_t regionAt, bool frame)
    {
        Need(body, regionAt + 32);
        const std::size_t cbRgnData = U32(body.data(), 16);
        const std::size_t count = U32(body.data(), regionAt + 8);
        if (cbRgnData > body.size() - regionAt || count > (cbRgnData - std::min<std::size_t>(cbRgnData, 32)) / 16)
            Damaged(u"a region beyond its record");
        const auto brush = BrushOf(U32(body.data(), 20));
        if (!brush)
            return;
        for (std::size_t i = 0; i < count; ++i) {
            const RECT r = RectAt(body, regionAt + 32 + 16 * i);
            if (frame)
                recorder_.Add(rec::FrameRect{r, *brush});
            else
                recorder_.Add(rec::FillRect{r, *brush});
        }
    }

    void SelectBrush(const BrushData& brush)
    {
        brush_ = brush;
        recorder_.Add(rec::SelectBrush{brush});
    }

    void SetPen(DWORD handle, UINT style, std::int32_t width, COLORREF color)
    {
        Object o;
        o.kind = Object::Pen;
        const int s = int(style & PS_STYLE_MASK);
        o.pen = PenData{s <= PS_INSIDEFRAME ? s : PS_SOLID, std::max(width, 0), color & 0xFFFFFF};
        objects_[handle] = o;
    }

    // A bitmap inside a record: header and bits at offsets from the record's start.
    std::shared_ptr<const QImage> Bitmap(std::span<const std::byte> body, std::size_t offFields)
    {
        const std::size_t offBmi = U32(body.data(), offFields), cbBmi = U32(body.data(), offFields + 4);
        const std::size_t offBits = U32(body.data(), offFields + 8), cbBits = U32(body.data(), offFields + 12);
        // Offsets count from the record's start, 8 bytes before the body.
        const std::size_t recordSize = body.size() + 8;
        if (cbBmi < sizeof(BITMAPINFOHEADER) || offBmi < 8 || offBmi > recordSize || cbBmi > recordSize - offBmi ||
            offBits < 8 || offBits > recordSize || cbBits > recordSize - offBits)
            Damaged(u"a bitmap lies outside its record");
        // The header is copied out so that it is aligned.
        std::vector<std::byte> info(body.begin() + std::ptrdiff_t(offBmi - 8),
                                    body.begin() + std::ptrdiff_t(offBmi - 8 + cbBmi));
        auto image = DecodeDib(reinterpret_cast<const BITMAPINFO*>(info.data()), body.data() + (offBits - 8), cbBits,
                               cbBmi);
        if (!image)
            Damaged(u"a bitmap cannot be read");
        return std::make_shared<const QImage>(std::move(*image));
    }

    void DrawBitmap(std::span<const std::byte> body, std::size_t offFields, int x, int y, int w, int h, int sx,
                    int sy, int sw, int sh)
    {
        auto image = Bitmap(body, offFields);
        // Source rows count from the bottom of a bottom-up bitmap; the image is top-down.
        const int top = Clamp32(std::int64_t(image->height()) - sy - (sh >= 0 ? sh : 0));
        const std::uint32_t index = recorder_.AddResource(image);
        recorder_.Add(rec::DrawImage{x, y, w, h, sx, top, sw, sh, index});
    }

    void ReadRecord(DWORD type, std::span<const std::byte> body)
    {
        switch (type) {
        case emr::HEADER: Damaged(u"a second header");
        case emr::SETMAPMODE: Need(body, 4); recorder_.Add(rec::SetMapMode{I32At(body, 0)}); break;
        case emr::SETWINDOWEXTEX: Need(body, 8); recorder_.Add(rec::SetWindowExt{I32At(body, 0), I32At(body, 4)}); break;
        case emr::SETVIEWPORTEXTEX:
            Need(body, 8);
            recorder_.Add(rec::SetViewportExt{I32At(body, 0), I32At(body, 4)});
            break;
        case emr::SETWINDOWORGEX: Need(body, 8); recorder_.Add(rec::SetWindowOrg{I32At(body, 0), I32At(body, 4)}); break;
        case emr::SETVIEWPORTORGEX:
            Need(body, 8);
            recorder_.Add(rec::SetViewportOrg{I32At(body, 0), I32At(body, 4)});
            break;
        case emr::INTERSECTCLIPRECT: Need(body, 16); recorder_.Add(rec::IntersectClipRect{RectAt(body, 0)}); break;
        case emr::SETTEXTCOLOR: Need(body, 4); recorder_.Add(rec::SetTextColor{DWORD(I32At(body, 0)) & 0xFFFFFF}); break;
        case emr::SETBKCOLOR: Need(body, 4); recorder_.Add(rec::SetBkColor{DWORD(I32At(body, 0)) & 0xFFFFFF}); break;
        case emr::SETBKMODE: Need(body, 4); recorder_.Add(rec::SetBkMode{I32At(body, 0)}); break;
        case emr::SETTEXTALIGN: Need(body, 4); recorder_.Add(rec::SetTextAlign{UINT(I32At(body, 0))}); break;
        case emr::MOVETOEX: Need(body, 8); recorder_.Add(rec::MoveTo{I32At(body, 0), I32At(body, 4)}); break;
        case emr::LINETO: Need(body, 8); recorder_.Add(rec::LineTo{I32At(body, 0), I32At(body, 4)}); break;
        case emr::SETPIXELV:
            Need(body, 12);
            recorder_.Add(rec::SetPixel{I32At(body, 0), I32At(body, 4), DWORD(I32At(body, 8)) & 0xFFFFFF});
            break;
        case emr::RECTANGLE: Need(body, 16); recorder_.Add(rec::Rectangle{RectAt(body, 0)}); break;
        case emr::ELLIPSE: Need(body, 16); recorder_.Add(rec::Ellipse{RectAt(body, 0)}); break;
        case emr::POLYLINE:
        case emr::POLYLINE16: {
            Need(body, 20);
            const std::size_t count = U32(body.data(), 16);
            const std::size_t pointSize = type == emr::POLYLINE ? 8 : 4;
            if (count > (body.size() - 20) / pointSize)
                Damaged(u"a point count beyond its record");
            std::vector<POINT> points(count);
            for (std::size_t i = 0; i < count; ++i) {
                if (pointSize == 8) {
                    points[i] = POINT{I32At(body, 20 + 8 * i), I32At(body, 24 + 8 * i)};
                } else {
                    std::int16_t xy[2];
                    std::memcpy(xy, body.data() + 20 + 4 * i, 4);
                    points[i] = POINT{xy[0], xy[1]};
                }
            }
            recorder_.Add(rec::Polyline{std::uint32_t(count)}, std::as_bytes(std::span(points)));
            break;
        }
        case emr::SAVEDC:
            brushes_.push_back(brush_);
            recorder_.Add(rec::SaveDC{0});
            break;
        case emr::RESTOREDC: {
            Need(body, 4);
            const std::int32_t relative = I32At(body, 0);
            const std::int64_t depth = std::int64_t(brushes_.size());
            const std::int64_t target = relative < 0 ? depth + relative + 1 : relative;
            if (target >= 1 && target <= depth) {
                brush_ = brushes_[std::size_t(target - 1)];
                brushes_.resize(std::size_t(target - 1));
            }
            recorder_.Add(rec::RestoreDC{relative});
            break;
        }
        case emr::CREATEPEN:
            Need(body, 20);
            SetPen(U32(body.data(), 0), U32(body.data(), 4), I32At(body, 8), U32(body.data(), 16));
            break;
        case emr::EXTCREATEPEN: {
            Need(body, 44);
            const DWORD style = U32(body.data(), 20);
            const bool geometric = (style & 0x00010000) != 0;
            SetPen(U32(body.data(), 0), style, geometric ? I32At(body, 24) : 0, U32(body.data(), 32));
            break;
        }
        case emr::CREATEBRUSHINDIRECT: {
            Need(body, 16);
            Object o;
            o.kind = Object::Brush;
            const UINT style = U32(body.data(), 4);
            const int hatch = int(U32(body.data(), 12));
            o.brush = BrushData{style == BS_HATCHED || style == BS_NULL ? style : BS_SOLID,
                                U32(body.data(), 8) & 0xFFFFFF, style == BS_HATCHED ? std::clamp(hatch, 0, 5) : 0};
            objects_[U32(body.data(), 0)] = o;
            break;
        }
        case emr::SELECTOBJECT: Need(body, 4); Select(U32(body.data(), 0)); break;
        case emr::FILLRGN: RegionRecord(body, 24, false); break;
        case emr::FRAMERGN: RegionRecord(body, 32, true); break;
        case emr::DELETEOBJECT: Need(body, 4); objects_.erase(U32(body.data(), 0)); break;
        case emr::BITBLT:
        case emr::STRETCHBLT: {
            Need(body, type == emr::BITBLT ? 92 : 100);
            const int x = I32At(body, 16), y = I32At(body, 20), w = I32At(body, 24), h = I32At(body, 28);
            const DWORD rop = U32(body.data(), 32);
            const DWORD cbBmi = U32(body.data(), 80);
            if (cbBmi == 0) {
                if (rop == emr::PATCOPY)
                    recorder_.Add(rec::FillRect{RECT{x, y, Clamp32(std::int64_t(x) + w), Clamp32(std::int64_t(y) + h)}, brush_});
                break;
            }
            if (rop != SRCCOPY)
                break;
            const int sw = type == emr::BITBLT ? w : I32At(body, 92);
            const int sh = type == emr::BITBLT ? h : I32At(body, 96);
            DrawBitmap(body, 76, x, y, w, h, I32At(body, 36), I32At(body, 40), sw, sh);
            break;
        }
        case emr::STRETCHDIBITS: {
            Need(body, 72);
            if (U32(body.data(), 56) != DIB_RGB_COLORS || U32(body.data(), 60) != SRCCOPY)
                break;
            DrawBitmap(body, 40, I32At(body, 16), I32At(body, 20), I32At(body, 64), I32At(body, 68), I32At(body, 24),
                       I32At(body, 28), I32At(body, 32), I32At(body, 36));
            break;
        }
        default:
            if (auto it = Readers().find(type); it != Readers().end())
                it->second(*this, body);
            break; // records this player does not draw are skipped
        }
    }

    Recorder recorder_;
    std::map<DWORD, Object> objects_;
    BrushData brush_{BS_SOLID, 0xFFFFFF, 0};
    std::vector<BrushData> brushes_;
};

} // namespace

void RegisterEmfReader(DWORD type, EmfReadFn read)
{
    Readers()[type] = read;
}

QByteArray WriteEnhancedMetafile(const PageContent& content)
{
    return Writer(content).Finish();
}

PageContent ReadEnhancedMetafile(const QByteArray& data)
{
    return Reader().Read(data);
}

} // namespace platform
