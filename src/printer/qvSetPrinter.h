// SPDX-License-Identifier: MIT
// TqvSetPrinter: one printer choice and one set of printer settings, kept apart from the
// process-wide printer object and re-established on it before every change.
//
// The component holds a printer name, a byte copy of that printer's whole device-mode record
// (public and driver-private part; the "stored copy") and the orientation, paper number and
// bin number last taken from it. Every writer first pushes this component's printer and stored
// copy into Printer(), changes one member, lets the driver validate the record and takes a new
// stored copy; so several components (the preview engine's internal "Default" instance and
// one placed by the application) can hold different printers and settings.
//
// Use at run time:
//
//   TqvSetPrinter* sp = new TqvSetPrinter(owner);     // selects nothing yet
//   sp->SetPrinterName(u"laser");                     // the installed "Laser" (ASCII case aside)
//   sp->SetPaperName(u"A4");                          // true when the driver took it
//   sp->SetOrientation(poLandscape);
//   sp->CallSetting();                                // Printer() now prints with these settings
//   sp->SaveToFile(u"print.dat");                     // and a new component reads them back
//
// Form data: the component streams its PrinterName, then DevDataSize, ADevData (the stored
// copy) and DesignValue (raw name, orientation, paper name, paper number, bin number, driver
// version). TStream::WriteComponent / ReadComponent carry it, and ComponentToText /
// TextToComponent (platform/rtl/ObjectText.h) give the text snapshot the preview engine keeps;
// reading ends in Loaded, which applies what was read to Printer().
//
// With no printer installed the component is inert: readers give fixed defaults, writers do
// nothing and the Boolean operations return false. The component raises nothing of its own;
// errors of the platform (a settings file that cannot be created or opened) reach the caller.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Event.h"
#include "platform/rtl/StringList.h"
#include "platform/spool/DevMode.h"
#include "platform/spool/GlobalMemory.h"
#include "platform/spool/Printers.h"

#include <cstddef>
#include <memory>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TReader;
class TWriter;
class TStream;

// The published, always empty Properties of a TqvSetPrinter.
class TqvPrinterProperties : public TPersistent {
    QVPREV_CLASS(TqvPrinterProperties, TPersistent);
};

// Fired after the printer driver's settings dialog returned: ID 1 when the user accepted
// (OK), 2 otherwise.
using TqvPrtDialogCloseEvent = TEvent<void(TObject* Sender, Integer ID)>;

class TqvSetPrinter : public TComponent {
    QVPREV_CLASS(TqvSetPrinter, TComponent);

public:
    explicit TqvSetPrinter(TComponent* AOwner);
    ~TqvSetPrinter() override;

    void DefineProperties(TFiler& Filer) override;
    // After reading: selects the stored printer and applies the stored settings to Printer().
    void Loaded() override;

    // --- Printer choice -------------------------------------------------------------------

    // Always nullptr.
    TqvPrinterProperties* Properties() const;

    // The installed printer that the chosen name matches, as the spooler spells it; empty
    // with no printer. Matching ignores ASCII case; a name that equals an installed one wins,
    // otherwise the first installed name contained in the chosen one.
    String PrinterName() const;
    // Selects the printer that Value matches, or the system's default printer when none does,
    // and applies the stored settings to it; fires OnPrinterChange when the name changed.
    // While the component is being read only the name is taken.
    void SetPrinterName(const String& Value);
    // Fired by SetPrinterName and SetPrinterNumber when the selected printer's name changed.
    TNotifyEvent OnPrinterChange;

    // A fresh count of the spooler's printers, hidden ones included.
    Integer PrintersCount() const;

    // The printer the stored copy belongs to.
    const String& dsPrinterName() const;
    void SetdsPrinterName(const String& Value);

    // Index of the selected printer in Printer()->Printers() (the spooler's order, hidden
    // printers included). An index out of range selects the system's default printer.
    Integer PrinterNumber() const;
    void SetPrinterNumber(Integer Value);

    // The visible printers' names, sorted case-insensitively. The same list object on every
    // call, refilled; owned by the component.
    TStringList* PrinterList() const;

    // Adopts the printer that Printer() currently has (after a print or setup dialog changed
    // it). GetFlag true: select it with its default settings and keep the stored copy for the
    // next change. GetFlag false: adopt Printer()'s current record; for another printer than
    // the stored copy's, only orientation, paper and bin carry over onto its defaults.
    void GetPrinterInfo(bool GetFlag);
    // Selects this component's printer on Printer() and applies the stored settings.
    void CallSetting();

    // --- Device-mode members of Printer()'s current record ----------------------------------
    // Readers report the record Printer() holds (this component's after its own writes,
    // CallSetting or GetPrinterInfo). Writers re-establish this component's printer and stored
    // copy, change the member when the driver supports it (dmFields), let the driver validate
    // the record and take a new stored copy. Setters named like a property also report
    // whether the value read back afterwards equals the one asked for.

