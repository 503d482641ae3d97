// SPDX-License-Identifier: MIT
// TBitmap: a raster picture with its own canvas, and its device-independent form.
#pragma once

#include "platform/graphics/Graphic.h"

#include <memory>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// A device-independent bitmap: the header with its colour table, and the pixel rows
// (bottom-up), as StretchDIBits takes them.
struct TDIB {
    std::vector<Byte> Info;
    std::vector<Byte> Bits;
    const BITMAPINFO* BitmapInfo() const { return reinterpret_cast<const BITMAPINFO*>(Info.data()); }
};

class TBitmap : public TGraphic {
    QVPREV_CLASS(TBitmap, TGraphic);

public:
    TBitmap();
    TBitmap(Integer Width, Integer Height);
    ~TBitmap() override;

    bool Empty() const override;
    Integer Width() const override;
    Integer Height() const override;
    // New pixels are white; the old ones keep their place from the top-left corner.
    void SetWidth(Integer value) override { SetSize(value, Height()); }
    void SetHeight(Integer value) override { SetSize(Width(), value); }
    void SetSize(Integer Width, Integer Height);

    // The format of the device-independent form; the pixels themselves are kept in 32 bits.
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat value) { FPixelFormat = value; }

    // Drawing on the bitmap. The canvas's DC is a memory DC holding this bitmap.
    TCanvas& Canvas();
    HBITMAP Handle() const { return FHandle; }

    // 1 bit for pf1bit, 8 bits with a palette for pf4bit and pf8bit, 24 bits for pf15bit to
    // pf24bit, 32 bits otherwise.
    TDIB GetDIB() const;

    // BMP data.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;

    void Assign(const TPersistent* Source) override;

protected:
    void Draw(TCanvas& Canvas, const TRect& Rect) override;

private:
    HBITMAP FHandle = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
    TPixelFormat FPixelFormat = pfDevice;
};

#pragma GCC visibility pop
