// SPDX-License-Identifier: MIT
// Raster pictures read with the image readers: TPngImage (PNG) and TGIFImage (GIF, its first
// frame). They keep their transparency and draw stretched like any graphic; they are not
// bitmaps (a bitmap of the same pixels comes from assigning one to a TBitmap).
#pragma once

#include "platform/graphics/Graphic.h"

#include <memory>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TBitmap;

class TRasterImage : public TGraphic {
    QVPREV_CLASS(TRasterImage, TGraphic);

public:
    ~TRasterImage() override;

    bool Empty() const override;
    Integer Width() const override;
    Integer Height() const override;
    // The picture has the size of its data: EInvalidGraphic.
    void SetWidth(Integer value) override;
    void SetHeight(Integer value) override;

    // Data of the image's format. The size is read from the header first: a picture beyond
    // kMaxPixels, data that is not of the format, or pixels that do not decode raise
    // EInvalidGraphic and leave the image unchanged.
    void LoadFromStream(TStream& Stream) override;
    // EInvalidGraphic for a format the platform cannot write (GIF).
    void SaveToStream(TStream& Stream) override;

    // From an image of the same kind (shares the pixels) or from a bitmap.
    void Assign(const TPersistent* Source) override;

    // The largest picture decoded: 2^26 pixels (256 MiB at 32 bits).
    static constexpr Int64 kMaxPixels = Int64(1) << 26;

protected:
    explicit TRasterImage(const char* format);
    // Into a bitmap: the pixels on white.
    void AssignTo(TPersistent* Dest) const override;
    void Draw(TCanvas& Canvas, const TRect& Rect) override;

private:
    const char* FFormat;
    std::shared_ptr<const void> FImage; // a QImage, shared between copies
};

class TPngImage : public TRasterImage {
    QVPREV_CLASS(TPngImage, TRasterImage);

public:
    TPngImage();
};

class TGIFImage : public TRasterImage {
    QVPREV_CLASS(TGIFImage, TRasterImage);

public:
    TGIFImage();
};

#pragma GCC visibility pop
