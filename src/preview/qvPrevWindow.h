// SPDX-License-Identifier: MIT
// What the engine asks of its preview window. The window unit implements this interface
// (the preview window class derives from the platform form and from it) and registers a
// factory, so the engine can create a default window without knowing the window's header.
#pragma once

#include "platform/rtl/System.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TObject;
class TForm;
class TCustomqvPrev;

class TqvPrevWindow {
public:
    virtual ~TqvPrevWindow() = default;

    // The platform form that this window is (its name, owner, visibility).
    virtual TForm* AsForm() = 0;
    // Binds the window to an engine (the window's qvPrev property): the window then refers
    // to the engine and the engine's Form to the window.
    virtual void SetqvPrev(TCustomqvPrev* engine) = 0;
    virtual TCustomqvPrev* qvPrev() const = 0;

    // Shows the window modelessly, or brings it to the front when it is shown.
    virtual void Show() = 0;
    // Shows the window modally; returns when it has closed, with its modal result.
    virtual Integer ShowModal() = 0;
    // Draws the engine's page PageNumber, obtaining its image from GetMetaImage.
    virtual void DrawMetaImage() = 0;
    // The window's print and close commands.
    virtual void PrintBtnClick(TObject* sender) = 0;
    virtual void CloseBtnClick(TObject* sender) = 0;
    // Shows or hides the page image with its frame, and its shade when `shade` is true.
    virtual void SetPageImageVisible(bool visible, bool shade) = 0;
};

// Creates a preview window owned by `engine` (not yet bound to it).
using TqvPrevWindowFactory = TqvPrevWindow* (*)(TCustomqvPrev* engine);

// The window unit registers its factory once, at start-up; a later call replaces it.
void RegisterqvPrevWindowFactory(TqvPrevWindowFactory factory);
// The registered factory, or null when no window unit is linked.
TqvPrevWindowFactory qvPrevWindowFactory();

#pragma GCC visibility pop
