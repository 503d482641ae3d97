// SPDX-License-Identifier: MIT
// Playback, description and enhanced-metafile form of the text layer's records.
#include "platform/text/TextRecords_p.h"

#include "platform/gdi/MetafileFormat_p.h"
#include "platform/gdi/RecordKind_p.h"
#include "platform/text/FontObject_p.h"
#include "platform/text/GdiText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace platform::rec {

namespace {

String Units(std::span<const std::byte> bytes, std::size_t count)
{
    count = std::min(count, bytes.size() / sizeof(char16_t));
    String s(count, u'\0');
    if (count > 0)
        std::memcpy(s.data(), bytes.data(), count * sizeof(char16_t));
    return s;
}

std::vector<int> Advances(std::span<const std::byte> bytes, std::size_t count)
{
    count = std::min(count, bytes.size() / sizeof(int));
    std::vector<int> dx(count);
    if (count > 0)
        std::memcpy(dx.data(), bytes.data(), count * sizeof(int));
    return dx;
}

// The text and advances of an ExtTextOut record, bounded by the bytes that are there.
void Parts(const RecordView& v, const ExtTextOut& r, String& text, std::vector<int>& dx)
{
    const auto trailing = v.Trailing<ExtTextOut>();
    dx = Advances(trailing, r.dxCount);
    text = Units(trailing.subspan(dx.size() * sizeof(int)), r.count);
    dx.resize(std::min(dx.size(), text.size()));
}

// ---- Little-endian fields of the file format ----------------------------------------------

class Bytes {
public:
    template <class T> Bytes& Put(T value)
    {
        static_assert(std::is_integral_v<T> || std::is_floating_point_v<T>);
        // Inserted rather than resized and copied into: GCC 12 at -O3 misjudges the size of the
        // grown buffer (-Wstringop-overflow). The platform is little-endian.
        const auto bytes = std::bit_cast<std::array<std::byte, sizeof value>>(value);
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes& Put(const RECT& r) { return Put(r.Left).Put(r.Top).Put(r.Right).Put(r.Bottom); }
    Bytes& Put(const LOGFONTW& lf)
    {
        Put(lf.lfHeight).Put(lf.lfWidth).Put(lf.lfEscapement).Put(lf.lfOrientation).Put(lf.lfWeight);
        Put(lf.lfItalic).Put(lf.lfUnderline).Put(lf.lfStrikeOut).Put(lf.lfCharSet);
        Put(lf.lfOutPrecision).Put(lf.lfClipPrecision).Put(lf.lfQuality).Put(lf.lfPitchAndFamily);
        for (WCHAR c : lf.lfFaceName)
            Put(std::uint16_t(c));
        return *this;
    }
    void Pad() { data_.resize((data_.size() + 3) & ~std::size_t(3)); }
    std::size_t Size() const { return data_.size(); }
    std::span<const std::byte> Span() const { return data_; }

private:
    std::vector<std::byte> data_;
};

template <class T> T At(std::span<const std::byte> body, std::size_t offset)
{
    T value;
    std::memcpy(&value, body.data() + offset, sizeof value);
    return value;
}

[[noreturn]] void Damaged(const char16_t* what)
{
    throw EInvalidGraphic(String(u"Invalid enhanced metafile: ") + what);
}

constexpr std::size_t kLogFontSize = 92;
constexpr UINT ETO_GLYPH_INDEX_ = 0x0010;
constexpr UINT ETO_NO_RECT_ = 0x0100;
constexpr UINT ETO_PDY_ = 0x2000;
constexpr DWORD GM_COMPATIBLE_ = 1;

LOGFONTW ReadLogFont(std::span<const std::byte> b)
{
    LOGFONTW lf;
    lf.lfHeight = At<LONG>(b, 0);
    lf.lfWidth = At<LONG>(b, 4);
    lf.lfEscapement = At<LONG>(b, 8);
    lf.lfOrientation = At<LONG>(b, 12);
    lf.lfWeight = At<LONG>(b, 16);
    lf.lfItalic = At<BYTE>(b, 20);
    lf.lfUnderline = At<BYTE>(b, 21);
    lf.lfStrikeOut = At<BYTE>(b, 22);
    lf.lfCharSet = At<BYTE>(b, 23);
    lf.lfOutPrecision = At<BYTE>(b, 24);
    lf.lfClipPrecision = At<BYTE>(b, 25);
    lf.lfQuality = At<BYTE>(b, 26);
    lf.lfPitchAndFamily = At<BYTE>(b, 27);
    for (int i = 0; i < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = WCHAR(At<std::uint16_t>(b, 28 + 2 * std::size_t(i)));
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return lf;
}

// ---- SelectFont ------------------------------------------------------------------------------

void PlaySelectFont(HDC__& dc, const SelectFont& r, const RecordAt&)
{
    text::SetFontValue(dc, r.font);
}

void DescribeSelectFont(const SelectFont& r, const RecordAt&, RecordInfo& info)
{
    const LOGFONTW& lf = r.font;
    info.args = {lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfWeight, lf.lfItalic, lf.lfCharSet};
    info.text = FaceNameOf(lf);
}

void WriteSelectFont(EmfWriter& writer, const SelectFont& r, const RecordAt&)
{
    Bytes description;
    description.Put(r.font);
    const DWORD handle = writer.SharedObject(emr::EXTCREATEFONTINDIRECTW, description.Span());
    Bytes select;
    select.Put(handle);
    writer.Emit(emr::SELECTOBJECT, select.Span());
}

// A font object of the file (a LOGFONTW) selected.
void SelectReadFont(EmfReader& reader, const void* font)
{
    reader.Output().Add(SelectFont{*static_cast<const LOGFONTW*>(font)});
}

// EMR_EXTCREATEFONTINDIRECTW: the object's handle, then a LOGFONTW (possibly extended).
void ReadCreateFont(EmfReader& reader, DWORD, std::span<const std::byte> body)
{
    if (body.size() < 4 + kLogFontSize)
        Damaged(u"a font record is too short");
    const DWORD handle = At<DWORD>(body, 0);
    reader.SetObject(handle, std::make_shared<const LOGFONTW>(ReadLogFont(body.subspan(4))), &SelectReadFont);
}

// ---- ExtTextOut ----------------------------------------------------------------------------

void PlayExtTextOut(HDC__& dc, const ExtTextOut& r, const RecordAt& at)
{
    String text;
    std::vector<int> dx;
    Parts(at.view, r, text, dx);
    // Advances cover every unit or none.
    const bool withDx = r.dxCount > 0 && dx.size() == text.size();
    ::ExtTextOutW(&dc, r.x, r.y, r.options, r.hasRect ? &r.rect : nullptr, text.data(), UINT(text.size()),
                  withDx ? dx.data() : nullptr);
}

void DescribeExtTextOut(const ExtTextOut& r, const RecordAt& at, RecordInfo& info)
{
    String text;
    std::vector<int> dx;
    Parts(at.view, r, text, dx);
    info.args = {r.x, r.y, r.options};
    if (r.hasRect)
        info.args.insert(info.args.end(), {r.rect.Left, r.rect.Top, r.rect.Right, r.rect.Bottom});
    info.args.insert(info.args.end(), dx.begin(), dx.end());
    info.text = text;
}

// EMR_EXTTEXTOUTW: bounds, graphics mode, two scales, then the text object: reference point,
// character count, string offset, options, rectangle, advances offset; offsets count from
// the record's start (8 bytes before its body).
void WriteExtTextOut(EmfWriter& writer, const ExtTextOut& r, const RecordAt& at)
{
    String text;
    std::vector<int> dx;
    Parts(at.view, r, text, dx);
    dx.resize(text.size(), 0);
    constexpr DWORD kFixed = 8 + 28 + 40;
    const DWORD stringBytes = DWORD((text.size() * 2 + 3) & ~std::size_t(3));
    Bytes body;
    body.Put(RECT{0, 0, -1, -1}).Put(GM_COMPATIBLE_).Put(0.0f).Put(0.0f);
    body.Put(r.x).Put(r.y).Put(DWORD(text.size())).Put(kFixed);
    body.Put(DWORD(r.options & (ETO_OPAQUE | ETO_CLIPPED)));
    body.Put(r.hasRect ? r.rect : RECT{});
    body.Put(DWORD(kFixed + stringBytes));
    for (char16_t c : text)
        body.Put(std::uint16_t(c));
    body.Pad();
    for (int d : dx)
        body.Put(std::int32_t(d));
    writer.Emit(emr::EXTTEXTOUTW, body.Span());
}

void ReadExtTextOut(EmfReader& reader, DWORD, std::span<const std::byte> body)
{
    constexpr std::size_t kTextObject = 28; // after bounds, graphics mode and scales
    if (body.size() < kTextObject + 24)
        Damaged(u"a text record is too short");
    const std::int32_t x = At<std::int32_t>(body, kTextObject);
    const std::int32_t y = At<std::int32_t>(body, kTextObject + 4);
    const DWORD count = At<DWORD>(body, kTextObject + 8);
    const DWORD offString = At<DWORD>(body, kTextObject + 12);
    const UINT options = At<DWORD>(body, kTextObject + 16);
    std::size_t next = kTextObject + 20;
    RECT rect{};
    const bool hasRect = !(options & ETO_NO_RECT_);
    if (hasRect) {
        if (body.size() < next + 20)
            Damaged(u"a text record is too short");
        rect = RECT{At<LONG>(body, next), At<LONG>(body, next + 4), At<LONG>(body, next + 8),
                    At<LONG>(body, next + 12)};
        next += 16;
    }
    const DWORD offDx = At<DWORD>(body, next);
    // Offsets count from the record's start, 8 bytes before the body.
    const auto region = [&](DWORD offset, std::size_t bytes) -> std::span<const std::byte> {
        if (offset < 8 || offset - 8 > body.size() || bytes > body.size() - (offset - 8))
            Damaged(u"a text record's string or advances run past its end");
        return body.subspan(offset - 8, bytes);
    };
    if (count > body.size())
        Damaged(u"a text record's character count exceeds its size");
    if (options & ETO_GLYPH_INDEX_)
        return; // glyph indices of some other font: nothing to show them with
    const std::span<const std::byte> chars = region(offString, std::size_t(count) * 2);
    std::vector<int> dx;
    if (offDx != 0) {
        const std::size_t perChar = (options & ETO_PDY_) ? 2 : 1;
        const std::span<const std::byte> advances = region(offDx, std::size_t(count) * 4 * perChar);
        dx.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            dx[i] = At<std::int32_t>(advances, i * 4 * perChar);
    }
    std::vector<std::byte> trailing(dx.size() * sizeof(int) + chars.size());
    if (!dx.empty())
        std::memcpy(trailing.data(), dx.data(), dx.size() * sizeof(int));
    if (!chars.empty())
        std::memcpy(trailing.data() + dx.size() * sizeof(int), chars.data(), chars.size());
    // The rectangle matters only to the options that use it.
    const UINT used = options & (ETO_OPAQUE | ETO_CLIPPED);
    reader.Output().Add(
        ExtTextOut{x, y, used, rect, hasRect && used ? 1u : 0u, count, std::uint32_t(dx.size())}, trailing);
}

const RecordKindRegistration<SelectFont> kSelectFont({"SelectFont",
                                                      &PlaySelectFont,
                                                      &DescribeSelectFont,
                                                      &WriteSelectFont,
                                                      {emr::EXTCREATEFONTINDIRECTW},
                                                      &ReadCreateFont});
const RecordKindRegistration<ExtTextOut> kExtTextOut({"ExtTextOutW",
                                                      &PlayExtTextOut,
                                                      &DescribeExtTextOut,
                                                      &WriteExtTextOut,
                                                      {emr::EXTTEXTOUTW},
                                                      &ReadExtTextOut});

const bool stockFontsRegistered = [] {
    for (const int index : text::kStockFonts)
        RegisterEmfStockObject(index, std::make_shared<const LOGFONTW>(*text::StockFontDescription(index)),
                               &SelectReadFont);
    return true;
}();

} // namespace

} // namespace platform::rec
