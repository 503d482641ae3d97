// SPDX-License-Identifier: MIT
#include "platform/ui/Panel.h"

#include "platform/rtl/TypInfo.h"
#include "platform/ui/Bevels_p.h"
#include "platform/ui/ControlFont_p.h"
#include "platform/ui/ControlWidget_p.h"

#include <QPainter>

QVPREV_REGISTER_CLASS(TPanel)

void TPanel::DeclarePublished(TClassBuilder<TPanel>& c)
{
    const TEnumInfo bevel{u"TBevelCut", {u"bvNone", u"bvLowered", u"bvRaised", u"bvSpace"}};
    c.EnumProp(u"Alignment", &TPanel::Alignment, &TPanel::SetAlignment,
               {u"TAlignment", {u"taLeftJustify", u"taRightJustify", u"taCenter"}})
        .Default(taCenter);
    c.EnumProp(u"BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, bevel).Default(bvNone);
    c.EnumProp(u"BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, bevel).Default(bvRaised);
    c.IntProp(u"BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth).Default(1);
    c.IntProp(u"BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth).Default(0);
    c.StrProp(u"Caption", &TPanel::Caption, &TPanel::SetCaption);
}

namespace platform {
namespace {

class PanelWidget : public ControlWidget {
public:
    using ControlWidget::ControlWidget;

protected:
    void PaintClient(QPainter& painter) override
    {
        const TPanel& panel = static_cast<const TPanel&>(Control());
        QRect r = rect();
        painter.fillRect(r, QColorOf(panel.Color()));
        r = DrawBevel(painter, r, panel.BevelOuter(), panel.BevelWidth());
        r = r.adjusted(panel.BorderWidth(), panel.BorderWidth(), -panel.BorderWidth(), -panel.BorderWidth());
        r = DrawBevel(painter, r, panel.BevelInner(), panel.BevelWidth());
        if (panel.Caption().empty())
            return;
        const int align = panel.Alignment() == taLeftJustify    ? Qt::AlignLeft
                          : panel.Alignment() == taRightJustify ? Qt::AlignRight
                                                                : Qt::AlignHCenter;
        ApplyControlFont(painter, panel);
        painter.setPen(panel.Enabled() ? TextColorOf(panel) : QColorOf(clGrayText));
        painter.drawText(r, align | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromStdU16String(panel.Caption()));
    }
};

ControlWidget* MakePanelWidget(TControl& control)
{
    return new PanelWidget(control);
}

} // namespace
} // namespace platform

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, &platform::MakePanelWidget)
{
    SetBounds(0, 0, 185, 41);
}

TRect TPanel::AdjustClientRect() const
{
    TRect r = ClientRect();
    Integer inset = FBorderWidth;
    if (FBevelOuter != bvNone)
        inset += FBevelWidth;
    if (FBevelInner != bvNone)
        inset += FBevelWidth;
    return Rect(r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset);
}

void TPanel::Changed()
{
    Realign();
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut Value)
{
    FBevelInner = Value;
    Changed();
}

void TPanel::SetBevelOuter(TBevelCut Value)
{
    FBevelOuter = Value;
    Changed();
}

void TPanel::SetBevelWidth(Integer Value)
{
    FBevelWidth = std::max(1, Value);
    Changed();
}

void TPanel::SetBorderWidth(Integer Value)
{
    FBorderWidth = std::max(0, Value);
    Changed();
}

void TPanel::SetCaption(const String& Value)
{
    FCaption = Value;
    Invalidate();
}

void TPanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}
