// SPDX-License-Identifier: MIT
// The print dialog and the printer-setup dialog over the platform's printer object.
//
// Execute fills a request (DialogSeam.h) from the dialog's properties and the printer
// object's current printer and record, fires OnShow, hands the request to the dialog handler
// (a Qt dialog on a desktop, a script in tests), fires OnClose, and after OK adopts the
// chosen printer and record into the printer object (Printer()->SetPrinter) and takes the
// choices into its properties. Without a printer installed nothing is shown and Execute
// returns false.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Event.h"
#include "platform/ui/DialogSeam.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TCommonDialog : public TComponent {
    QVPREV_CLASS(TCommonDialog, TComponent);

public:
    explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

    // True when the user confirmed the dialog.
    virtual bool Execute() = 0;

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;
};

class TPrintDialog : public TCommonDialog {
    QVPREV_CLASS(TPrintDialog, TCommonDialog);

public:
    explicit TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

    TPrintDialogOptions Options() const { return FOptions; }
    void SetOptions(TPrintDialogOptions Value) { FOptions = Value; }
    Integer FromPage() const { return FFromPage; }
    void SetFromPage(Integer Value) { FFromPage = Value; }
    Integer ToPage() const { return FToPage; }
    void SetToPage(Integer Value) { FToPage = Value; }
    Integer MinPage() const { return FMinPage; }
    void SetMinPage(Integer Value) { FMinPage = Value; }
    Integer MaxPage() const { return FMaxPage; }
    void SetMaxPage(Integer Value) { FMaxPage = Value; }
    TPrintRange PrintRange() const { return FPrintRange; }
    void SetPrintRange(TPrintRange Value) { FPrintRange = Value; }
    Integer Copies() const { return FCopies; }
    void SetCopies(Integer Value) { FCopies = Value; }
    bool Collate() const { return FCollate; }
    void SetCollate(bool Value) { FCollate = Value; }
    bool PrintToFile() const { return FPrintToFile; }
    void SetPrintToFile(bool Value) { FPrintToFile = Value; }

    // The chosen page range is kept within MinPage .. MaxPage (From no greater than To) when
    // the dialog offers page numbers. The copies and collation go into the adopted record.
    bool Execute() override;

private:
    TPrintDialogOptions FOptions;
    Integer FFromPage = 0;
    Integer FToPage = 0;
    Integer FMinPage = 0;
    Integer FMaxPage = 0;
    TPrintRange FPrintRange = prAllPages;
    Integer FCopies = 1;
    bool FCollate = false;
    bool FPrintToFile = false;
};

class TPrinterSetupDialog : public TCommonDialog {
    QVPREV_CLASS(TPrinterSetupDialog, TCommonDialog);

public:
    explicit TPrinterSetupDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

    // The paper, bin and orientation chosen go into the record, which the printer's driver
    // validates before the printer object adopts it.
    bool Execute() override;
};

#pragma GCC visibility pop
