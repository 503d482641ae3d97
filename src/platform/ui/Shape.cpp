// SPDX-License-Identifier: MIT
#include "platform/ui/Shape.h"

#include "platform/rtl/TypInfo.h"
#include "platform/ui/ControlCanvas_p.h"
#include "platform/ui/ControlWidget_p.h"

#include <QPainter>

#include <algorithm>

// Draws a geometric figure as a graphic control that owns its pen and brush. PaintClient asks the
// control for ShapeRect, which already allows for pen width and square proportions, then picks the
// drawing call by kind. A pen or brush edited in place reports through OnChange and invalidates
// the control, as SetShape does, so a repaint always starts from current values.
QVPREV_REGISTER_CLASS(TShape)

void TShape::DeclarePublished(TClassBuilder<TShape>& c)
{
    c.ObjectProp(u"Brush", &TShape::Brush);
    c.ObjectProp(u"Pen", &TShape::Pen);
    c.EnumProp(u"Shape", &TShape::Shape, &TShape::SetShape,
               {u"TShapeType",
                {u"stRectangle", u"stSquare", u"stRoundRect", u"stRoundSquare", u"stEllipse", u"stCircle"}})
        .Default(stRectangle);
}

namespace platform {
namespace {

// The platform's drawing calls have no rounded rectangle: corners of a quarter of the
// shorter side, with the pen's colour and the brush's solid colour.
void PaintRounded(QPainter& painter, const TShape& shape, const TRect& r)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A pen of width 0 still draws one pixel here, matching ShapeRect, which gives widths 0 and 1
    // the same rectangle.
    const Integer penWidth = std::max(1, shape.Pen()->Width());
    if (shape.Pen()->Style() == psClear)
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(QPen(QColorOf(shape.Pen()->Color()), penWidth));
    if (shape.Brush()->Style() == bsClear)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(QColorOf(shape.Brush()->Color()));
    const qreal radius = std::min(r.Width(), r.Height()) / 4.0;
    // The stroke is centred on its path, so half a pen is taken off each side: for 0..65 and a
    // one-pixel pen the path runs 0.5..64.5 and the ink fills 0..65.
    const qreal inset = penWidth / 2.0;
    painter.drawRoundedRect(
        QRectF(r.Left + inset, r.Top + inset, r.Width() - penWidth, r.Height() - penWidth), radius, radius);
    painter.restore();
}

class ShapeWidget : public ControlWidget {
public:
    using ControlWidget::ControlWidget;

protected:
    void PaintClient(QPainter& painter) override
    {
        TShape& shape = static_cast<TShape&>(Control());
        PainterCanvas canvas(painter);
        TCanvas& c = canvas.Canvas();
        c.SetPen(*shape.Pen());
        c.SetBrush(*shape.Brush());
        const TRect r = shape.ShapeRect();
        switch (shape.Shape()) {
        case stEllipse:
        case stCircle:
            c.Ellipse(r);
            break;
        case stRoundRect:
        case stRoundSquare:
            PaintRounded(painter, shape, r);
            break;
        // Rectangle and square share this call; ShapeRect has already made the sides equal.
        default:
            c.Rectangle(r);
            break;
        }
    }
};

ControlWidget* MakeShapeWidget(TControl& control)
{
    return new ShapeWidget(control);
}

} // namespace
} // namespace platform

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner, &platform::MakeShapeWidget), FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>())
{
    FPen->OnChange = [this](TObject*) { Invalidate(); };
    FBrush->OnChange = [this](TObject*) { Invalidate(); };
    SetBounds(0, 0, 65, 65);
}

TShape::~TShape() = default;

void TShape::SetShape(TShapeType Value)
{
    FShape = Value;
    Invalidate();
}

TRect TShape::ShapeRect() const
{
    // With width 65 and a pen of 3, x is 1 and w is 63, so the rectangle runs 1..64.
    const Integer penWidth = FPen->Width();
    Integer x = penWidth / 2;
    Integer y = x;
    Integer w = Width() - penWidth + 1;
    Integer h = Height() - penWidth + 1;
    if (penWidth == 0) {
        --w;
        --h;
    }
    // The shorter side wins and the figure is centred: 65 by 41 with a one-pixel pen gives x
    // 12..53, y 0..41.
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        const Integer s = std::min(w, h);
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    return Rect(x, y, x + w, y + h);
}
