// SPDX-License-Identifier: MIT
#include "platform/ui/SpeedButton.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/ControlFont_p.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/TransparentColour_p.h"
#include "platform/ui/UiServices.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <cwctype>

// Implements a flat or raised tool button with a glyph, a caption and an optional latched state
// shared with its group. Mouse handlers keep the momentary press in the control, while hovering is
// known only to the widget; both end in a repaint. PaintClient combines press, latch and hover to
// choose frame, glyph state and offset, and takes its positions from CalcLayout. Clicks from the
// mouse and from the accelerator key meet in Click, which updates the latch before the inherited
// handling runs.
QVPREV_REGISTER_CLASS(TSpeedButton)

void TSpeedButton::DeclarePublished(TClassBuilder<TSpeedButton>& c)
{
    c.BoolProp(u"AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
    c.IntProp(u"GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
    c.BoolProp(u"Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
    c.StrProp(u"Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption);
    c.BoolProp(u"Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
    c.ObjectProp(u"Glyph", &TSpeedButton::Glyph);
    c.EnumProp(u"Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout,
               {u"TButtonLayout", {u"blGlyphLeft", u"blGlyphRight", u"blGlyphTop", u"blGlyphBottom"}})
        .Default(blGlyphLeft);
    c.IntProp(u"Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
    c.IntProp(u"NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
    c.IntProp(u"Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
    c.BoolProp(u"Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent).Default(true);
}

namespace platform {
namespace {

// One state of the glyph with its transparent colour applied.
QImage GlyphState(const TSpeedButton& button, Integer state)
{
    const QImage all = BitmapToImage(*button.Glyph());
    if (all.isNull())
        return all;
    const Integer n = button.NumGlyphs();
    // NumGlyphs is kept at 1 or more by its setter, so the division holds. A 32-pixel bitmap with
    // two glyphs gives w = 16; state 1 starts at x = 16, while state 2 has no image and falls back
    // to the first.
    const int w = all.width() / n;
    const Integer index = state < n ? state : 0;
    // The transparent colour is the whole glyph's bottom-left pixel.
    QImage part = WithTransparentColour(all).copy(index * w, 0, w, all.height());
    if (state == 1 && n < 2) {
        // No disabled state of its own: grey the normal one.
        for (int y = 0; y < part.height(); ++y) {
            // Reading pixels as QRgb needs a 32-bit image with plain alpha, so this loop depends
            // on the format WithTransparentColour returns.
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x)
                if (qAlpha(line[x])) {
                    // Grey values are squeezed into the upper half of the range, which looks
                    // faded: black becomes 128 and white 128 + 127 = 255. Alpha is kept, and fully
                    // transparent pixels are skipped.
                    const int g = 128 + qGray(line[x]) / 2;
                    line[x] = qRgba(g, g, g, qAlpha(line[x]));
                }
        }
    }
    return part;
}

// Two nested one-pixel outlines make the bevel, and swapping light and dark sides makes it look
// sunken. The inside is left unpainted, so the background shows through.
void DrawClassicFrame(QPainter& painter, QRect r, bool down)
{
    const QColor light = QColorOf(clBtnHighlight);
    const QColor shadow = QColorOf(clBtnShadow);
    const QColor dark(0, 0, 0);
    const QColor face = QColorOf(clBtnFace);
    auto edge = [&](QRect box, QColor tl, QColor br) {
        painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), tl);
        painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), tl);
        // Bottom and right come after top and left, so the two corners they share take the br
        // colour.
        painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), br);
        painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), br);
    };
    if (down) {
        edge(r, dark, light);
        edge(r.adjusted(1, 1, -1, -1), shadow, face);
    } else {
        edge(r, light, dark);
        edge(r.adjusted(1, 1, -1, -1), face, shadow);
    }
}

class SpeedButtonWidget : public ControlWidget {
public:
    using ControlWidget::ControlWidget;

protected:
    void enterEvent(QEnterEvent* event) override
    {
        hover_ = true;
        // A flat button has a frame only while hovered or down, so entering and leaving must each
        // repaint.
        update();
        ControlWidget::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        hover_ = false;
        update();
        ControlWidget::leaveEvent(event);
    }

    void PaintClient(QPainter& painter) override
    {
        const TSpeedButton& b = static_cast<const TSpeedButton&>(Control());
        const QRect r = rect();
        // A held mouse button and a latched Down look the same.
        const bool down = b.Pressed() || b.Down();
        if (!b.Transparent())
            painter.fillRect(r, QColorOf(b.Color()));
        const bool frame = !b.Flat() || down || (hover_ && b.Enabled());
        if (frame) {
            if (ThemeServices().ThemesEnabled()) {
                QStyleOptionButton option;
                option.initFrom(this);
                option.rect = r;
                // This replaces the state that initFrom filled in; only the flags set below reach
                // the style.
                option.state = QStyle::State_Raised;
                if (b.Enabled())
                    option.state |= QStyle::State_Enabled;
                if (down)
                    option.state =
                        (option.state & ~QStyle::State_Raised) | QStyle::State_Sunken | QStyle::State_On;
                if (hover_)
                    option.state |= QStyle::State_MouseOver;
                style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
            } else {
                DrawClassicFrame(painter, r, down);
            }
        }
        const TSpeedButton::TLayoutResult layout = b.CalcLayout();
        const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);
        if (!layout.Glyph.IsEmpty()) {
            // Disabled takes precedence over down. The down image is requested only when there are
            // at least three glyphs; with fewer, a pressed button shows the normal one.
            const QImage glyph = GlyphState(b, !b.Enabled() ? 1 : down && b.NumGlyphs() > 2 ? 2 : 0);
            painter.drawImage(QPoint(layout.Glyph.Left, layout.Glyph.Top) + shift, glyph);
        }
        if (!b.Caption().empty()) {
            ApplyControlFont(painter, b);
            const QRect text =
                QRect(layout.Text.Left, layout.Text.Top, layout.Text.Width(), layout.Text.Height())
                    .translated(shift);
            const QString caption = QString::fromStdU16String(b.Caption());
            const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine | Qt::TextDontClip;
            if (b.Enabled()) {
                painter.setPen(TextColorOf(b));
                painter.drawText(text, flags, caption);
            } else {
                // Disabled text is embossed: the highlight copy goes one pixel down and right
                // first, so that the shadow copy lies on top of it.
                painter.setPen(QColorOf(clBtnHighlight));
                painter.drawText(text.translated(1, 1), flags, caption);
                painter.setPen(QColorOf(clBtnShadow));
                painter.drawText(text, flags, caption);
            }
        }
    }

private:
    bool hover_ = false;
};

ControlWidget* MakeSpeedButtonWidget(TControl& control)
{
    return new SpeedButtonWidget(control);
}

} // namespace
} // namespace platform

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner, &platform::MakeSpeedButtonWidget), FGlyph(std::make_unique<TBitmap>())
{
    // Covers changes made directly to the bitmap, which pass through no setter of the button.
    FGlyph->OnChange = [this](TObject*) { Invalidate(); };
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetCaption(const String& Value)
{
    FCaption = Value;
    Invalidate();
}

void TSpeedButton::SetGlyph(const TBitmap* Value)
{
    // The button keeps its own bitmap object for life; null only empties it, so FGlyph can be used
    // without a null check.
    if (Value)
        FGlyph->Assign(Value);
    else
        FGlyph->SetSize(0, 0);
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(Integer Value)
{
    // The lower bound matters most: CalcLayout and GlyphState divide by this number. 0 becomes 1
    // and 9 becomes 4.
    FNumGlyphs = std::clamp(Value, 1, 4);
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value)
{
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(Integer Value)
{
    FSpacing = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(Integer Value)
{
    FMargin = Value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool Value)
{
    FTransparent = Value;
    Invalidate();
}

void TSpeedButton::SetFlat(bool Value)
{
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetDown(bool Value)
{
    // Setting the same value again neither repaints nor disturbs the group.
    if (Value == FDown)
        return;
    FDown = Value;
    // Only a button going down releases its siblings. The nested calls pass false and skip this
    // loop, so there is no recursion back. Group 0 means independent. AllowAllUp is not consulted
    // here: code may release the last down button, and only Click enforces the rule.
    if (Value && FGroupIndex != 0 && Parent()) {
        for (Integer i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
                other && other != this && other->FGroupIndex == FGroupIndex)
                other->SetDown(false);
    }
    Invalidate();
}

TSpeedButton::TLayoutResult TSpeedButton::CalcLayout() const
{
    const QFontMetrics metrics(platform::ControlAccess::Widget(*this)->font());
    QSize text;
    if (!FCaption.empty()) {
        // With TextShowMnemonic the accelerator's ampersand is not measured as a character, in
        // line with how PaintClient draws the caption.
        const QRect box = metrics.boundingRect(QRect(), Qt::TextShowMnemonic | Qt::TextSingleLine,
                                               QString::fromStdU16String(FCaption));
        text = box.size();
    }
    QSize glyph;
    if (!FGlyph->Empty())
        glyph = QSize(FGlyph->Width() / FNumGlyphs, FGlyph->Height());
    const Integer w = Width(), h = Height();
    const bool horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
    QPoint g, t;
    if (horizontal) {
        // Across the layout axis both parts are centred, an odd leftover pixel going before them:
        // height 22 and glyph 16 give 3, height 23 gives 4.
        g.setY((h - glyph.height() + 1) / 2);
        t.setY((h - text.height() + 1) / 2);
    } else {
        g.setX((w - glyph.width() + 1) / 2);
        t.setX((w - text.width() + 1) / 2);
    }
    Integer spacing = FSpacing;
    // A gap makes sense only between two parts. Clearing it also removes a spacing of -1, so a
    // lone glyph or caption is centred by the branch below.
    if (text.isEmpty() || glyph.isEmpty())
        spacing = 0;
    Integer margin = FMargin;
    const Integer glyphExtent = horizontal ? glyph.width() : glyph.height();
    const Integer textExtent = horizontal ? text.width() : text.height();
    const Integer room = horizontal ? w : h;
    // A value of -1 asks for automatic placement. Take room 75, glyph 16, text 30: with spacing 4
    // the total is 50 and margin (75 - 50 + 1) / 2 = 13. If spacing is -1 too, the free 29 pixels
    // are split in three, giving 9 for both.
    if (margin == -1) {
        if (spacing == -1) {
            const Integer total = glyphExtent + textExtent;
            margin = (room - total) / 3;
            spacing = margin;
        } else {
            const Integer total = glyphExtent + spacing + textExtent;
            margin = (room - total + 1) / 2;
        }
    } else if (spacing == -1) {
        // With a fixed margin, half of what is left goes between the parts: room 75, margin 5,
        // glyph 16 and text 30 leave 24, so spacing is 12.
        spacing = (room - margin - glyphExtent - textExtent) / 2;
    }
    // Margin is counted from the edge the glyph sits at, and the text follows inward. For
    // blGlyphRight with width 75, margin 13 and spacing 4, the 16-pixel glyph starts at 46 and the
    // 30-pixel text at 12.
    switch (FLayout) {
    case blGlyphLeft:
        g.setX(margin);
        t.setX(g.x() + glyph.width() + spacing);
        break;
    case blGlyphRight:
        g.setX(w - margin - glyph.width());
        t.setX(g.x() - spacing - text.width());
        break;
    case blGlyphTop:
        g.setY(margin);
        t.setY(g.y() + glyph.height() + spacing);
        break;
    case blGlyphBottom:
        g.setY(h - margin - glyph.height());
        t.setY(g.y() - spacing - text.height());
        break;
    }
    return TLayoutResult{Rect(g.x(), g.y(), g.x() + glyph.width(), g.y() + glyph.height()),
                         Rect(t.x(), t.y(), t.x() + text.width(), t.y() + text.height())};
}

char16_t TSpeedButton::Accelerator() const
{
    // A doubled ampersand is a literal one and is stepped over as a pair; a single one at the very
    // end has no letter and is ignored. "A&&B&c" yields C.
    for (std::size_t i = 0; i + 1 < FCaption.size(); ++i)
        if (FCaption[i] == u'&') {
            if (FCaption[i + 1] == u'&') {
                ++i;
                continue;
            }
            return char16_t(std::towupper(FCaption[i + 1]));
        }
    return 0;
}

void TSpeedButton::Click()
{
    // Without AllowAllUp, clicking a button that is already down leaves it down, so a click never
    // empties the group. The latch changes first, so anything the inherited Click triggers sees
    // the new Down.
    if (FGroupIndex != 0)
        SetDown(FAllowAllUp ? !FDown : true);
    TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && Enabled()) {
        FTracking = true;
        FPressed = true;
        // Remembered until release, since MouseUp decides there whether this press needs a click
        // of its own.
        FSecondPress = Shift.Contains(ssDouble);
        Invalidate();
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // The button shows up while the pressed pointer is outside it.
    const bool inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
    // FTracking stays set while the pointer is outside, so moving back in presses the button
    // again. Repainting happens only when the edge is crossed.
    if (FTracking && FPressed != inside) {
        FPressed = inside;
        Invalidate();
    }
    TGraphicControl::MouseMove(Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // Every press of a tool button counts: the second press of a double click is a click
    // too (two quick clicks on "next page" go two pages on).
    const bool secondClick = Button == mbLeft && FTracking && FSecondPress && FPressed;
    // Cleared before the inherited call, so handlers run from there find the button released;
    // secondClick was taken beforehand because it needs the old flags.
    if (Button == mbLeft && FTracking) {
        FTracking = false;
        FPressed = false;
        FSecondPress = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    // Requires FPressed at release, so a second press dragged off the button does not click.
    if (secondClick)
        Click();
}

bool TSpeedButton::DialogChar(char16_t Key)
{
    // The first test is needed because Accelerator gives 0 when there is none, which a Key of 0
    // would otherwise match. Both sides are upper-cased, so case does not matter.
    if (!Accelerator() || char16_t(std::towupper(Key)) != Accelerator() || !Enabled())
        return false;
    Click();
    return true;
}
