// SPDX-License-Identifier: MIT
// A print job being drawn: its pages go into a PDF whose pages are the physical paper, through
// a device context whose origin is the printable area's top-left corner and which is clipped
// to that area. The finished file is handed to the printer's driver.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/spool/PrinterDriver_p.h"

#include <memory>

namespace platform {
struct DeviceCaps;
}

namespace platform::spool {

// What GetDeviceCaps reports for a printer with this geometry.
DeviceCaps PrinterCaps(const DeviceGeometry& geometry, bool color);
// A device context that answers GetDeviceCaps for a printer and draws nowhere, for use
// between jobs. DeleteDC frees it.
HDC CreatePrinterInformationDC(const DeviceCaps& caps);

class PrintJob {
public:
    // Starts the first page. Raises EPrinter when the document cannot be created.
    PrintJob(const DeviceCaps& caps, const String& title);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    HDC Handle() const { return dc_; }
    void NewPage();
    // Ends the document and returns the path of the finished PDF, which lives as long as the
    // job. Raises EPrinter when the document could not be written.
    std::string Finish();

private:
    struct Document;
    std::unique_ptr<Document> doc_;
    HDC dc_ = nullptr;
};

} // namespace platform::spool
