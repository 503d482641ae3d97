// SPDX-License-Identifier: MIT
// The record structs of this layer's calls (types 1..0xFF); their kinds are registered in
// GdiRecords.cpp and GdiImageRecords.cpp. See Records_p.h for how records are stored,
// replayed, described, written and read.
#pragma once

#include "platform/gdi/GdiObjects_p.h"
#include "platform/gdi/Records_p.h"

namespace platform::rec {

struct SetMapMode {
    static constexpr RecordType kType = 1;
    Integer mode;
};
struct SetWindowExt {
    static constexpr RecordType kType = 2;
    Integer x, y;
};
struct SetViewportExt {
    static constexpr RecordType kType = 3;
    Integer x, y;
};
struct SetWindowOrg {
    static constexpr RecordType kType = 4;
    Integer x, y;
};
struct SetViewportOrg {
    static constexpr RecordType kType = 5;
    Integer x, y;
};
struct IntersectClipRect {
    static constexpr RecordType kType = 6;
    RECT rect;
};
struct SelectPen {
    static constexpr RecordType kType = 7;
    PenData pen;
};
struct SelectBrush {
    static constexpr RecordType kType = 8;
    BrushData brush;
};
struct SetTextColor {
    static constexpr RecordType kType = 9;
    COLORREF color;
};
struct SetBkColor {
    static constexpr RecordType kType = 10;
    COLORREF color;
};
struct SetBkMode {
    static constexpr RecordType kType = 11;
    Integer mode;
};
struct SetTextAlign {
    static constexpr RecordType kType = 12;
    UINT align;
};
struct MoveTo {
    static constexpr RecordType kType = 13;
    Integer x, y;
};
struct LineTo {
    static constexpr RecordType kType = 14;
    Integer x, y;
};
// Followed by `count` POINTs.
struct Polyline {
    static constexpr RecordType kType = 15;
    std::uint32_t count;
};
struct Rectangle {
    static constexpr RecordType kType = 16;
    RECT rect;
};
struct Ellipse {
    static constexpr RecordType kType = 17;
    RECT rect;
};
struct FillRect {
    static constexpr RecordType kType = 18;
    RECT rect;
    BrushData brush;
};
struct FrameRect {
    static constexpr RecordType kType = 19;
    RECT rect;
    BrushData brush;
};
struct SaveDC {
    static constexpr RecordType kType = 20;
    Integer unused;
};
struct RestoreDC {
    static constexpr RecordType kType = 21;
    Integer saved;
};
// A bitmap (resource: QImage, top-down) drawn into the logical rectangle (x, y, width, height)
// from its source rectangle; negative sizes mirror.
struct DrawImage {
    static constexpr RecordType kType = 22;
    Integer x, y, width, height;
    Integer srcX, srcY, srcWidth, srcHeight;
    std::uint32_t image;
};
// A page image (resource: PageContent) played into a logical rectangle.
struct PlayImage {
    static constexpr RecordType kType = 23;
    RECT rect;
    std::uint32_t image;
};
struct SetPixel {
    static constexpr RecordType kType = 24;
    Integer x, y;
    COLORREF color;
};

} // namespace platform::rec
