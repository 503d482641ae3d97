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

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    Integer BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(Integer Value);
    Integer BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(Integer Value);
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

protected:
    TRect AdjustClientRect() const override;

private:
    void Changed();

    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    Integer FBevelWidth = 1;
    Integer FBorderWidth = 0;
    String FCaption;
    TAlignment FAlignment = taCenter;
};

#pragma GCC visibility pop
