// SPDX-License-Identifier: MIT
// TCoolBar: the container of a tool bar. Its child controls (the tool-bar buttons) lie in its
// client area below a two-pixel etched edge along its top.
#pragma once

#include "platform/ui/Controls.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TCoolBar : public TWinControl {
    QVPREV_CLASS(TCoolBar, TWinControl);

public:
    explicit TCoolBar(TComponent* AOwner);

    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;

    static constexpr Integer EdgeWidth = 2;
};

#pragma GCC visibility pop
