// SPDX-License-Identifier: MIT
// Enumerations and event types of the preview engine.
#pragma once

#include "platform/rtl/System.h"

#include "platform/rtl/Event.h"

#include <functional>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

// How the pages of a document come about: recorded between BeginDoc and EndDoc (continuous),
// drawn on demand by the drawing procedure (static), or not yet (before the first document;
// never re-entered).
enum TqvPrevDrawType : Byte { dtCont, dtStat, dtNone };

enum TqvPrevZoomType : Byte { ztWholePage, ztPageWidth, ztOther };

// One per tool-bar button of the preview window, in the bar's order (bit n = member n).
enum TqvPrevBtnOption : Byte {
    boPrintBtn,
    boPrinterSetBtn,
    boFirstPageBtn,
    boPriorPageBtn,
    boNextPageBtn,
    boLastPageBtn,
    boZoomDownBtn,
    boZoomUpBtn,
    boPageWholeBtn,
    boPageWidthBtn,
    boHelpBtn,
    boInfoBtn,
    boCloseBtn
};

enum TqvPrevFormWindowState : Byte { fwNormal, fwMaximized, fwMinimized, fwWorkArea, fwFullScreen };

// Events, Sender first.
using TqvPrevPageEvent = TEvent<void(TObject* Sender, Integer Page)>;
using TqvPrintButtonEvent = TEvent<void(TObject* Sender, bool& CanPrint)>;
// The static document's drawing procedure.
using TPrevProc = std::function<void()>;

#pragma GCC visibility pop
