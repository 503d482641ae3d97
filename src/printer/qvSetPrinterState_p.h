// SPDX-License-Identifier: MIT
// The printer-settings component's fields, under the names the component gives them, and the
// steps of its operations that work on them: name matching, the device-mode life cycle, the
// device-mode members, user forms, dialogs and form data. The installed header only declares
// this struct, so the component's layout does not change with them.
#pragma once

#include "printer/DevModeLock_p.h"
#include "printer/qvSetPrinter.h"

#include <cstddef>
#include <memory>
#include <vector>

// Hidden, as its declaration in the class says.
struct TqvSetPrinter::State {
    using DevModeLock = qvprinter::DevModeLock;

    explicit State(TqvSetPrinter& Component)
        : FComponent(Component), FPrinterList(std::make_unique<TStringList>()),
          FPaperList(std::make_unique<TStringList>()), FBinList(std::make_unique<TStringList>())
    {
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // User paper forms.
    bool AddUserForm(const String& Name, Integer CustomW, Integer CustomH);
    bool CheckPaperSize(Integer CustomW, Integer CustomH) const;

    // Dialogs.
    bool ExecutePropertiesDialog();
    void DoSetupDialogShow(TObject* Sender);
    void DoSetupDialogClose(TObject* Sender);

    // Name matching over a fresh enumeration (which also updates FPrintersCount).
    Integer FindPrinterIndex(const String& Name) const;
    String FindPrinterName(const String& Name) const;
    String CurrentPlatformPrinterName() const;

    // Device-mode life cycle.
    void GetPlatformPrinter() const;
    void SelectPrinter();
    DevModeLock LockDevMode();
    bool UpdateDevMode(DEVMODEW* DevMode, std::size_t Size);
    void StoreSettings();
    bool RestoreSettings();
    void HandBackDevMode();
    void TakeStoredCopy(const DevModeLock& lock);

    // Device-mode members.
    DevModeLock LockCurrentRecord() const;
    template <class Read> Integer ReadMember(Integer Default, Read read) const;
    template <class Change> void WriteMember(DWORD RequiredField, Change change);
    Integer GetCapability(Integer Index) const;
    bool FindPaperNumber(const String& Name, Integer& Number) const;

    // Form data.
    void ReadDevDataSize(TReader& Reader);
    void WriteDevDataSize(TWriter& Writer);
    void ReadDevData(TStream& Stream);
    void WriteDevData(TStream& Stream);
    void ReadDesignValue(TReader& Reader);
    void WriteDesignValue(TWriter& Writer);

    TqvSetPrinter& FComponent;

    // What the component last copied from Printer(): device, driver and port strings and
    // the handle of its device-mode block. Refreshed by readers too, hence mutable.
    mutable String ADevice;
    mutable String ADriver;
    mutable String APort;
    mutable HGLOBAL hPrtHandle = 0;

    TqvPrinterProperties* FProperties = nullptr;
    // The user paper form last set; the name of a paper number that reads negative.
    String FCustomPaperName;
    // The stored copy's size; while a stream is read, the size its DevDataSize announced,
    // which ADevData's length must match.
    Integer DevSize = 0;
    // The stored copy: a whole device-mode record; empty when there is none.
    std::vector<Byte> ASettings;
    // Printers at the last successful enumeration; 0 makes the component inert.
    mutable Integer FPrintersCount = 0;
    String FPrinterName;
    String FdsPrinterName;
    Integer FPrinterNumber = 0;
    // The cached orientation as stored (0 portrait, 1 landscape; another value read from a
    // stream is kept and applies neither).
    Byte FOrientation = 0;
    String FPaperName;
    Integer FPaperNumber = 0;
    Integer FBinNumber = 0;
    Integer FDriverVersion = 0;
    std::unique_ptr<TStringList> FPrinterList;
    std::unique_ptr<TStringList> FPaperList;
    std::unique_ptr<TStringList> FBinList;
};
