// SPDX-License-Identifier: MIT
// The bitmap behind an HBITMAP: a 32-bit QImage that memory DCs paint into.
#pragma once

#include "platform/gdi/GdiObjects_p.h"

#include <QImage>

namespace platform {

struct BitmapObject final : HGDIOBJ__ {
    explicit BitmapObject(QImage image) : HGDIOBJ__(OBJ_BITMAP), image_(std::move(image)) {}
    ~BitmapObject() override;

    int GetObjectData(int size, void* buffer) const override;
    bool SelectInto(HDC__& dc) override;
    void DeselectFrom(HDC__& dc) override;

    // The pixels, with any painting of the DC it is selected into finished first.
    QImage& Image();
    const QImage& Image() const { return const_cast<BitmapObject*>(this)->Image(); }
    // The image without finishing a painter (for the DC that paints on it).
    QImage& Target() { return image_; }

    // The memory DC it is selected into, if any (a bitmap is in at most one DC).
    HDC__* selectedIn = nullptr;

private:
    QImage image_;
};

// The bitmap of a handle, or null.
std::shared_ptr<BitmapObject> FindBitmap(HBITMAP handle);
// A new bitmap object of the given size, filled with colour.
std::shared_ptr<BitmapObject> MakeBitmap(int width, int height, QRgb fill);

} // namespace platform
