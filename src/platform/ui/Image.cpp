// SPDX-License-Identifier: MIT
#include "platform/ui/Image.h"

#include "platform/graphics/GraphicsQt_p.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/ControlCanvas_p.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Icon.h"
#include "platform/ui/IconQt_p.h"
#include "platform/ui/TransparentColour_p.h"

#include <QPainter>

QVPREV_REGISTER_CLASS(TImage)

void TImage::DeclarePublished(TClassBuilder<TImage>& c)
{
    c.BoolProp(u"AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
    c.BoolProp(u"Center", &TImage::Center, &TImage::SetCenter).Default(false);
    c.ObjectProp(u"Picture", &TImage::Picture);
    c.BoolProp(u"Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false);
    c.BoolProp(u"Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
    c.BoolProp(u"Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
}

namespace platform {
namespace {

class ImageWidget : public ControlWidget {
public:
    using ControlWidget::ControlWidget;

protected:
    void PaintClient(QPainter& painter) override
    {
        const TImage& image = static_cast<const TImage&>(Control());
        TGraphic* graphic = image.Picture()->Graphic();
        if (!graphic || graphic->Empty())
            return;
        const TRect d = image.DestRect();
        const QRect target(d.Left, d.Top, d.Width(), d.Height());
        if (auto* metafile = dynamic_cast<TMetafile*>(graphic)) {
            PlayMetafile(painter, *metafile, QRectF(target));
        } else if (auto* bitmap = dynamic_cast<TBitmap*>(graphic); bitmap && image.Transparent()) {
            painter.drawImage(target, WithTransparentColour(BitmapToImage(*bitmap)));
        } else if (auto* icon = dynamic_cast<TIcon*>(graphic)) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(target, IconData::Image(*icon));
        } else {
            // Any other picture draws itself as it would on any canvas.
            PainterCanvas canvas(painter);
            canvas.Canvas().StretchDraw(d, graphic);
        }
    }
};

ControlWidget* MakeImageWidget(TControl& control)
{
    return new ImageWidget(control);
}

} // namespace
} // namespace platform

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner, &platform::MakeImageWidget), FPicture(std::make_unique<TPicture>())
{
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

void TImage::PictureChanged()
{
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    Invalidate();
}

void TImage::SetStretch(bool Value)
{
    FStretch = Value;
    Invalidate();
}

void TImage::SetProportional(bool Value)
{
    FProportional = Value;
    Invalidate();
}

void TImage::SetCenter(bool Value)
{
    FCenter = Value;
    Invalidate();
}

void TImage::SetTransparent(bool Value)
{
    FTransparent = Value;
    Invalidate();
}

void TImage::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    PictureChanged();
}

TRect TImage::DestRect() const
{
    const Integer pw = FPicture->Width();
    const Integer ph = FPicture->Height();
    Integer w = pw, h = ph;
    if (FStretch || (FProportional && (pw > Width() || ph > Height()))) {
        if (FProportional && pw > 0 && ph > 0) {
            if (Int64(Width()) * ph > Int64(Height()) * pw) {
                h = Height();
                w = Integer(Int64(pw) * h / ph);
            } else {
                w = Width();
                h = Integer(Int64(ph) * w / pw);
            }
        } else {
            w = Width();
            h = Height();
        }
    }
    Integer x = 0, y = 0;
    if (FCenter) {
        x = (Width() - w) / 2;
        y = (Height() - h) / 2;
    }
    return Rect(x, y, x + w, y + h);
}
