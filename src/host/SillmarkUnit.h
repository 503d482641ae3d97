// SPDX-License-Identifier: MIT
// The host's main window: a button panel on the left (display, exit) and, on the right, the
// panel that the preview window docks into.
#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

class TForm1 : public TForm {
    QVPREV_CLASS(TForm1, TForm);

public:
    explicit TForm1(TComponent* AOwner);

    TSpeedButton* SpeedButton1; // display
    TSpeedButton* SpeedButton2; // exit
    TPanel* Panel1;             // the docked preview
    TPanel* Panel0;             // the buttons

    // Shows the preview window (docked into Panel1).
    void SpeedButton1Click(TObject* Sender);
    // Closes the main window, which ends the program.
    void SpeedButton2Click(TObject* Sender);
    // A wheel turn over the preview's page that no control took scrolls the page.
    void FormMouseWheel(TObject* Sender, TShiftState Shift, Integer WheelDelta, const TPoint& MousePos,
                        bool& Handled);
};

// The one instance, made at start-up.
extern TForm1* Form1;
