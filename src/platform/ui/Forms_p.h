// SPDX-License-Identifier: MIT
// What the platform's other parts need of forms.
#pragma once

#include "platform/ui/Forms.h"

#include <vector>

class QPoint;
class QWidget;

namespace platform {

// The forms that exist, the active one first, then the others, latest created first.
std::vector<TCustomForm*> FormsTopFirst();
// Brings a top-level window to the front and activates it.
void RaiseWindow(QWidget& window);
// A container's showing may have changed: its docked forms follow.
void UpdateDockedForms(TWinControl& container);
bool FormKeyPreview(const TCustomForm& form);
// Alt + letter in a form: the first control in it that takes the accelerator.
bool DispatchDialogChar(TCustomForm& form, char16_t key);
void FormFocusChanged(TCustomForm& form, TWinControl* control);
// A control goes away: the forms it lies in forget it as their active control.
void ForgetControl(TControl& control);
// A window maximised or minimised by the window system takes its size without questions.
bool FormTakesSizeAsIs(const TCustomForm& form);
// The window system moved a top-level form: SC_MOVE decides whether it stays there.
void FormMovedByUser(TCustomForm& form, QPoint pos);
// Every form that exists, latest created last; the active one (nullptr: none).
std::vector<TCustomForm*> AllForms();
TCustomForm* ActiveForm();

} // namespace platform
