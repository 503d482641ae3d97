// SPDX-License-Identifier: MIT
// The one seam through which every message box and every modal dialog of the platform
// passes. On a desktop the installed handler is the Qt one, which shows real dialogs; a
// test installs a TScriptedDialogs (ScriptedDialogs.h), which answers each dialog from a
// script and records what was shown, so that no test ever waits for a user.
//
// The requests are plain data: what the dialog shows and, for the dialogs that the user
// edits, the fields that the answer changes. The dialog components (TPrintDialog,
// TPrinterSetupDialog, Application->MessageBox) fill a request, hand it to the handler and
// apply the answer themselves, whoever gave it.
#pragma once

#include "platform/rtl/Set.h"
#include "platform/ui/MessageBox.h"

#include <cstdint>
#include <memory>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

// dkModalForm: a form's ShowModal that the handler ended (see ModalFormTimeout).
enum TDialogKind {
    dkMessageBox,
    dkPrintDialog,
    dkPrinterSetupDialog,
    dkDriverSettings,
    dkPopupMenu,
    dkModalForm
};

struct TMessageBoxRequest {
    String Text;
    String Caption;
    UINT Flags = MB_OK; // buttons | icon | default button

    UINT Buttons() const { return Flags & MB_TYPEMASK; }
    UINT Icon() const { return Flags & MB_ICONMASK; }
    // The result of the default button (what Enter gives).
    Integer DefaultResult() const;
};

// Options of the print dialog.
enum TPrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };
using TPrintDialogOptions = TSet<TPrintDialogOption>;

enum TPrintRange { prAllPages, prSelection, prPageNums };

// The print dialog: what it shows and, after OK, what the user chose. The printer is an
// index in Printer()->Printers(); DeviceMode is that printer's whole device-mode record
// (empty: its defaults), which the dialog's printer properties may change.
struct TPrintDialogRequest {
    TPrintDialogOptions Options;
    Integer MinPage = 0;
    Integer MaxPage = 0;
    TPrintRange PrintRange = prAllPages;
    Integer FromPage = 0;
    Integer ToPage = 0;
    Integer Copies = 1;
    bool Collate = false;
    bool PrintToFile = false;
    Integer PrinterIndex = -1;
    std::vector<BYTE> DeviceMode;
};

// The printer-setup dialog: the printer, and its paper, bin and orientation as the record's
// dmPaperSize, dmDefaultSource and dmOrientation (1 portrait, 2 landscape) give them.
struct TPrinterSetupRequest {
    Integer PrinterIndex = -1;
    SmallInt Orientation = 1;
    SmallInt PaperSize = 0;
    SmallInt DefaultSource = 0;
    std::vector<BYTE> DeviceMode;
};

// The printer driver's settings dialog (DocumentPropertiesW with DM_IN_PROMPT): the
// printer's whole record, which the answer changes in place.
struct TDriverSettingsRequest {
    String PrinterName;
    std::vector<BYTE> DeviceMode;
};

// A pop-up menu: its items in the order shown, sub-menu items after their parent with a
// deeper Level. The answer is the index of the chosen item, or -1 when the menu was
// dismissed; a disabled item or a separator cannot be chosen.
struct TPopupMenuEntry {
    String Caption; // as shown, accelerator marks included
    bool Enabled = true;
    bool Checked = false;
    bool Separator = false;
    bool HasPicture = false;
    Integer Level = 0;
    std::shared_ptr<const void> Picture; // the item's picture for the desktop's menu (a QImage)
};

struct TPopupMenuRequest {
    Integer X = 0; // screen position of the menu's top-left corner
    Integer Y = 0;
    std::vector<TPopupMenuEntry> Items;
};

class TDialogHandler {
public:
    virtual ~TDialogHandler() = default;
    // The result of the button that closed the box (IDOK, IDCANCEL, ...).
    virtual Integer MessageBox(const TMessageBoxRequest& request) = 0;
    virtual Integer PopupMenu(const TPopupMenuRequest& request) = 0;
    // True when the user confirmed; the request then holds the choices.
    virtual bool PrintDialog(TPrintDialogRequest& request) = 0;
    virtual bool PrinterSetupDialog(TPrinterSetupRequest& request) = 0;
    virtual bool DriverSettings(TDriverSettingsRequest& request) = 0;

    // A form's ShowModal is a real nested event loop that runs until the form closes. A
    // handler may bound it: after this many milliseconds (0: no bound) the form is ended
    // with mrAbort and ModalFormTimedOut is told its caption.
    virtual Integer ModalFormTimeout() const { return 0; }
    virtual void ModalFormTimedOut(const String& /*caption*/) {}
};

// The handler dialogs go to: the installed one, else the desktop's. Without a visible
// desktop (Qt's offscreen platform) and with nothing installed, the desktop handler shows
// nothing: a message box gives its default button's result (its text goes to standard
// error) and a dialog is cancelled.
TDialogHandler& DialogHandler();
// Installs a handler (nullptr: back to the desktop's) and returns the one it replaces.
TDialogHandler* SetDialogHandler(TDialogHandler* handler);

#pragma GCC visibility pop
