// SPDX-License-Identifier: MIT
// TPanel: a container with bevels, a border, a colour and a caption.
//
// Its children lie in the whole panel; aligned children fill the part inside the border
// and the bevels (BorderWidth plus BevelWidth for each bevel that is not bvNone).
#pragma once

#include "platform/ui/Controls.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TPanel : public TWinControl {
    QVPREV_CLASS(TPanel, TWinControl);

public:
    explicit TPanel(TComponent* AOwner);

    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut Value);
    Integer BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(Integer Value);
    Integer BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(Integer Value);
    const String& Caption() const { return caption_; }
    void SetCaption(const String& Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);

protected:
    TRect AdjustClientRect() const override;

private:
    void Changed();

    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    Integer bevelWidth_ = 1;
    Integer borderWidth_ = 0;
    String caption_;
    TAlignment alignment_ = taCenter;
};

#pragma GCC visibility pop
