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

#include "platform/ui/MessageBox.h"

#include <cstdint>

// dkModalForm: a form's ShowModal that the handler ended (see ModalFormTimeout).
enum TDialogKind { dkMessageBox, dkPrintDialog, dkPrinterSetupDialog, dkModalForm };

struct TMessageBoxRequest {
    String Text;
    String Caption;
    UINT Flags = MB_OK;  // buttons | icon | default button

    UINT Buttons() const { return Flags & MB_TYPEMASK; }
    UINT Icon() const { return Flags & MB_ICONMASK; }
    // The result of the default button (what Enter gives).
    Integer DefaultResult() const;
};

// Options of the print dialog.
enum TPrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };
using TPrintDialogOptions = std::uint32_t;  // bit n = option n
constexpr TPrintDialogOptions PrintDialogOptionBit(TPrintDialogOption o) { return 1u << o; }

enum TPrintRange { prAllPages, prSelection, prPageNums };

struct TPrintDialogRequest {
    // Shown.
    TPrintDialogOptions Options = 0;
    Integer MinPage = 0;
    Integer MaxPage = 0;
    // Shown, and after OK what the user chose.
    TPrintRange PrintRange = prAllPages;
    Integer FromPage = 0;
    Integer ToPage = 0;
    Integer Copies = 1;
    bool Collate = false;
    bool PrintToFile = false;
    Integer PrinterIndex = -1;  // index in Printer()->Printers()
};

// What the printer-setup dialog shows and, after OK, what the user chose.
struct TPrinterSetupRequest {
    Integer PrinterIndex = -1;  // index in Printer()->Printers()
    SmallInt Orientation = 1;   // the record's dmOrientation: 1 portrait, 2 landscape
    SmallInt PaperSize = 0;     // the record's dmPaperSize
    SmallInt DefaultSource = 0; // the record's dmDefaultSource
};

class TDialogHandler {
public:
    virtual ~TDialogHandler() = default;
    // The result of the button that closed the box (IDOK, IDCANCEL, ...).
    virtual Integer MessageBox(const TMessageBoxRequest& request) = 0;
    // True when the user confirmed; the request then holds the choices.
    virtual bool PrintDialog(TPrintDialogRequest& request) = 0;
    virtual bool PrinterSetupDialog(TPrinterSetupRequest& request) = 0;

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
