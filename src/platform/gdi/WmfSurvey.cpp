// SPDX-License-Identifier: MIT
#include "platform/gdi/WmfSurvey_p.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// Gathers two independent results from a metafile's records: a bounding rectangle of the drawing
// and an enhanced metafile reassembled from comment pieces. Visit dispatches on the record's
// function and either widens bounds_ through Extend or passes escape data to Comment, which
// appends to emf_. State builds up across calls, so records must be visited in file order: a
// font's height affects later text, and pieces are joined as they come. Read the results after the
// last record.
constexpr WORD kEscape = 0x0626;
constexpr WORD kMfComment = 0x000F;
constexpr DWORD kEmfComment = 0x43464D57; // "WMFC"
// The fixed fields of an embedded-EMF comment: identifier, comment type, version, checksum,
// flags, record count, this record's size, the bytes remaining, the whole size.
constexpr std::size_t kEmfCommentFields = 34;

DWORD Dword(std::span<const std::byte> b, std::size_t at)
{
    DWORD v;
    // Copied bytewise because the fields need not be aligned: the piece size, for one, sits at
    // byte 22.
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

} // namespace

void WmfSurvey::Extend(int x, int y)
{
    // The first point replaces the zero rectangle, which would otherwise pull the origin into the
    // bounds.
    if (!drew_) {
        bounds_ = RECT{x, y, x, y};
        drew_ = true;
        return;
    }
    bounds_ = RECT{std::min(bounds_.Left, x), std::min(bounds_.Top, y), std::max(bounds_.Right, x),
                   std::max(bounds_.Bottom, y)};
}

// META_ESCAPE MFCOMMENT with the identifier "WMFC": one piece of an enhanced metafile, the
// pieces in order.
void WmfSurvey::Comment(std::span<const std::byte> data)
{
    if (data.size() < kEmfCommentFields || Dword(data, 0) != kEmfComment || emfBroken_)
        return;
    const std::size_t size = Dword(data, 22);
    const std::size_t whole = Dword(data, 30);
    // The subtraction cannot wrap, since at least 34 bytes are present: 100 bytes of data allow a
    // piece of up to 66. Each piece must state the same whole size, and a mismatch discards the
    // embedded file for good.
    if (size > data.size() - kEmfCommentFields || (emfSize_ != 0 && whole != emfSize_) ||
        whole > (1u << 30)) {
        emfBroken_ = true;
        return;
    }
    emfSize_ = whole;
    emf_.append(reinterpret_cast<const char*>(data.data() + kEmfCommentFields), qsizetype(size));
    if (std::size_t(emf_.size()) > emfSize_)
        emfBroken_ = true;
}

void WmfSurvey::Visit(WORD function, const WmfParams& p)
{
    const std::size_t words = p.Words();
    // Points of (x, y) from word `from`; boxes of (bottom, right, top, left).
    const auto points = [&](std::size_t from, std::size_t count) {
        // The count comes from the record, so a short one ends the loop early: 3 points claimed in
        // 5 words from word 1 give two.
        for (std::size_t i = 0; i < count && from + 2 * i + 1 < words; ++i)
            Extend(p.S(from + 2 * i), p.S(from + 2 * i + 1));
    };
    const auto box = [&](std::size_t from) {
        if (from + 3 < words) {
            Extend(p.S(from + 3), p.S(from + 2));
            Extend(p.S(from + 1), p.S(from));
        }
    };
    const auto text = [&](int x, int y, std::size_t length) {
        const int h = textHeight_ ? textHeight_ : 12;
        Extend(x, y - h);
        // Counts each character as wide as the font is high, in 64 bits so that a long text cannot
        // overflow: 3 characters at x = 100 with height 12 reach 136.
        Extend(int(std::min<std::int64_t>(x + std::int64_t(length) * h, INT32_MAX)), y + h);
    };
    switch (function) {
    case kEscape:
        if (words >= 2 && p.W(0) == kMfComment)
            Comment(p.From(2).first(std::min<std::size_t>(p.W(1), p.From(2).size())));
        break;
    case wmf::CREATEFONTINDIRECT:
        if (words >= 1 && p.S(0) != 0)
            textHeight_ = std::max(textHeight_, std::abs(int(p.S(0))));
        break;
    case wmf::MOVETO:
    case wmf::LINETO:
        if (words >= 2)
            Extend(p.S(1), p.S(0));
        break;
    case wmf::RECTANGLE:
    case wmf::ELLIPSE:
        box(0);
        break;
    case wmf::ROUNDRECT:
        // Skips the two words of the corner ellipse that precede the box.
        box(2);
        break;
    case wmf::ARC:
    case wmf::PIE:
    case wmf::CHORD:
        box(4);
        break;
    case wmf::POLYLINE:
    case wmf::POLYGON:
        if (words >= 1)
            points(1, std::size_t(std::max<int>(p.S(0), 0)));
        break;
    case wmf::POLYPOLYGON:
        // The count of polygons must leave room for its list of point counts. Two polygons of 3
        // and 4 points have their 7 points starting at word 3.
        if (words >= 1 && words > std::size_t(p.W(0))) {
            std::size_t total = 0;
            for (std::size_t i = 0; i < p.W(0); ++i)
                total += p.W(1 + i);
            points(1 + p.W(0), total);
        }
        break;
    case wmf::TEXTOUT:
        if (words >= 1) {
            const std::size_t length = std::size_t(std::max<int>(p.S(0), 0));
            // The characters are padded to a whole word: 5 of them take 3 words, so y is word 4
            // and x word 5.
            const std::size_t at = 1 + (length + 1) / 2;
            if (at + 1 < words)
                text(p.S(at + 1), p.S(at), length);
        }
        break;
    case wmf::EXTTEXTOUT:
        if (words >= 3)
            text(p.S(1), p.S(0), std::size_t(std::max<int>(p.S(2), 0)));
        break;
    default:
        break;
    }
}

std::optional<QByteArray> WmfSurvey::EmbeddedEmf() const
{
    if (emfBroken_ || emfSize_ == 0 || std::size_t(emf_.size()) != emfSize_)
        return std::nullopt;
    return emf_;
}

std::optional<RECT> WmfSurvey::Bounds() const
{
    // A drawing without width or height, such as one horizontal line, gives no bounds.
    if (!drew_ || bounds_.Right == bounds_.Left || bounds_.Bottom == bounds_.Top)
        return std::nullopt;
    return bounds_;
}

} // namespace platform
