// SPDX-License-Identifier: MIT
// The process-wide printer object: one current printer, one device-mode block, one device
// context and the print job drawn on it.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/System.h"
#include "platform/spool/GlobalMemory.h"

#include <memory>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

// The orientation of a printed page, as the toolkit's printer settings name it.
enum TPrinterOrientation : Byte { poPortrait = 0, poLandscape = 1 };

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Every printer in the spooler's order, hidden ones included (as EnumPrintersW lists them).
    const std::vector<String>& Printers() const;
    // The current printer's index; the system's default printer until one is chosen. -1 only
    // when there is no printer.
    Integer PrinterIndex() const;
    // Selects a printer with its default settings; -1 selects the system's default printer.
    // Raises EPrinter for an index out of range or while printing.
    void SetPrinterIndex(Integer index);

    // The current printer's device (printer name), driver and port strings and the handle of
    // the printer object's own device-mode block (dmSize + dmDriverExtra bytes). The block
    // stays the printer object's: a caller may lock it and change it in place. Raises EPrinter
    // when there is no printer.
    void GetPrinter(String& device, String& driver, String& port, HGLOBAL& deviceMode);
    // Adopts the printer named `device` (driver and port are the printer's own and are not
    // consulted) and the block `deviceMode`, which the printer object then owns and frees; with
    // 0 it discards its block and builds a fresh one holding the printer's defaults. The
    // device context follows on its next use. Raises EPrinter for a printer that is not
    // installed or while printing.
    void SetPrinter(const String& device, const String& driver, const String& port, HGLOBAL deviceMode);

    // Reads the printer list afresh (RefreshPrinters) and keeps the current printer when it is
    // still there. Raises EPrinter while printing.
    void Refresh();

    // The device context of the current printer and record. GetDeviceCaps gives the
    // resolution, the physical page, the printable area and its offsets as the record's paper,
    // orientation and resolution say (landscape: the sheet turned 90 degrees counter-
    // clockwise). Its origin is the printable area's top-left corner, and it is clipped to that
    // area. Between jobs it draws nowhere; while printing it draws on the job's page, and the
    // handle changes at BeginDoc and EndDoc. Raises EPrinter when there is no printer.
    HDC Handle() const;
    // The canvas on Handle(); the same object for the printer object's life.
    TCanvas* Canvas() const;
    Integer PageWidth() const;  // HORZRES
    Integer PageHeight() const; // VERTRES

    // The job's title, given to the printer at BeginDoc.
    const String& Title() const;
    void SetTitle(const String& title);
    // Starts a job on the current printer with the current record; page 1 begins. The job is
    // rendered to a PDF whose pages are the physical paper. Raises EPrinter while printing.
    void BeginDoc();
    // Ends the page and begins the next. Raises EPrinter when not printing.
    void NewPage();
    // Ends the job and hands its document to the printer. Raises EPrinter when not printing,
    // or, after the job has been cleared away, when the printer refused the document.
    void EndDoc();
    // Ends the job and discards its document; nothing when not printing.
    void Abort();
    bool Printing() const;
    bool Aborted() const;
    // The page being drawn (1 at BeginDoc); 0 when not printing.
    Integer PageNumber() const;

private:
    struct State;
    std::unique_ptr<State> FState;
};

// The process's printer object.
TPrinter* Printer();

#pragma GCC visibility pop
