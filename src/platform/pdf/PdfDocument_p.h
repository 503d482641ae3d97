// SPDX-License-Identifier: MIT
// A PDF document as a paint device: a painter begun on it draws the current page, NewPage
// writes that page to the file and starts the next, Finish writes the fonts, the page tree
// and the cross-reference table. Each page goes to the file as it ends, so the document
// holds one page's content at a time.
#pragma once

#include "platform/rtl/System.h"

#include <QPaintDevice>

#include <memory>

class QIODevice;

namespace platform::pdf {

class PdfPaintEngine;

class PdfDocument final : public QPaintDevice {
public:
    // Pages of `pixels` device pixels at dpiX x dpiY, written to `out` (which stays the
    // caller's and must be open for writing).
    PdfDocument(QIODevice& out, QSize pixels, int dpiX, int dpiY, const String& title);
    ~PdfDocument() override;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    QPaintEngine* paintEngine() const override;
    // Ends the current page and starts the next one.
    void NewPage();
    // Ends the last page and the document (the painter must have ended). False when writing
    // failed at any point.
    bool Finish();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    void EndPage();

    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace platform::pdf
