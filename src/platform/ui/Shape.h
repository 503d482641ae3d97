// SPDX-License-Identifier: MIT
// TShape: a rectangle, square, rounded rectangle, ellipse or circle drawn with a pen and a
// brush, with the platform's pixel conventions (the outline lies inside the bounds).
#pragma once

#include "platform/gdi/GraphicsObjects.h"
#include "platform/ui/Controls.h"

#include <memory>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
    QVPREV_CLASS(TShape, TGraphicControl);

public:
    explicit TShape(TComponent* AOwner);
    ~TShape() override;

    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType Value);
    // Changing the pen or the brush repaints the shape.
    TPen* Pen() const { return FPen.get(); }
    TBrush* Brush() const { return FBrush.get(); }

    // The rectangle (in the control's coordinates) that the outline is drawn in, as the
    // platform's Rectangle and Ellipse take it (right and bottom excluded).
    TRect ShapeRect() const;

private:
    TShapeType FShape = stRectangle;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
};

#pragma GCC visibility pop
