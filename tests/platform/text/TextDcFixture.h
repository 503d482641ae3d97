// SPDX-License-Identifier: MIT
// A DC that paints into an image the test can read, and helpers for fonts and ink.
#pragma once

#include "platform/QtRuntime_p.h"
#include "platform/gdi/DeviceContext_p.h"
#include "platform/text/GdiText.h"

#include <QImage>
#include <QPainter>

#include <climits>
#include <memory>

class ImageDc {
public:
    ImageDc(int width, int height) : image_(width, height, QImage::Format_RGB32)
    {
        platform::EnsureQtApplication();
        image_.fill(Qt::white);
        painter_ = std::make_unique<QPainter>(&image_);
        platform::DeviceCaps caps;
        caps.width = width;
        caps.height = height;
        dc_ = platform::CreatePainterDC(*painter_, caps);
    }
    ~ImageDc()
    {
        DeleteDC(dc_);
        painter_.reset();
    }
    ImageDc(const ImageDc&) = delete;
    ImageDc& operator=(const ImageDc&) = delete;

    HDC dc() const { return dc_; }
    // The pixels so far (the painter stays open).
    const QImage& image()
    {
        platform::RetargetPainterDC(dc_, *painter_); // the DC gives the painter's state back
        painter_->end();
        snapshot_ = image_;
        painter_->begin(&image_);
        platform::RetargetPainterDC(dc_, *painter_);
        return snapshot_;
    }

private:
    QImage image_;
    QImage snapshot_;
    std::unique_ptr<QPainter> painter_;
    HDC dc_ = nullptr;
};

inline HFONT MakeFont(std::u16string_view face, LONG height, LONG escapement = 0, LONG width = 0)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    SetFaceName(lf, face);
    return CreateFontIndirectW(&lf);
}

// Selects a font into a DC for the life of the object and deletes it afterwards.
class SelectedFont {
public:
    SelectedFont(HDC dc, HFONT font) : dc_(dc), font_(font), old_(SelectObject(dc, font)) {}
    ~SelectedFont()
    {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;
    HFONT font() const { return font_; }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

// The bounding box of the pixels darker than light grey inside area (empty when none).
inline QRect Ink(const QImage& image, QRect area = {})
{
    area = area.isNull() ? image.rect() : area.intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (left == INT_MAX)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
