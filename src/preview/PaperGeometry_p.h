// SPDX-License-Identifier: MIT
// The arithmetic of the engine's paper geometry: printer pixels to the paper unit (tenths of
// a millimetre), the unprintable strips, the printable area and the paper ratio. Pure
// functions, so that they can be checked on given capability values.
#pragma once

#include "platform/rtl/System.h"

namespace qvprev {

// Halves round away from zero. The sum X +/- 0.5 is formed in extended precision and cut
// without being rounded to double first, so 0.49999999999999994 gives 0. Values beyond the
// 32-bit range saturate; NaN gives 0.
Integer Roundoff(double x);

// Device pixels at a resolution to the paper unit: pixels * 254 / dpi, the product an exact
// integer one, the quotient cut toward zero (Trunc) or rounded toward plus infinity (Ceil).
// A resolution of 0 or less gives 0.
Integer PixelsToPaperTrunc(Integer pixels, Integer dpi);
Integer PixelsToPaperCeil(Integer pixels, Integer dpi);

// What the linked printer-settings component reports, in printer pixels and dots per inch.
// The right and bottom offsets are edge positions measured from the paper's left and top.
struct PrinterPixelMetrics {
    Integer paperWidth = 0;
    Integer paperHeight = 0;
    Integer pageWidth = 0;
    Integer pageHeight = 0;
    Integer leftOffset = 0;
    Integer topOffset = 0;
    Integer rightOffset = 0;
    Integer bottomOffset = 0;
    Integer xResolution = 0;
    Integer yResolution = 0;
};

// The geometry derived from them.
struct PaperGeometry {
    // Printer pixels.
    Integer qvPaperWidth = 0, qvPaperHeight = 0, qvPageWidth = 0, qvPageHeight = 0;
    Integer xResolution = 0, yResolution = 0;
    // Unprintable strips of the page as drawn (swapped side for side with inverse printing).
    Integer paperLO = 0, paperTO = 0, paperRO = 0, paperBO = 0;
    // Paper unit.
    Integer paperWidth = 0, paperHeight = 0, pageWidth = 0, pageHeight = 0;
    Integer leftOffset = 0, topOffset = 0, rightOffset = 0, bottomOffset = 0;
};

// The geometry of the printer's paper. When `designed` is given (a paper size, already
// turned to the printer's orientation, for which a static document was designed) it becomes
// the drawing paper: the strips keep their physical widths and the printable area is what
// lies between them.
PaperGeometry ComputePaperGeometry(const PrinterPixelMetrics& printer, bool inversePrint,
                                   const TSize* designed = nullptr);

// Paper height / paper width. Without a width (no printer and no paper record yet) the
// ratio of an A4 sheet, 297 / 210, so that nothing divides by zero.
double PaperRatio(Integer paperWidth, Integer paperHeight);

} // namespace qvprev
