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

    TPrintDialogOptions Options() const { return options_; }
    void SetOptions(TPrintDialogOptions Value) { options_ = Value; }
    Integer FromPage() const { return fromPage_; }
    void SetFromPage(Integer Value) { fromPage_ = Value; }
    Integer ToPage() const { return toPage_; }
    void SetToPage(Integer Value) { toPage_ = Value; }
    Integer MinPage() const { return minPage_; }
    void SetMinPage(Integer Value) { minPage_ = Value; }
    Integer MaxPage() const { return maxPage_; }
    void SetMaxPage(Integer Value) { maxPage_ = Value; }
    TPrintRange PrintRange() const { return printRange_; }
    void SetPrintRange(TPrintRange Value) { printRange_ = Value; }
    Integer Copies() const { return copies_; }
    void SetCopies(Integer Value) { copies_ = Value; }
    bool Collate() const { return collate_; }
    void SetCollate(bool Value) { collate_ = Value; }
    bool PrintToFile() const { return printToFile_; }
    void SetPrintToFile(bool Value) { printToFile_ = Value; }

    // The chosen page range is kept within MinPage .. MaxPage (From no greater than To) when
    // the dialog offers page numbers. The copies and collation go into the adopted record.
    bool Execute() override;

private:
    TPrintDialogOptions options_;
    Integer fromPage_ = 0;
    Integer toPage_ = 0;
    Integer minPage_ = 0;
    Integer maxPage_ = 0;
    TPrintRange printRange_ = prAllPages;
    Integer copies_ = 1;
    bool collate_ = false;
    bool printToFile_ = false;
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
