// SPDX-License-Identifier: MIT
// The preview window's fields, under the names the window gives them. The installed header
// only declares this struct, so the window's layout does not change with them.
#pragma once

#include "window/QVPREVFRM.h"

#include <array>

// Hidden, as its declaration in the class says.
struct TqvPrevForm::State {
    // The bound engine (not owned).
    TCustomqvPrev* FPrev = nullptr;
    // The view has been built at least once.
    bool fgView = false;
    // The page image's bounds as last computed by a fit or a zoom step.
    Integer ImgTop = 0, ImgLeft = 0, ImgWidth = 0, ImgHeight = 0;
    // The last mouse press on the page image, and whether a drag of the page is under way.
    Integer MouseDownX = 0, MouseDownY = 0;
    bool ImageDragFlag = false;
    // The window's destruction has been reported (OnFormDestroy) already.
    bool FDestroyReported = false;
    // The thirteen tool-bar buttons in the bar's order.
    std::array<TSpeedButton*, 13> FButtons{};
};
