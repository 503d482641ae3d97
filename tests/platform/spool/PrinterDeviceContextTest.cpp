// SPDX-License-Identifier: MIT
#include "platform/gdi/Gdi.h"
#include "platform/spool/Printers.h"
#include "platform/spool/WinSpool.h"
#include "support/VirtualPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Caps {
    int dpiX, dpiY, physicalWidth, physicalHeight, offsetX, offsetY, width, height;
    friend bool operator==(const Caps&, const Caps&) = default;
};

std::ostream& operator<<(std::ostream& os, const Caps& c)
{
    return os << c.dpiX << "x" << c.dpiY << " dpi, paper " << c.physicalWidth << "x" << c.physicalHeight
              << ", offsets " << c.offsetX << "," << c.offsetY << ", printable " << c.width << "x"
              << c.height;
}

Caps caps(HDC dc)
{
    return Caps{GetDeviceCaps(dc, LOGPIXELSX),      GetDeviceCaps(dc, LOGPIXELSY),
                GetDeviceCaps(dc, PHYSICALWIDTH),   GetDeviceCaps(dc, PHYSICALHEIGHT),
                GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY),
                GetDeviceCaps(dc, HORZRES),         GetDeviceCaps(dc, VERTRES)};
}

// Changes the printer object's record in place, as the printer-settings component does.
void edit(void (*change)(DEVMODEW&))
{
    String device, driver, port;
    HGLOBAL mode = 0;
    Printer()->GetPrinter(device, driver, port, mode);
    change(*static_cast<DEVMODEW*>(GlobalLock(mode)));
    GlobalUnlock(mode);
}

} // namespace

TEST(PrinterDeviceContext, CapsFollowTheRecordsPaperAndOrientation)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
    TPrinter* printer = Printer();
    printer->SetPrinter(u"Office Laser", {}, {}, 0);
    HDC dc = printer->Handle();
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(caps(dc), (Caps{600, 600, 4960, 7016, 120, 90, 4700, 6800}));
    EXPECT_EQ(printer->PageWidth(), 4700);
    EXPECT_EQ(printer->PageHeight(), 6800);

    // Landscape turns the sheet 90 degrees counter-clockwise: the portrait top strip (90) is
    // now on the left, the portrait right strip (4960 - 120 - 4700 = 140) on top.
    edit([](DEVMODEW& r) { r.dmOrientation = DMORIENT_LANDSCAPE; });
    EXPECT_EQ(printer->Handle(), dc); // changed in place: the same context follows
    EXPECT_EQ(caps(dc), (Caps{600, 600, 7016, 4960, 90, 140, 6800, 4700}));

    edit([](DEVMODEW& r) {
        r.dmOrientation = DMORIENT_PORTRAIT;
        r.dmPaperSize = DMPAPER_A5;
    });
    EXPECT_EQ(caps(printer->Handle()), (Caps{600, 600, 3496, 4960, 100, 100, 3296, 4760}));

    // A paper the driver does not list reads as its default paper.
    edit([](DEVMODEW& r) { r.dmPaperSize = 70; });
    EXPECT_EQ(caps(printer->Handle()), (Caps{600, 600, 4960, 7016, 120, 90, 4700, 6800}));
    EXPECT_EQ(GetDeviceCaps(printer->Handle(), BITSPIXEL), 24); // a colour record
}

TEST(PrinterDeviceContext, UnequalResolutionsTurnWithThePage)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kThreePrintersJson);
    TPrinter* printer = Printer();
    printer->SetPrinter(u"Draft Printer", {}, {}, 0);
    EXPECT_EQ(caps(printer->Handle()), (Caps{600, 1200, 4960, 14032, 120, 180, 4700, 13600}));
    edit([](DEVMODEW& r) { r.dmOrientation = DMORIENT_LANDSCAPE; });
    EXPECT_EQ(caps(printer->Handle()), (Caps{1200, 600, 14032, 4960, 180, 140, 13600, 4700}));
}

TEST(PrinterDeviceContext, ChoosingAnotherPrinterRebuildsTheContext)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kThreePrintersJson);
    TPrinter* printer = Printer();
    printer->SetPrinterIndex(0);
    EXPECT_EQ(GetDeviceCaps(printer->Handle(), LOGPIXELSY), 1200);
    TCanvas* canvas = printer->Canvas();
    printer->SetPrinterIndex(2);
    EXPECT_EQ(GetDeviceCaps(printer->Handle(), LOGPIXELSX), 300);
    EXPECT_EQ(printer->Canvas(), canvas);
    EXPECT_EQ(GetDeviceCaps(printer->Canvas()->Handle(), LOGPIXELSX), 300);
}
