// SPDX-License-Identifier: MIT
// Postal-code boxes: seven digits in a row of boxes (portrait) or a column (landscape), in
// the standard size and an enlarged one.
#include "preview/qvPrev.h"

#include "printer/qvSetPrinter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The numbers of one size, in paper units. Boxes are given as they stand in portrait
// (width across, height down); in landscape the two swap.
struct ZipNumbers {
    Integer thickPen;      // boxes 1 to 3 and the hyphen
    Integer thinPen;       // boxes 4 to 7
    Integer pitch;         // from one box to the next
    Integer fourth;        // from box 1 to box 4
    Integer width, height; // a box in portrait
    Integer portraitLeft;  // the row's left edge, from the page's right edge
    Integer portraitTop;   // the row's top
    Integer landscapeLeft; // the column's left edge, from the page's right edge
    Integer landscapeTop;  // the column's top, from the page's bottom edge
    Integer hyphenAcross;  // the hyphen: its distance from the boxes' top (left) edge,
    Integer hyphenFrom;    //   its ends along the row (column)
    Integer hyphenTo;
    Integer landscapeHyphenTo;
    Integer digitDrop; // portrait digits are centred in boxes lowered by this
};

constexpr ZipNumbers kZipOut{5, 2, 70, 216, 60, 85, 552, 120, 205, 552, 40, 200, 214, 215, 0};
constexpr ZipNumbers kZipOutEx{7, 3, 120, 370, 105, 138, 1007, 185, 323, 1007, 65, 345, 368, 367, 2};

constexpr TColor kPrintedOutline = TColor(0x0000FF);
constexpr TColor kPreviewOutline = TColor(0xAAAAFF);

// The half-width digits of Zip, in order.
String DigitsOf(const String& Zip)
{
    String digits;
    for (char16_t c : TCustomqvPrev::ToHankaku(Zip))
        if (c >= u'0' && c <= u'9')
            digits.push_back(c);
    return digits;
}

void DrawZip(TCustomqvPrev& prev, const ZipNumbers& n, const String& Zip, Integer OffsetX, Integer OffsetY,
             bool PrtOut, Integer DispOffsetY)
{
    TCanvas* canvas = prev.Canvas();
    if (!canvas)
        return;
    prev.PenColor(PrtOut ? kPrintedOutline : kPreviewOutline);
    prev.PenStyle(psSolid);
    prev.PenWidth(n.thickPen);
    if (!prev.Printing()) {
        OffsetX = 0;
        OffsetY = 0;
    }
    const TqvSetPrinter* settings = prev.qvSetPrinter();
    const bool landscape = settings && settings->Orientation() == poLandscape;
    const Int64 x0 = landscape ? Int64(OffsetX) + prev.ViewWidth() - n.landscapeLeft + DispOffsetY
                               : Int64(OffsetX) + prev.ViewWidth() - n.portraitLeft;
    const Int64 y0 = landscape ? Int64(OffsetY) + prev.ViewHeight() - n.landscapeTop
                               : Int64(OffsetY) + n.portraitTop + DispOffsetY;
    // Box k from 0 to 6: its start along the row (column) from the origin.
    auto start = [&](int k) { return k < 3 ? Int64(k) * n.pitch : n.fourth + Int64(k - 3) * n.pitch; };

    if (!prev.Printing() || PrtOut) {
        for (int k = 0; k < 7; ++k) {
            if (k == 3)
                prev.PenWidth(n.thinPen);
            const Int64 s = start(k);
            if (landscape)
                prev.RectLine(SaturatedInteger(x0), SaturatedInteger(x0 + n.height), SaturatedInteger(y0 + s),
                              SaturatedInteger(y0 + s + n.width));
            else
                prev.RectLine(SaturatedInteger(x0 + s), SaturatedInteger(x0 + s + n.width),
                              SaturatedInteger(y0), SaturatedInteger(y0 + n.height));
            if (k == 2) {
                if (landscape)
                    prev.Line(SaturatedInteger(x0 + n.hyphenAcross), SaturatedInteger(x0 + n.hyphenAcross),
                              SaturatedInteger(y0 + n.hyphenFrom),
                              SaturatedInteger(y0 + n.landscapeHyphenTo));
                else
                    prev.Line(SaturatedInteger(x0 + n.hyphenFrom), SaturatedInteger(x0 + n.hyphenTo),
                              SaturatedInteger(y0 + n.hyphenAcross), SaturatedInteger(y0 + n.hyphenAcross));
            }
        }
    }

    const TSize zero = canvas->TextExtent(u"0");
    const String digits = DigitsOf(Zip);
    const int count = int(std::min<std::size_t>(digits.size(), 7));
    // In landscape each digit is turned by 270 degrees, its reference point on the right of
    // the turned glyph: across the column by half the box plus half the digit's height (and
    // 3 more), along it by half the box less half the digit's width.
    const Int64 across = Int64(n.height / 2.0 + zero.cy / 2.0) + 3;
    const Int64 along = Int64(n.width / 2.0 - zero.cx / 2.0);
    for (int k = 0; k < count; ++k) {
        const String digit(1, digits[std::size_t(k)]);
        const Int64 s = start(k);
        if (landscape)
            prev.TextSpecial(SaturatedInteger(x0 + across), SaturatedInteger(y0 + s + along), 270, 100,
                             digit);
        else
            prev.TextRectCC(SaturatedInteger(x0 + s), SaturatedInteger(x0 + s + n.width),
                            SaturatedInteger(y0 + n.digitDrop), SaturatedInteger(y0 + n.digitDrop + n.height),
                            digit);
    }
}

} // namespace

void TCustomqvPrev::ZipOut(const String& Zip, Integer OffsetX, Integer OffsetY, bool PrtOut,
                           Integer DispOffsetY)
{
    DrawZip(*this, kZipOut, Zip, OffsetX, OffsetY, PrtOut, DispOffsetY);
}

void TCustomqvPrev::ZipOutEx(const String& Zip, Integer OffsetX, Integer OffsetY, bool PrtOut,
                             Integer DispOffsetY)
{
    DrawZip(*this, kZipOutEx, Zip, OffsetX, OffsetY, PrtOut, DispOffsetY);
}
