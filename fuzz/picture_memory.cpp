// SPDX-License-Identifier: MIT
// Picture data from memory, its kind chosen by the first byte (bitmap, icon, JPEG, PNG, GIF,
// enhanced metafile), loaded and drawn scaled onto a small bitmap. A bad picture raises
// EInvalidGraphic and leaves the picture as it was; nothing may crash or read out of bounds.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Picture.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The image readers warn about every damaged input; millions of lines would bury a finding.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char16_t* const kinds[] = {u".bmp", u".ico", u".jpg", u".png", u".gif", u".emf"};
    if (size < 1)
        return 0;
    TMemoryStream stream;
    stream.WriteBuffer(data + 1, Int64(size - 1));
    stream.SetPosition(0);
    TPicture picture;
    try {
        picture.LoadFromStream(kinds[data[0] % std::size(kinds)], stream);
    } catch (const EInvalidGraphic&) {
        if (picture.Graphic())
            std::abort();
        return 0;
    }
    if (!picture.Graphic())
        std::abort();
    TBitmap target(16, 16);
    target.Canvas().StretchDraw(TRect{0, 0, 16, 16}, picture.Graphic());
    return 0;
}
