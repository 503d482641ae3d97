// SPDX-License-Identifier: MIT
// TJPEGImage: a JPEG picture, kept as its compressed data and decoded on demand.
#pragma once

#include "platform/graphics/Graphic.h"

#include <algorithm>
#include <memory>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TBitmap;

class TJPEGImage : public TGraphic {
    QVPREV_CLASS(TJPEGImage, TGraphic);

public:
    TJPEGImage();
    ~TJPEGImage() override;

    bool Empty() const override;
    Integer Width() const override;
    Integer Height() const override;
    // A JPEG image has the size of its data: EInvalidGraphic.
    void SetWidth(Integer value) override;
    void SetHeight(Integer value) override;

    // Decodes the data now (drawing does it when needed).
    void DIBNeeded();
    // 1..100, used when the image is made from a bitmap.
    Integer CompressionQuality() const { return FQuality; }
    void SetCompressionQuality(Integer value) { FQuality = std::clamp(value, 1, 100); }

    // JPEG data; EInvalidGraphic for data that is not a JPEG image (the image is unchanged).
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;

    // From another JPEG image (shares the data) or from a bitmap (compresses it).
    void Assign(const TPersistent* Source) override;

protected:
    // Into a bitmap: the decoded pixels.
    void AssignTo(TPersistent* Dest) const override;
    void Draw(TCanvas& Canvas, const TRect& Rect) override;

private:
    struct Data;
    std::shared_ptr<const Data> FData;
    Integer FQuality = 90;
};

#pragma GCC visibility pop
