// SPDX-License-Identifier: MIT
#include "host/SillmarkUnit.h"

#include "host/Unit1.h"
#include "platform/rtl/TypInfo.h"

QVPREV_REGISTER_CLASS(TForm1)

void TForm1::DeclarePublished(TClassBuilder<TForm1>&) {}

TForm1* Form1 = nullptr;

namespace {

constexpr TColor kButtonPanelColor = TColor(13428454); // red 230, green 230, blue 204

} // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner)
{
    SetName(u"Form1");
    SetCaption(u"Form1");
    SetBounds(240, 113, 730, 467);
    HorzScrollBar()->SetVisible(false);
    VertScrollBar()->SetVisible(false);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetColor(clBtnFace);
    Font()->SetCharset(SHIFTJIS_CHARSET);
    Font()->SetHeight(-12);
    Font()->SetName(u"ＭＳ Ｐゴシック");
    SetKeyPreview(true);
    SetPosition(poMainFormCenter);

    SpeedButton1 = new TSpeedButton(this);
    SpeedButton1->SetName(u"SpeedButton1");
    SpeedButton2 = new TSpeedButton(this);
    SpeedButton2->SetName(u"SpeedButton2");

    Panel1 = new TPanel(this);
    Panel1->SetName(u"Panel1");
    Panel1->SetParent(this);
    Panel1->SetBounds(153, 0, 577, 467);
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetCaption(u"");
    Panel1->SetAlign(alClient);

    Panel0 = new TPanel(this);
    Panel0->SetName(u"Panel0");
    Panel0->SetParent(this);
    Panel0->SetBounds(0, 0, 153, 467);
    Panel0->SetBevelInner(bvRaised);
    Panel0->SetBevelOuter(bvLowered);
    Panel0->SetColor(kButtonPanelColor);
    Panel0->SetCaption(u"");
    Panel0->SetAlign(alLeft);

    SpeedButton1->SetParent(Panel0);
    SpeedButton1->SetBounds(25, 17, 90, 25);
    SpeedButton1->SetCaption(u"表　示");
    SpeedButton1->SetNumGlyphs(2);
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };

    SpeedButton2->SetParent(Panel0);
    SpeedButton2->SetBounds(25, 44, 90, 25);
    SpeedButton2->SetCaption(u"終　了");
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };

    SetActiveControl(Panel1);
    OnMouseWheel = [this](TObject* s, TShiftState sh, Integer d, const TPoint& p, bool& h) {
        FormMouseWheel(s, sh, d, p, h);
    };
}

void TForm1::SpeedButton1Click(TObject*)
{
    qvPrevForm1->Show();
}

void TForm1::SpeedButton2Click(TObject*)
{
    Close();
}

void TForm1::FormMouseWheel(TObject*, TShiftState, Integer WheelDelta, const TPoint& MousePos, bool& Handled)
{
    if (!qvPrevForm1)
        return;
    if (FindVCLWindow(MousePos) != qvPrevForm1->ScrollBox1)
        return;
    Handled = true;
    TControlScrollBar* bar = qvPrevForm1->ScrollBox1->VertScrollBar();
    bar->SetPosition(bar->Position() - WheelDelta / 5);
}
