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
    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(const TPicture* Value) { picture_->Assign(Value); }

    // Fill the bounds with the picture.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool Value);
    // Stretched, but keeping the picture's proportions.
    bool Proportional() const { return proportional_; }
    void SetProportional(bool Value);
    // Unstretched, in the middle of the bounds (else at the top-left corner).
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    // A bitmap's pixels of its bottom-left pixel's colour are not drawn.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    // The control takes the picture's size.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);

    // Where the picture is drawn, in the control's coordinates.
    TRect DestRect() const;

private:
    void PictureChanged();

    std::unique_ptr<TPicture> picture_;
    bool stretch_ = false;
    bool proportional_ = false;
    bool center_ = false;
    bool transparent_ = false;
    bool autoSize_ = false;
};

#pragma GCC visibility pop
