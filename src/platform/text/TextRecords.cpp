// Playback and description of the text layer's records.
#include "platform/text/TextRecords_p.h"

#include "platform/text/FontObject_p.h"
#include "platform/text/GdiText.h"

#include <algorithm>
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

void PlaySelectFont(HDC__& dc, const RecordBuffer&, const RecordView& v)
{
    text::SetFontValue(dc, v.As<SelectFont>().font);
}

void DescribeSelectFont(const RecordBuffer&, const RecordView& v, RecordInfo& info)
{
    const LOGFONTW lf = v.As<SelectFont>().font;
    info.args = {lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfWeight, lf.lfItalic, lf.lfCharSet};
    info.text = FaceNameOf(lf);
}

void PlayExtTextOut(HDC__& dc, const RecordBuffer&, const RecordView& v)
{
    const ExtTextOut r = v.As<ExtTextOut>();
    String text;
    std::vector<int> dx;
    Parts(v, r, text, dx);
    // Advances cover every unit or none.
    const bool withDx = r.dxCount > 0 && dx.size() == text.size();
    ::ExtTextOutW(&dc, r.x, r.y, r.options, r.hasRect ? &r.rect : nullptr, text.data(), UINT(text.size()),
                  withDx ? dx.data() : nullptr);
}

void DescribeExtTextOut(const RecordBuffer&, const RecordView& v, RecordInfo& info)
{
    const ExtTextOut r = v.As<ExtTextOut>();
    String text;
    std::vector<int> dx;
    Parts(v, r, text, dx);
    info.args = {r.x, r.y, r.options};
    if (r.hasRect)
        info.args.insert(info.args.end(), {r.rect.Left, r.rect.Top, r.rect.Right, r.rect.Bottom});
    info.args.insert(info.args.end(), dx.begin(), dx.end());
    info.text = text;
}

void PlayDrawText(HDC__& dc, const RecordBuffer&, const RecordView& v)
{
    DrawText r = v.As<DrawText>();
    const String text = Units(v.Trailing<DrawText>(), r.count);
    ::DrawTextW(&dc, text.data(), int(text.size()), &r.rect, r.format & ~DT_CALCRECT);
}

void DescribeDrawText(const RecordBuffer&, const RecordView& v, RecordInfo& info)
{
    const DrawText r = v.As<DrawText>();
    info.args = {r.rect.Left, r.rect.Top, r.rect.Right, r.rect.Bottom, r.format};
    info.text = Units(v.Trailing<DrawText>(), r.count);
}

const bool registered = [] {
    RegisterRecordKind(SelectFont::kType, RecordKind{"SelectFont", &PlaySelectFont, &DescribeSelectFont,
                                                     std::uint32_t(sizeof(SelectFont))});
    RegisterRecordKind(ExtTextOut::kType, RecordKind{"ExtTextOutW", &PlayExtTextOut, &DescribeExtTextOut,
                                                     std::uint32_t(sizeof(ExtTextOut))});
    RegisterRecordKind(DrawText::kType, RecordKind{"DrawTextW", &PlayDrawText, &DescribeDrawText,
                                                   std::uint32_t(sizeof(DrawText))});
    return true;
}();

} // namespace

} // namespace platform::rec
