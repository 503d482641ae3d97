// SPDX-License-Identifier: MIT
// The host's preview window: the preview window with one engine, qvPrev1, whose settings
// come from the window's stored form data. It docks into the main window's right-hand
// panel and records its document (one blank page) each time it is shown.
#pragma once

#include "window/QVPREVFRM.h"

class TqvPrevForm1 : public TqvPrevForm {
    QVPREV_CLASS(TqvPrevForm1, TqvPrevForm);

public:
    explicit TqvPrevForm1(TComponent* AOwner);

    TqvPrev* qvPrev1 = nullptr;

    // Binds qvPrev1 (the inherited handling) and docks the window into Form1's Panel1.
    void FormCreate(TObject* Sender) override;
    // qvPrev1's OnFormShow: records the document, one page in the paper colour.
    void qvPrev1FormShow(TObject* Sender);

    // The stored form data, in the text form of component streams.
    static const char* const FormData;
};

// The one instance, made at start-up.
extern TqvPrevForm1* qvPrevForm1;
