// SPDX-License-Identifier: MIT
// TImage: shows a picture. Stretched, a metafile is replayed at the control's size and at
// the screen's device pixel ratio (so zooming the control never rasterises the page at one
// size, and at 200 % scaling its text and hairlines are drawn in the screen's own pixels); a
// bitmap is scaled.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Picture.h"

#include <memory>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TImage : public TGraphicControl {
    QVPREV_CLASS(TImage, TGraphicControl);

public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    // Changing the picture repaints the control (and with AutoSize sizes it).
    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(const TPicture* Value) { FPicture->Assign(Value); }

    // Fill the bounds with the picture.
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    // Stretched, but keeping the picture's proportions.
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    // Unstretched, in the middle of the bounds (else at the top-left corner).
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    // A bitmap's pixels of its bottom-left pixel's colour are not drawn.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // The control takes the picture's size.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // Where the picture is drawn, in the control's coordinates.
    TRect DestRect() const;

private:
    void PictureChanged();

    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FProportional = false;
    bool FCenter = false;
    bool FTransparent = false;
    bool FAutoSize = false;
};

#pragma GCC visibility pop
