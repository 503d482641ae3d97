// SPDX-License-Identifier: MIT
// Records a three-page document and shows it in the preview window, modally. Print from the
// window's print button; close the window to end the program.
#include "ThreePages.h"

#include "platform/ui/Application.h"

int main()
{
    Application->Initialize();
    Application->SetTitle(u"Three pages");

    TqvPrev prev(nullptr);
    prev.SetName(u"Report");
    prev.SetTitle(u"三頁の請求書");
    DrawThreePages(prev);
    // The engine creates its preview window, shows page 1 and returns when it is closed.
    prev.ShowModal();
    return 0;
}
