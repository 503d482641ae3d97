// SPDX-License-Identifier: MIT
#include "platform/gdi/BitmapObject_p.h"

#include "platform/gdi/DeviceContext_p.h"

namespace platform {

void ReleaseOwnPainter(HDC__& dc);

BitmapObject::~BitmapObject() = default;

int BitmapObject::GetObjectData(int size, void* buffer) const
{
    BITMAP bitmap;
    bitmap.bmWidth = image_.width();
    bitmap.bmHeight = image_.height();
    bitmap.bmWidthBytes = LONG(image_.bytesPerLine());
    bitmap.bmBitsPixel = 32;
    if (!buffer)
        return int(sizeof bitmap);
    if (size < int(sizeof bitmap))
        return 0;
    std::memcpy(buffer, &bitmap, sizeof bitmap);
    return int(sizeof bitmap);
}

bool BitmapObject::SelectInto(HDC__& dc)
{
    if (dc.kind != HDC__::Kind::Memory || (selectedIn && selectedIn != &dc))
        return false;
    ReleaseOwnPainter(dc);
    selectedIn = &dc;
    return true;
}

void BitmapObject::DeselectFrom(HDC__& dc)
{
    if (selectedIn == &dc) {
        ReleaseOwnPainter(dc);
        selectedIn = nullptr;
    }
}

QImage& BitmapObject::Image()
{
    if (selectedIn)
        ReleaseOwnPainter(*selectedIn);
    return image_;
}

std::shared_ptr<BitmapObject> FindBitmap(HBITMAP handle)
{
    auto object = FindObject(handle);
    if (!object || object->Type != OBJ_BITMAP)
        return nullptr;
    return std::static_pointer_cast<BitmapObject>(object);
}

std::shared_ptr<BitmapObject> MakeBitmap(int width, int height, QRgb fill)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(fill);
    return std::make_shared<BitmapObject>(std::move(image));
}

} // namespace platform

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    (void)dc;
    if (width < 0 || height < 0 || std::int64_t(width) * height > (std::int64_t(1) << 28))
        return nullptr;
    return platform::RegisterObject(platform::MakeBitmap(width, height, qRgb(0, 0, 0)));
}
