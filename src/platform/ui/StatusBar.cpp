// SPDX-License-Identifier: MIT
#include "platform/ui/StatusBar.h"

#include "platform/rtl/TypInfo.h"
#include "platform/ui/Bevels_p.h"
#include "platform/ui/ControlFont_p.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Forms.h"

#include <QPainter>
#include <QSizeGrip>

// Draws a status bar inside a Qt widget and keeps its list of panels. Setters store a value and
// request a repaint; PaintClient then reads the control's current state and asks PanelRect for
// each box. SizeGripShown is the shared decision behind both the grip's visibility in LayoutParts
// and the room PanelRect keeps free for it, so text and grip do not overlap in the last panel.
QVPREV_REGISTER_CLASS(TStatusPanel)
QVPREV_REGISTER_CLASS(TStatusBar)

void TStatusPanel::DeclarePublished(TClassBuilder<TStatusPanel>&) {}
void TStatusBar::DeclarePublished(TClassBuilder<TStatusBar>& c)
{
    // The defaults given here repeat the initial values of the fields in the class; change both
    // together.
    c.BoolProp(u"SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
    c.StrProp(u"SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
    c.BoolProp(u"SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip).Default(true);
}

namespace platform {
namespace {

constexpr int GripSize = 16;

class StatusBarWidget : public ControlWidget {
public:
    explicit StatusBarWidget(TControl& control) : ControlWidget(control), grip_(new QSizeGrip(this))
    {
        // LayoutParts decides when the grip appears, so it starts hidden.
        grip_->hide();
    }

    void LayoutParts() override
    {
        const TStatusBar& bar = static_cast<const TStatusBar&>(Control());
        const bool shown = bar.SizeGripShown();
        grip_->setVisible(shown);
        if (shown)
            grip_->setGeometry(width() - GripSize, height() - GripSize, GripSize, GripSize);
        // Showing or hiding the grip moves the last panel's right edge, so the panels need
        // repainting too.
        update();
    }

protected:
    void PaintClient(QPainter& painter) override
    {
        const TStatusBar& bar = static_cast<const TStatusBar&>(Control());
        painter.fillRect(rect(), QColorOf(bar.Color()));
        ApplyControlFont(painter, bar);
        auto panel = [&](const TRect& box, const String& text, TAlignment alignment,
                         TStatusPanelBevel bevel) {
            QRect r(box.Left, box.Top, box.Width(), box.Height());
            // The text is laid out in the rectangle DrawBevel returns, not in the panel's full
            // box.
            r = DrawBevel(painter, r,
                          bevel == pbRaised    ? bvRaised
                          : bevel == pbLowered ? bvLowered
                                               : bvNone,
                          1);
            const int align = alignment == taLeftJustify    ? Qt::AlignLeft
                              : alignment == taRightJustify ? Qt::AlignRight
                                                            : Qt::AlignHCenter;
            painter.setPen(TextColorOf(bar));
            painter.drawText(r.adjusted(2, 0, -2, 0), align | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::fromStdU16String(text));
        };
        // This is the same test as in PanelRect, which then returns the whole bar for index 0 even
        // when no panel exists.
        if (bar.SimplePanel() || bar.Panels()->Count() == 0) {
            panel(bar.PanelRect(0), bar.SimpleText(), taLeftJustify, pbLowered);
            return;
        }
        for (Integer i = 0; i < bar.Panels()->Count(); ++i) {
            const TStatusPanel& p = *bar.Panels()->Items(i);
            panel(bar.PanelRect(i), p.Text(), p.Alignment(), p.Bevel());
        }
    }

private:
    // Owned by this widget as its Qt parent, so it is not deleted here.
    QSizeGrip* grip_;
};

ControlWidget* MakeStatusBarWidget(TControl& control)
{
    return new StatusBarWidget(control);
}

} // namespace
} // namespace platform

void TStatusPanel::SetText(const String& Value)
{
    FText = Value;
    FBar.PanelsChanged();
}

void TStatusPanel::SetWidth(Integer Value)
{
    FWidth = Value;
    FBar.PanelsChanged();
}

void TStatusPanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    FBar.PanelsChanged();
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value)
{
    FBevel = Value;
    FBar.PanelsChanged();
}

TStatusPanel* TStatusPanels::Items(Integer Index) const
{
    // Checked while still signed: a negative index turned into std::size_t would become a huge
    // one.
    if (Index < 0 || Index >= Count())
        throw EListError(u"List index out of bounds (" + FromAscii(std::to_string(Index)) + u")");
    return FPanels[std::size_t(Index)].get();
}

TStatusPanel* TStatusPanels::Add()
{
    // Panels are held by pointer, so those handed out earlier stay valid when the vector grows.
    FPanels.push_back(std::make_unique<TStatusPanel>(FBar));
    FBar.PanelsChanged();
    return FPanels.back().get();
}

void TStatusPanels::Clear()
{
    // Destroys the panels; pointers obtained from Add or Items dangle afterwards.
    FPanels.clear();
    FBar.PanelsChanged();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner, &platform::MakeStatusBarWidget)
{
    SetBounds(0, 0, 185, 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::PanelsChanged()
{
    Invalidate();
}

void TStatusBar::SetSimplePanel(bool Value)
{
    FSimplePanel = Value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const String& Value)
{
    FSimpleText = Value;
    Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value)
{
    FSizeGrip = Value;
    // LayoutParts also schedules a repaint, so no Invalidate is needed.
    Widget().LayoutParts();
}

bool TStatusBar::SizeGripShown() const
{
    if (!FSizeGrip)
        return false;
    // A bar whose direct parent is not a form, or whose form sits inside another control, gets no
    // grip.
    const auto* form = dynamic_cast<const TCustomForm*>(Parent());
    return form && !form->Parent() &&
           (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin);
}

TRect TStatusBar::PanelRect(Integer Index) const
{
    const Integer right = Width() - (SizeGripShown() ? platform::GripSize : 0);
    if (FSimplePanel || FPanels.Count() == 0)
        return Rect(0, 2, std::max(0, right), Height());
    Integer left = 0;
    for (Integer i = 0; i < Index; ++i)
        left += FPanels.Items(i)->Width();
    const bool last = Index == FPanels.Count() - 1;
    // With a width of 185, a shown grip and two panels of 50, right is 169 and the panels span 0
    // to 50 and 50 to 169. If earlier panels already pass right, the last one gets zero width, not
    // a negative one. An index outside the list raises EListError from Items.
    return Rect(left, 2, last ? std::max(left, right) : left + FPanels.Items(Index)->Width(), Height());
}

void TStatusBar::Resize()
{
    // The grip is placed from the widget's size, so each resize must move it back into the corner.
    Widget().LayoutParts();
    TWinControl::Resize();
}
