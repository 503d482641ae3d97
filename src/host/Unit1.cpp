// SPDX-License-Identifier: MIT
#include "host/Unit1.h"

#include "host/SillmarkUnit.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/TypInfo.h"

QVPREV_REGISTER_CLASS(TqvPrevForm1)

void TqvPrevForm1::DeclarePublished(TClassBuilder<TqvPrevForm1>& c)
{
    c.Handler(u"qvPrev1FormShow", &TqvPrevForm1::qvPrev1FormShow);
}

TqvPrevForm1* qvPrevForm1 = nullptr;

TqvPrevForm1::TqvPrevForm1(TComponent* AOwner) : TqvPrevForm(AOwner)
{
    TextToComponent(FromUtf8(FormData), this);
    qvPrev1 = static_cast<TqvPrev*>(FindComponent(u"qvPrev1"));
}

void TqvPrevForm1::FormCreate(TObject* Sender)
{
    inherited::FormCreate(Sender);
    qvPrev1->SetFormParent(Form1->Panel1);
}

void TqvPrevForm1::qvPrev1FormShow(TObject*)
{
    qvPrev1->BeginDoc();
    qvPrev1->EndDoc();
}