    Integer PaperNumber() const;
    // Stores the low 16 bits; clears the custom length and width bits of dmFields.
    bool SetPaperNumber(Integer Value);
    TPrinterOrientation Orientation() const;
    bool SetOrientation(TPrinterOrientation Value);
    Integer BinNumber() const;
    void SetBinNumber(Integer Value);
    // 1 monochrome, 2 colour.
    Integer Color() const;
    void SetColor(Integer Value);
    // 0 off, 1 on; written only while Copies is 2 or more.
    Integer Collate() const;
    void SetCollate(Integer Value);
    // Writing 1 or less also switches collation off.
    Integer Copies() const;
    void SetCopies(Integer Value);
    // 1 simplex, 2 long edge, 3 short edge.
    Integer Duplex() const;
    void SetDuplex(Integer Value);
    Integer DriverVersion() const;
    // Bits per pixel of the printer's device context when the record asks for colour, else 0.
    Integer ColorBit() const;

    // The driver's name of the current paper; for a paper number that reads negative, the
    // name of the user paper form last set. Setting looks the name up exactly (case matters).
    String PaperName() const;
    bool SetPaperName(const String& Value);
    // The driver's name of the current bin; setting looks the name up exactly.
    String BinName() const;
    bool SetBinName(const String& Value);

    // Printer()'s device context for its current record, in device pixels (dots per inch for
    // the resolutions). BottomOffset and RightOffset are the printable area's bottom and right
    // edges measured from the paper's top and left edges.
    Integer YResolution() const;
    Integer XResolution() const;
    Integer PaperWidth() const;
    Integer PaperHeight() const;
    Integer PageWidth() const;
    Integer PageHeight() const;
    Integer TopOffset() const;
    Integer BottomOffset() const;
    Integer LeftOffset() const;
    Integer RightOffset() const;

    // The driver's paper and bin names in its order (duplicates kept). The same list object on
    // every call, refilled; owned by the component.
    TStringList* PaperList();
    TStringList* BinList();

    // --- Settings files ---------------------------------------------------------------------

    // Writes the component stream to AFile, replacing the file as a whole. False with no
    // printer or when the disk is full or has no free inode (the earlier file then stays
    // whole); EFCreateError when the file cannot be created.
    bool SaveToFile(const String& AFile);
    // Reads a component stream from AFile into this component and applies it. False with no
    // printer, no such file, or a stream that cannot be read whole (the component then stays
    // as it was); EFOpenError when the file exists but cannot be opened.
    bool LoadFromFile(const String& AFile);

    // --- User paper forms ---------------------------------------------------------------------
    // A paper the driver does not list (a continuous form, an envelope, a slip) as a named form
    // in the spooler's forms database for this component's printer. The form stays there,
    // for every program of the user, after the component is gone, until it is deleted.

    // Adds (or resizes) the form UserPaperName, CustomW x CustomH in 0.1 mm portrait, selects
    // it and returns whether Printer()'s page then measures that size within 0.2 mm (the
    // orientation taken into account). A printer that takes no user forms keeps its paper with
    // the length and width asked for. Names have at most 31 characters (they must fit
    // dmFormName): a longer one is refused with false and nothing changes. False with no
    // printer.
    bool SetUserPaper(const String& UserPaperName, Integer CustomW, Integer CustomH);
    // Deletes the form UserPaperName; true when it was deleted. False for a name the driver
    // does not list, for the driver's own papers and with no printer. The device mode keeps
    // its paper number.
    bool DeleteUserPaper(const String& UserPaperName);

    // --- Dialogs ----------------------------------------------------------------------------

    // The printer-setup dialog (printer, paper, source, orientation), opened with this
    // component's printer and stored settings. True when the user accepted: the component has
    // then taken the chosen printer and settings as its own (no OnPrinterChange). Cancelled,
    // or with no printer (nothing shown): false, nothing changes.
    bool ShowSetupDialog();
    // Fired while the printer-setup dialog is shown and when it closes; Sender is the dialog
    // (a TPrinterSetupDialog), not the component.
    TNotifyEvent OnSetupDialogShow;
    TNotifyEvent OnSetupDialogClose;

    // The printer driver's settings dialog, opened with this component's stored settings.
    // True when the user accepted: the accepted record becomes the stored copy. Fires
    // OnDialogClose once with (this, 1) after OK and (this, 2) otherwise; with no printer
    // nothing is shown, the result is false and no event fires.
    bool ShowDialog();
    TqvPrtDialogCloseEvent OnDialogClose;

private:
    // The component's fields and the steps it is built from (printer/qvSetPrinterState_p.h):
    // kept out of this header, so that a change to them leaves the class that programs were
    // built against as it is.
    struct [[gnu::visibility("hidden")]] State;
    std::unique_ptr<State> FState;
};

#pragma GCC visibility pop
