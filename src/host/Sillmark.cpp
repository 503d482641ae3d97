// SPDX-License-Identifier: MIT
// Sillmark: a main window whose display button shows the preview window docked in its
// right-hand panel.
#include "host/SillmarkUnit.h"
#include "host/Unit1.h"
#include "platform/ui/Application.h"

int main()
{
    Application->Initialize();
    Application->SetMainFormOnTaskbar(true);
    Application->SetTitle(u"Farrowin");
    Application->CreateForm(Form1);
    Application->CreateForm(qvPrevForm1);
    Application->Run();
    return 0;
}
