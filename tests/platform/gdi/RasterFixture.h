// SPDX-License-Identifier: MIT
// A small memory DC on a white bitmap, and a reader that turns its pixels into text so that a
// test can state a shape's pixels as a picture.
#pragma once

#include "platform/gdi/Gdi.h"

#include <string>
#include <vector>

class Raster {
public:
    Raster(int width, int height) : width_(width), height_(height)
    {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, width, height);
        SelectObject(dc_, bitmap_);
        Clear();
    }
    ~Raster()
    {
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    HDC dc() const { return dc_; }

    void Clear(COLORREF color = RGB(255, 255, 255))
    {
        HBRUSH brush = CreateSolidBrush(color);
        const int mode = SetMapMode(dc_, MM_TEXT);
        RECT all{0, 0, width_, height_};
        ::FillRect(dc_, &all, brush);
        SetMapMode(dc_, mode);
        DeleteObject(brush);
    }

    // One character per device pixel: '#' black, '.' white, 'R' red, 'G' green, 'B' blue,
    // 'g' grey (128), '?' anything else.
    std::string Row(int y) const
    {
        std::string out;
        for (int x = 0; x < width_; ++x)
            out += Char(PixelAt(x, y));
        return out;
    }
    std::vector<std::string> Picture() const
    {
        std::vector<std::string> rows;
        for (int y = 0; y < height_; ++y)
            rows.push_back(Row(y));
        return rows;
    }
    // The pixel at device coordinates, whatever the DC's mapping.
    COLORREF PixelAt(int x, int y) const
    {
        SaveDC(dc_);
        SetMapMode(dc_, MM_TEXT);
        SetWindowOrgEx(dc_, 0, 0, nullptr);
        SetViewportOrgEx(dc_, 0, 0, nullptr);
        const COLORREF c = GetPixel(dc_, x, y);
        RestoreDC(dc_, -1);
        return c;
    }
    static char Char(COLORREF c)
    {
        switch (c) {
        case RGB(0, 0, 0):
            return '#';
        case RGB(255, 255, 255):
            return '.';
        case RGB(255, 0, 0):
            return 'R';
        case RGB(0, 255, 0):
            return 'G';
        case RGB(0, 0, 255):
            return 'B';
        case RGB(128, 128, 128):
            return 'g';
        default:
            return '?';
        }
    }

private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
};
