// SPDX-License-Identifier: MIT
// The picture calls: picture files at their own size or into a box, bitmaps through their
// device-independent form, metafiles played into a rectangle.
#include "preview/qvPrev.h"

#include "platform/spool/Printers.h"
#include "platform/ui/Picture.h"
#include "preview/qvPrevState_p.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

String UpperExtension(const String& FileName)
{
    const auto dot = FileName.find_last_of(u'.');
    const auto slash = FileName.find_last_of(u'/');
    if (dot == String::npos || (slash != String::npos && dot < slash))
        return String();
    String ext = FileName.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; });
    return ext;
}

// A picture file, by its extension. A JPEG file named ".jpg" is decoded at once.
std::unique_ptr<TPicture> LoadPictureFile(const String& FileName)
{
    auto picture = std::make_unique<TPicture>();
    if (UpperExtension(FileName) == u".JPG") {
        TJPEGImage jpeg;
        jpeg.LoadFromFile(FileName);
        jpeg.DIBNeeded();
        picture->Assign(&jpeg);
    } else {
        picture->LoadFromFile(FileName);
    }
    return picture;
}

// The same picture for every call on an unchanged file, loaded once.
std::shared_ptr<const TPicture> LoadPicture(const String& FileName)
{
    return LoadSharedPicture(FileName, &LoadPictureFile);
}

Integer Saturated(double v)
{
    return Integer(std::clamp(v, double(std::numeric_limits<Integer>::min()),
                              double(std::numeric_limits<Integer>::max())));
}

} // namespace

void TCustomqvPrev::DrawPict(Integer X1, Integer Y1, const String& FileName)
{
    const std::shared_ptr<const TPicture> picture = LoadPicture(FileName);
    if (FState->FCanvas) {
        SetBkMode(FState->FCanvas->Handle(), TRANSPARENT);
        FState->FCanvas->Draw(X1, Y1, picture->Graphic());
    }
    Application->ProcessMessages();
}

void TCustomqvPrev::StretchDrawPict(Integer X1, Integer X2, Integer Y1, Integer Y2, bool IsFit,
                                    const String& FileName)
{
    Application->ProcessMessages();
    const std::shared_ptr<const TPicture> picture = LoadPicture(FileName);
    Application->ProcessMessages();

    TRect target = Rect(X1, Y1, X2, Y2);
    if (!IsFit) {
        // The ratios divide by the box's width and the picture's width and height: without
        // them there is no shape to keep, and nothing is drawn.
        const double boxWidth = std::fabs(double(X2) - double(X1));
        const double boxHeight = std::fabs(double(Y2) - double(Y1));
        const double picWidth = picture->Width();
        const double picHeight = picture->Height();
        if (boxWidth == 0 || picWidth <= 0 || picHeight <= 0)
            return;
        const double boxRatio = boxHeight / boxWidth;
        const double picRatio = picHeight / picWidth;
        if (picRatio < boxRatio) {
            const Integer h = Roundoff(boxWidth * picRatio);
            const Integer top = Saturated(std::ceil((double(Y1) + double(Y2)) / 2 - double(h) / 2));
            target = Rect(X1, top, X2, Saturated(double(top) + h));
        } else {
            const Integer w = Roundoff(boxHeight / picRatio);
            const Integer left = Saturated(std::ceil((double(X1) + double(X2)) / 2 - double(w) / 2));
            target = Rect(left, Y1, Saturated(double(left) + w), Y2);
        }
    }

    if (FState->FCanvas) {
        SetBkMode(FState->FCanvas->Handle(), TRANSPARENT);
        TGraphic* graphic = picture->Graphic();
        if (auto* bitmap = dynamic_cast<TBitmap*>(graphic))
            StretchDrawBitmap(target, bitmap);
        else if (auto* metafile = dynamic_cast<TMetafile*>(graphic))
            StretchDrawMetaFile(target, metafile);
        else
            FState->FCanvas->StretchDraw(target, graphic);
    }
    Application->ProcessMessages();
}

void TCustomqvPrev::StretchDrawBitmap(const TRect& ARect, TBitmap* Pict)
{
    if (!Pict)
        return;
    const TDIB dib = Pict->GetDIB();
    // While printing the bitmap goes straight onto the printer's page, in the paper unit.
    const bool printing = FState->FPrinting && !FState->FNoPrinter;
    TCanvas* target = printing ? Printer()->Canvas() : FState->FCanvas.get();
    if (!target)
        return;
    // The printed page is turned by 180 degrees with InversePrint (the view rectangle
    // reversed): the bitmap turns with it, to land where the page shows it.
    TRect dest = ARect;
    if (printing && FState->FInversePrint)
        dest = Rect(Saturated(double(FState->FViewWidth) - ARect.Left),
                    Saturated(double(FState->FViewHeight) - ARect.Top),
                    Saturated(double(FState->FViewWidth) - ARect.Right),
                    Saturated(double(FState->FViewHeight) - ARect.Bottom));
    const BITMAPINFOHEADER& header = dib.BitmapInfo()->bmiHeader;
    StretchDIBits(target->Handle(), dest.Left, dest.Top, Saturated(double(dest.Right) - dest.Left),
                  Saturated(double(dest.Bottom) - dest.Top), 0, 0, header.biWidth, header.biHeight,
                  dib.Bits.data(), dib.BitmapInfo(), DIB_RGB_COLORS, SRCCOPY);
}

void TCustomqvPrev::StretchDrawMetaFile(const TRect& ARect, TMetafile* Pict)
{
    if (!Pict || !FState->FCanvas)
        return;
    const RECT rect = ARect;
    PlayEnhMetaFile(FState->FCanvas->Handle(), Pict->Handle(), &rect);
}
