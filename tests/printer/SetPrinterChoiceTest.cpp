// SPDX-License-Identifier: MIT
// Printer choice and the device-mode life cycle of TqvSetPrinter, on virtual printers.
#include "VirtualSpooler.h"
#include "printer/qvSetPrinter.h"

#include <gtest/gtest.h>

#include <memory>

using qvtest::VirtualSpooler;

namespace {

// The record Printer() holds now.
DEVMODEW PlatformRecord()
{
    String device, driver, port;
    HGLOBAL handle = 0;
    Printer()->GetPrinter(device, driver, port, handle);
    DEVMODEW dm{};
    if (const void* p = GlobalLock(handle)) {
        dm = *static_cast<const DEVMODEW*>(p);
        GlobalUnlock(handle);
    }
    return dm;
}

String PlatformPrinterName()
{
    return Printer()->Printers().at(std::size_t(Printer()->PrinterIndex()));
}

class SetPrinterChoice : public ::testing::Test {
protected:
    VirtualSpooler spooler_{qvtest::OfficePrinters()};
    std::unique_ptr<TComponent> owner_ = std::make_unique<TComponent>(nullptr);

    TqvSetPrinter* NewSetPrinter() { return new TqvSetPrinter(owner_.get()); }
};

TEST(SetPrinterWithoutPrinters, IsInert)
{
    VirtualSpooler spooler(qvtest::NoPrinters());
    TqvSetPrinter sp(nullptr);
    int changes = 0;
    sp.OnPrinterChange = [&](TObject*) { ++changes; };

    EXPECT_EQ(sp.PrintersCount(), 0);
    sp.SetPrinterName(u"Laser 600");
    sp.SetPrinterNumber(0);
    sp.CallSetting();
    sp.GetPrinterInfo(false);
    EXPECT_EQ(sp.PrinterName(), u"");
    EXPECT_EQ(sp.PrinterNumber(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sp.PrinterList()->Count(), 0);

    // Readers give their fixed defaults; the Boolean setters compare with them.
    EXPECT_EQ(sp.PaperNumber(), 0);
    EXPECT_EQ(sp.Orientation(), poPortrait);
    EXPECT_EQ(sp.BinNumber(), 0);
    EXPECT_EQ(sp.Color(), 1);
    EXPECT_EQ(sp.Collate(), 0);
    EXPECT_EQ(sp.Copies(), 1);
    EXPECT_EQ(sp.Duplex(), 1);
    EXPECT_EQ(sp.DriverVersion(), 0);
    EXPECT_EQ(sp.ColorBit(), 0);
    EXPECT_EQ(sp.XResolution(), 0);
    EXPECT_EQ(sp.RightOffset(), 0);
    EXPECT_EQ(sp.PaperName(), u"");
    EXPECT_EQ(sp.BinName(), u"");
    EXPECT_EQ(sp.PaperList()->Count(), 0);
    EXPECT_EQ(sp.BinList()->Count(), 0);
    EXPECT_TRUE(sp.SetPaperNumber(0));
    EXPECT_FALSE(sp.SetPaperNumber(9));
    EXPECT_TRUE(sp.SetOrientation(poPortrait));
    EXPECT_FALSE(sp.SetOrientation(poLandscape));
    EXPECT_TRUE(sp.SetPaperName(u""));
    EXPECT_FALSE(sp.SetPaperName(u"A4"));
    EXPECT_FALSE(sp.SetBinName(u"Auto"));
}

TEST_F(SetPrinterChoice, NameInAnotherCaseSelectsThePrinterUnderItsOwnSpelling)
{
    TqvSetPrinter* sp = NewSetPrinter();
    int changes = 0;
    sp->OnPrinterChange = [&](TObject* sender) {
        EXPECT_EQ(sender, sp);
        ++changes;
    };
    sp->SetPrinterName(u"MONO BASIC");
    EXPECT_EQ(sp->PrinterName(), u"mono basic");
    EXPECT_EQ(sp->PrinterNumber(), 4);
    EXPECT_EQ(PlatformPrinterName(), u"mono basic");
    EXPECT_EQ(changes, 1);

    sp->SetPrinterName(u"mono basic");
    EXPECT_EQ(changes, 1) << "the same printer again is no change";

    // A component being designed selects, but tells no one.
    sp->SetDesigning(true);
    sp->SetPrinterName(u"PDF");
    EXPECT_EQ(sp->PrinterName(), u"PDF");
    EXPECT_EQ(changes, 1);
    sp->SetDesigning(false);

    // A stored name with a suffix still finds its printer.
    sp->SetPrinterName(u"Laser 600 (copy 1)");
    EXPECT_EQ(sp->PrinterName(), u"Laser 600");
    EXPECT_EQ(changes, 2);
}

TEST_F(SetPrinterChoice, ExactNameWinsOverAnEarlierContainedName)
{
    TqvSetPrinter* sp = NewSetPrinter();
    sp->SetPrinterName(u"pdf writer");
    EXPECT_EQ(sp->PrinterName(), u"PDF Writer");
    EXPECT_EQ(sp->PrinterNumber(), 3);
    EXPECT_EQ(PlatformPrinterName(), u"PDF Writer");
    EXPECT_EQ(sp->PaperName(), u"Letter");
}

TEST_F(SetPrinterChoice, UnknownNameOrNumberSelectsTheDefaultPrinter)
{
    TqvSetPrinter* sp = NewSetPrinter();
    sp->SetPrinterName(u"PDF");
    int changes = 0;
    sp->OnPrinterChange = [&](TObject*) { ++changes; };

    sp->SetPrinterName(u"Plotter on another machine");
    EXPECT_EQ(sp->PrinterName(), u"Laser 600");
    EXPECT_EQ(sp->PrinterNumber(), 0);
    EXPECT_EQ(changes, 1);

    sp->SetPrinterNumber(2);
    EXPECT_EQ(sp->PrinterName(), u"PDF");
    for (Integer outOfRange : {-5, 6, 1000}) {
        sp->SetPrinterNumber(outOfRange);
        EXPECT_EQ(sp->PrinterNumber(), 0) << outOfRange;
        EXPECT_EQ(sp->PrinterName(), u"Laser 600") << outOfRange;
    }
    EXPECT_EQ(changes, 3);
}

TEST_F(SetPrinterChoice, HiddenPrinterCountsButIsNeitherListedNorFound)
{
    TqvSetPrinter* sp = NewSetPrinter();
    EXPECT_EQ(sp->PrintersCount(), 6);

    // Sorted without regard to case; PrinterNumber keeps the spooler's order.
    const TStringList* list = sp->PrinterList();
    std::vector<String> names;
    for (Integer i = 0; i < list->Count(); ++i)
        names.push_back((*list)[i]);
    EXPECT_EQ(names,
              (std::vector<String>{u"Archive Plotter", u"Laser 600", u"mono basic", u"PDF", u"PDF Writer"}));
    EXPECT_EQ(sp->PrinterList(), list) << "one list object, refilled";

    sp->SetPrinterName(u"Fax Hidden");
    EXPECT_EQ(sp->PrinterName(), u"Laser 600");
    sp->SetPrinterNumber(5);
    EXPECT_EQ(sp->PrinterName(), u"Archive Plotter");
}

TEST_F(SetPrinterChoice, FreshComponentAppliesZeroCachedValuesAsFarAsTheDriverTakesThem)
{
    TqvSetPrinter* sp = NewSetPrinter();
    sp->CallSetting();
    // Portrait is applied; paper 0 and bin 0 are not the driver's, so its merge keeps its own.
    EXPECT_EQ(sp->PrinterName(), u"Laser 600");
    EXPECT_EQ(sp->dsPrinterName(), u"Laser 600");
    EXPECT_EQ(sp->Orientation(), poPortrait);
    EXPECT_EQ(sp->PaperNumber(), 9);
    EXPECT_EQ(sp->BinNumber(), 7);
}

TEST_F(SetPrinterChoice, EachComponentReestablishesItsOwnPrinterAndSettings)
{
    TqvSetPrinter* a = NewSetPrinter();
    TqvSetPrinter* b = NewSetPrinter();
    a->SetPrinterName(u"Laser 600");
    ASSERT_TRUE(a->SetPaperName(u"A5"));
    ASSERT_TRUE(a->SetOrientation(poLandscape));
    a->SetCopies(3);
    b->SetPrinterName(u"mono basic");
    ASSERT_TRUE(b->SetPaperNumber(9));
    EXPECT_EQ(PlatformPrinterName(), u"mono basic");

    // A writer of `a` first puts a's printer and stored copy back on the printer object.
    a->SetDuplex(2);
    EXPECT_EQ(PlatformPrinterName(), u"Laser 600");
    const DEVMODEW dm = PlatformRecord();
    EXPECT_EQ(dm.dmPaperSize, 11);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.dmCopies, 3);
    EXPECT_EQ(dm.dmDuplex, 2);

    b->CallSetting();
    EXPECT_EQ(PlatformPrinterName(), u"mono basic");
    EXPECT_EQ(b->PaperNumber(), 9);
    EXPECT_EQ(b->Orientation(), poPortrait);
    // Readers report the record the printer object holds now, even through a handle that
    // b's selection made stale.
    EXPECT_EQ(a->PaperNumber(), 9);

    // Destroying `b` leaves the printer object's record valid for `a`.
    b->Free();
    a->CallSetting();
    EXPECT_EQ(a->PaperName(), u"A5");
    EXPECT_EQ(a->Copies(), 3);
}

TEST_F(SetPrinterChoice, GetPrinterInfoAdoptsWhatADialogLeftOnThePrinterObject)
{
    TqvSetPrinter* sp = NewSetPrinter();
    sp->SetPrinterName(u"Laser 600");
    sp->SetCopies(4);

    // A dialog changes the record of the same printer: the whole record is adopted.
    auto changeRecord = [](auto change) {
        String device, driver, port;
        HGLOBAL handle = 0;
        Printer()->GetPrinter(device, driver, port, handle);
        change(*static_cast<DEVMODEW*>(GlobalLock(handle)));
        GlobalUnlock(handle);
        Printer()->SetPrinter(device, driver, port, handle);
    };
    changeRecord([](DEVMODEW& dm) {
        dm.dmPaperSize = 11;
        dm.dmCopies = 7;
        dm.dmDuplex = 3;
    });
    sp->GetPrinterInfo(false);
    EXPECT_EQ(sp->PaperNumber(), 11);
    EXPECT_EQ(sp->Copies(), 7);
    EXPECT_EQ(sp->Duplex(), 3);

    // A dialog switches to another printer: only orientation, paper and bin carry over onto
    // that printer's defaults.
    Printer()->SetPrinterIndex(4);
    changeRecord([](DEVMODEW& dm) {
        dm.dmOrientation = DMORIENT_LANDSCAPE;
        dm.dmPaperSize = 11;
        dm.dmCopies = 5;
    });
    sp->GetPrinterInfo(false);
    EXPECT_EQ(sp->PrinterName(), u"mono basic");
    EXPECT_EQ(sp->dsPrinterName(), u"mono basic");
    EXPECT_EQ(sp->Orientation(), poLandscape);
    EXPECT_EQ(sp->PaperNumber(), 11);
    EXPECT_EQ(sp->Copies(), 1);

    // GetFlag true: the printer's defaults now, the stored copy at the next change.
    Printer()->SetPrinterIndex(0);
    sp->GetPrinterInfo(true);
    EXPECT_EQ(sp->PrinterName(), u"Laser 600");
    EXPECT_EQ(sp->PaperNumber(), 9);
    EXPECT_EQ(sp->dsPrinterName(), u"mono basic");
    sp->SetCopies(2);
    EXPECT_EQ(sp->Orientation(), poLandscape);
    EXPECT_EQ(sp->PaperNumber(), 11);
}

} // namespace
