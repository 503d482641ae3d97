// SPDX-License-Identifier: MIT
// A printer's driver: what the printer offers (its model), how a device-mode record is
// validated against it, the device geometry a record gives and where a finished job goes.
// Backends (virtual printers, the built-in PDF printer, CUPS queues) differ only in how they
// learn the model, what their record's private part holds and how they deliver a job.
#pragma once

#include "platform/spool/DevMode.h"
#include "platform/spool/FormsFile_p.h"
#include "platform/spool/WinSpool.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::spool {

// A paper the driver lists. Sizes are portrait, in the model's units.
struct Paper {
    WORD number = 0;
    String name;
    LONG width = 0;
    LONG height = 0;
    TRect printable;      // within the sheet: left, top, right, bottom
    std::string media;    // the scheduler's media keyword; empty for other drivers
    std::string mediaCol; // the scheduler's media-col value for it, without the source
    bool form = false;    // added through AddFormW
};

struct Bin {
    WORD number = 0;
    String name;
    std::string source; // the scheduler's media-source keyword; empty for other drivers
};

struct Resolution {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct DriverModel {
    String driverName;
    WORD driverVersion = 1;
    // Paper sizes are in these units: pixels at the printer's resolution for virtual printers,
    // hundredths of a millimetre (2540 per inch) for the others.
    LONG unitsPerInchX = 2540;
    LONG unitsPerInchY = 2540;
    std::vector<Paper> papers; // never empty
    WORD defaultPaper = 0;
    std::vector<Bin> bins;
    WORD defaultBin = 0;
    std::vector<Resolution> resolutions; // never empty
    Resolution defaultResolution;
    DWORD fields = 0; // the dmFields members the driver supports
    bool color = false;
    bool colorByDefault = false;
    bool duplex = false;
    SHORT duplexByDefault = DMDUP_SIMPLEX;
    LONG maxCopies = 1;
    bool collate = false;
    // The driver lists the user's forms for this printer (FormsFile_p.h) as papers of its own,
    // those whose size lies within these bounds (0.001 mm, portrait; 0: no bound).
    bool forms = false;
    SIZE formMin;
    SIZE formMax;
    WORD privateSize = 0;
};

// What GetDeviceCaps reports for a record: all in device pixels, following the record's
// paper, orientation and resolution.
struct DeviceGeometry {
    LONG dpiX = 0;
    LONG dpiY = 0;
    LONG physicalWidth = 0;
    LONG physicalHeight = 0;
    LONG offsetX = 0; // printable area's left edge, from the sheet's left edge
    LONG offsetY = 0; // printable area's top edge, from the sheet's top edge
    LONG printableWidth = 0;
    LONG printableHeight = 0;
};

// A validated record, decoded: what a job asks of the printer.
struct JobSettings {
    Paper paper;
    bool landscape = false;
    std::optional<Bin> bin;
    Resolution resolution;
    LONG copies = 1;
    bool collate = false;
    SHORT duplex = DMDUP_SIMPLEX;
    bool color = false;
    std::vector<BYTE> privatePart;
};

// A finished job: its PDF file and what it was printed with.
struct FinishedJob {
    std::string pdfPath;
    String title;
    JobSettings settings;
};

class PrinterDriver {
public:
    explicit PrinterDriver(String printerName);
    virtual ~PrinterDriver();
    PrinterDriver(const PrinterDriver&) = delete;
    PrinterDriver& operator=(const PrinterDriver&) = delete;

    const String& PrinterName() const { return name_; }
    // The model, learnt on first use; nullptr when the printer cannot be described
    // (LoadError says why).
    const DriverModel* Model();
    const String& LoadError() const { return loadError_; }

    // Whole records (public part then private part), always of RecordSize() bytes.
    std::size_t RecordSize();
    std::vector<BYTE> DefaultRecord();
    // The driver's validation: defaults completed by what `input` sets and the driver accepts.
    std::vector<BYTE> Merge(std::span<const BYTE> input);
    DeviceGeometry Geometry(std::span<const BYTE> record);
    JobSettings Settings(std::span<const BYTE> record);

    // The printer's own settings that the private part keeps (WinSpool.h PrinterChoices).
    virtual std::vector<PRINTER_CHOICE> Choices() { return {}; }
    // The value a whole record sets for `key`; empty for none.
    virtual std::string Choice(std::span<const BYTE> /*record*/, const std::string& /*key*/) { return {}; }
    // The record with `key` set to `value` (empty: removed); nullopt when the printer lists no
    // such key or value.
    virtual std::optional<std::vector<BYTE>>
    WithChoice(std::span<const BYTE> /*record*/, const std::string& /*key*/, const std::string& /*value*/)
    {
        return std::nullopt;
    }

    // Forms (only when the model keeps forms), in the user's forms file: a form added here is
    // listed by this printer's driver in every program, until it is deleted. Sizes in 0.001 mm.
    bool AddForm(const FORM_INFO_1W& form);
    bool SetForm(const String& name, const FORM_INFO_1W& form);
    bool DeleteForm(const String& name);

    // Hands a finished job to the printer; raises EPrinter when the printer refuses it.
    virtual void Deliver(const FinishedJob& job) = 0;

protected:
    // Describes the printer; nullopt with `error` set when it cannot.
    virtual std::optional<DriverModel> Load(String& error) = 0;
    // The private part of a default record, privateSize bytes.
    virtual std::vector<BYTE> DefaultPrivatePart(const DriverModel& model);
    // The private part validated: `input` has exactly privateSize bytes.
    virtual std::vector<BYTE> ValidPrivatePart(const DriverModel& model, std::span<const BYTE> input);
    // Completes a user form's paper (number, name, size and printable area set) with what the
    // backend needs to print on it.
    virtual void DescribeForm(Paper&) {}

private:
    // Lists the user's forms for this printer after its own papers, when the file changed.
    void ListForms();
    bool TakesSize(const SIZE& size) const;

    String name_;
    std::optional<DriverModel> model_;
    std::vector<Paper> ownPapers_; // the papers the driver has without the user's forms
    std::shared_ptr<const StoredForms> formsListed_;
    bool loaded_ = false;
    String loadError_;
};

// Pixels for a length in the model's units.
LONG UnitsToPixels(LONG units, LONG dpi, LONG unitsPerInch);

// The first `limit` characters of `text`, stopping at a zero character.
String FixedField(std::u16string_view text, std::size_t limit);

} // namespace platform::spool
