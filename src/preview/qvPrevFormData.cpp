// SPDX-License-Identifier: MIT
// Form data of the engine: the published properties and the two custom properties, the
// design-time paper record (DesignPaperValue) and the internal printer-settings component
// (PrinterData).
#include "preview/qvPrev.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"
#include "preview/qvPrevState_p.h"
#include "printer/qvSetPrinter.h"

namespace {

// Each of these tables is a function-local static: built on the first call, then returned by
// reference. It lives until the program ends, so the property declarations below can use it
// without owning it. The list gives no numeric values, so a name belongs to its enumerator by
// position alone, and a new button has to take the same place here as in the enumeration.
const TEnumInfo& BtnOptionInfo()
{
    static const TEnumInfo info{u"TqvPrevBtnOption",
                                {u"boPrintBtn", u"boPrinterSetBtn", u"boFirstPageBtn", u"boPriorPageBtn",
                                 u"boNextPageBtn", u"boLastPageBtn", u"boZoomDownBtn", u"boZoomUpBtn",
                                 u"boPageWholeBtn", u"boPageWidthBtn", u"boHelpBtn", u"boInfoBtn",
                                 u"boCloseBtn"}};
    return info;
}

const TEnumInfo& WindowStateInfo()
{
    static const TEnumInfo info{
        u"TqvPrevFormWindowState",
        {u"fwNormal", u"fwMaximized", u"fwMinimized", u"fwWorkArea", u"fwFullScreen"}};
    return info;
}

// Used for ZoomType. These names are what form data holds, so changing the spelling of one makes
// forms already stored with it unreadable for this property.
const TEnumInfo& ZoomTypeInfo()
{
    static const TEnumInfo info{u"TqvPrevZoomType", {u"ztWholePage", u"ztPageWidth", u"ztOther"}};
    return info;
}

// The platform's window types as form data names them.
const TEnumInfo& BorderIconInfo()
{
    static const TEnumInfo info{u"TBorderIcon", {u"biSystemMenu", u"biMinimize", u"biMaximize", u"biHelp"}};
    return info;
}

const TEnumInfo& BorderStyleInfo()
{
    static const TEnumInfo info{
        u"TFormBorderStyle",
        {u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow", u"bsSizeToolWin"}};
    return info;
}

const TEnumInfo& PositionInfo()
{
    static const TEnumInfo info{u"TPosition",
                                {u"poDesigned", u"poDefault", u"poDefaultPosOnly", u"poDefaultSizeOnly",
                                 u"poScreenCenter", u"poDesktopCenter", u"poMainFormCenter",
                                 u"poOwnerFormCenter"}};
    return info;
}

// The cursor names form data uses for the platform's cursors.
const TIdentMap& CursorIdents()
{
    // Unlike the enumeration tables, each entry carries its own value beside the name, so the
    // order of the pairs has no meaning and gaps between cursor numbers do no harm.
    static const TIdentMap map{
        {crDefault, u"crDefault"},     {crNone, u"crNone"},           {crArrow, u"crArrow"},
        {crCross, u"crCross"},         {crIBeam, u"crIBeam"},         {crSizeNESW, u"crSizeNESW"},
        {crSizeNS, u"crSizeNS"},       {crSizeNWSE, u"crSizeNWSE"},   {crSizeWE, u"crSizeWE"},
        {crUpArrow, u"crUpArrow"},     {crHourGlass, u"crHourGlass"}, {crDrag, u"crDrag"},
        {crNoDrop, u"crNoDrop"},       {crHSplit, u"crHSplit"},       {crVSplit, u"crVSplit"},
        {crMultiDrag, u"crMultiDrag"}, {crSQLWait, u"crSQLWait"},     {crNo, u"crNo"},
        {crAppStart, u"crAppStart"},   {crHelp, u"crHelp"},           {crHandPoint, u"crHandPoint"},
        {crSizeAll, u"crSizeAll"}};
    return map;
}

} // namespace

// These three properties declare a default; those that TqvPrev adds below declare none. A default
// given here has to equal the value a new component starts with, since form data may leave out a
// property that stands at its default.
void TCustomqvPrev::DeclarePublished(TClassBuilder<TCustomqvPrev>& c)
{
    using P = TCustomqvPrev;
    c.BoolProp(u"ImageDrag", &P::ImageDrag, &P::SetImageDrag).Default(true);
    c.BoolProp(u"ImageShade", &P::ImageShade, &P::SetImageShade).Default(true);
    c.ColorProp(u"FormColor", &P::FormColor, &P::SetFormColor).Default(clBtnFace);
}

// Publishes members of the base class under the names form data uses, hence the alias to
// TCustomqvPrev instead of TqvPrev. The string is the key in stored forms and is independent of
// the C++ name: PageCount, for one, is set through StorePageCount.
void TqvPrev::DeclarePublished(TClassBuilder<TqvPrev>& c)
{
    using P = TCustomqvPrev;
    // The null setter makes this property read-only.
    c.StrProp(u"AboutVCL", &P::AboutVCL, nullptr);
    c.RefProp(u"qvSetPrinter", &P::qvSetPrinter, &P::LinkSetPrinter);
    c.IntProp(u"LeftMargin", &P::LeftMargin, &P::SetLeftMargin);
    c.IntProp(u"TopMargin", &P::TopMargin, &P::SetTopMargin);
    c.IntProp(u"RightMargin", &P::RightMargin, &P::SetRightMargin);
    c.IntProp(u"BottomMargin", &P::BottomMargin, &P::SetBottomMargin);
    c.IntProp(u"HeaderMargin", &P::HeaderMargin, &P::SetHeaderMargin);
    c.IntProp(u"FooterMargin", &P::FooterMargin, &P::SetFooterMargin);
    c.IntProp(u"PageCount", &P::PageCount, &P::StorePageCount);
    c.SetProp(u"BtnOptions", &P::BtnOptions, &P::SetBtnOptions, BtnOptionInfo());
    c.StrProp(u"Title", &P::Title, &P::SetTitle);
    // An integer property with a name table: a cursor listed in CursorIdents can appear in form
    // data by its name instead of its number.
    c.IntProp(u"Cursor", &P::Cursor, &P::StoreCursor).Idents(CursorIdents());
    c.IntProp(u"FormLeft", &P::FormLeft, &P::SetFormLeft);
    c.IntProp(u"FormTop", &P::FormTop, &P::SetFormTop);
    c.IntProp(u"FormWidth", &P::FormWidth, &P::SetFormWidth);
    c.IntProp(u"FormHeight", &P::FormHeight, &P::SetFormHeight);
    c.StrProp(u"FormName", &P::FormName, &P::SetFormName);
    c.ObjectProp(u"FormIcon", &P::FormIcon);
    c.BoolProp(u"FormIconBar", &P::FormIconBar, &P::SetFormIconBar);
    c.SetProp(u"FormBorderIcons", &P::FormBorderIcons, &P::SetFormBorderIcons, BorderIconInfo());
    c.EnumProp(u"FormBorderStyle", &P::FormBorderStyle, &P::SetFormBorderStyle, BorderStyleInfo());
    c.EnumProp(u"FormPosition", &P::FormPosition, &P::SetFormPosition, PositionInfo());
    c.BoolProp(u"FormCanMove", &P::FormCanMove, &P::SetFormCanMove);
    c.BoolProp(u"FormCanResize", &P::FormCanResize, &P::SetFormCanResize);
    c.EnumProp(u"FormWindowState", &P::FormWindowState, &P::SetFormWindowState, WindowStateInfo());
    c.BoolProp(u"FormStatusBar", &P::FormStatusBar, &P::SetFormStatusBar);
    c.StrProp(u"StatusBarText", &P::StatusBarText, &P::SetStatusBarText);
    c.ColorProp(u"PaperColor", &P::PaperColor, &P::SetPaperColor);
    c.BoolProp(u"ViewClip", &P::ViewClip, &P::SetViewClip);
    c.IntProp(u"PrintOffsetX", &P::PrintOffsetX, &P::SetPrintOffsetX);
    c.IntProp(u"PrintOffsetY", &P::PrintOffsetY, &P::SetPrintOffsetY);
    c.EnumProp(u"ZoomType", &P::ZoomType, &P::SetZoomType, ZoomTypeInfo());
    c.BoolProp(u"InversePrint", &P::InversePrint, &P::StoreInversePrint);
    // The events are bound as plain members with no setter, so assigning a handler runs no code of
    // the engine. They may be unset, which is why GetMetaImage tests OnBeforeView before calling
    // it.
    c.EventProp(u"OnFormShow", &P::OnFormShow);
    c.EventProp(u"OnFormClose", &P::OnFormClose);
    c.EventProp(u"OnFormCloseQuery", &P::OnFormCloseQuery);
    c.EventProp(u"OnFormDestroy", &P::OnFormDestroy);
    c.EventProp(u"OnBeforeView", &P::OnBeforeView);
    c.EventProp(u"OnAfterView", &P::OnAfterView);
    c.EventProp(u"OnResize", &P::OnResize);
    c.EventProp(u"OnPrint", &P::OnPrint);
    c.EventProp(u"OnNoPrintDraw", &P::OnNoPrintDraw);
    c.EventProp(u"OnPrinterSetupDialog", &P::OnPrinterSetupDialog);
    c.EventProp(u"OnPrintButtonClick", &P::OnPrintButtonClick);
}

// The inherited properties come first, then the two custom ones. The closing true marks each as
// having data, so both are written on every store, with or without a printer. The callbacks only
// forward to the state object, which keeps the formats private to it.
void TCustomqvPrev::DefineProperties(TFiler& Filer)
{
    inherited::DefineProperties(Filer);
    Filer.DefineProperty(
        u"DesignPaperValue", [this](TReader& reader) { FState->ReadDesignPaperValue(reader); },
        [this](TWriter& writer) { FState->WriteDesignPaperValue(writer); }, true);
    Filer.DefineBinaryProperty(
        u"PrinterData", [this](TStream& stream) { FState->ReadPrinterData(stream); },
        [this](TStream& stream) { FState->WritePrinterData(stream); }, true);
}

void TCustomqvPrev::State::WriteDesignPaperValue(TWriter& Writer)
{
    // With a printer the record is refreshed from the linked component. Without one the
    // component knows only empty defaults: the record read from form data is written as it
    // stands, so storing the form on such a machine loses nothing of it.
    Integer orientation = FOrientation != 0 ? 1 : 0;
    if (!FNoPrinter) {
        // Anything but portrait becomes 1, matching ApplyPrinterSettings, which takes any nonzero
        // FOrientation as landscape. The names and the paper number below are copied into the
        // fields themselves, so storing a form also updates the record in memory. The geometry is
        // not refreshed here and is written as it currently stands.
        orientation = FqvSetPrinter->Orientation() == poPortrait ? 0 : 1;
        FPrinterName = FqvSetPrinter->PrinterName();
        FPaperName = FqvSetPrinter->PaperName();
        FBinName = FqvSetPrinter->BinName();
        FPaperNumber = FqvSetPrinter->PaperNumber();
    }
    // The record is one list of three strings and ten integers with no field names in it. Its
    // meaning rests on order alone, so a change here needs the same change in the two pointer
    // arrays of ReadDesignPaperValue.
    Writer.WriteListBegin();
    Writer.WriteString(FPrinterName);
    Writer.WriteString(FPaperName);
    Writer.WriteString(FBinName);
    for (const Integer value :
         {FGeometry.paperWidth, FGeometry.paperHeight, FGeometry.xResolution, FGeometry.yResolution,
          orientation, FGeometry.leftOffset, FGeometry.rightOffset, FGeometry.topOffset,
          FGeometry.bottomOffset, FPaperNumber})
        Writer.WriteInteger(value);
    Writer.WriteListEnd();
}

void TCustomqvPrev::State::ReadDesignPaperValue(TReader& Reader)
{
    // Items are taken one by one; at the first that does not fit, reading stops and the
    // fields not reached keep their values (the reader goes on after the whole value).
    String* const strings[] = {&FPrinterName, &FPaperName, &FBinName};
    // The same order as the integers in WriteDesignPaperValue. Orientation is the fifth, between
    // the resolutions and the offsets.
    Integer* const integers[] = {&FGeometry.paperWidth,  &FGeometry.paperHeight, &FGeometry.xResolution,
                                 &FGeometry.yResolution, &FOrientation,          &FGeometry.leftOffset,
                                 &FGeometry.rightOffset, &FGeometry.topOffset,   &FGeometry.bottomOffset,
                                 &FPaperNumber};
    // Each value is assigned only after its read succeeds, and nothing is rolled back. If the
    // sixth integer is not a number, for example, the names, paper size, resolutions and
    // orientation are already new, while the four offsets and the paper number stay old. Only
    // EReadError is absorbed; other exceptions reach the caller.
    try {
        Reader.ReadListBegin();
        for (String* field : strings)
            *field = Reader.ReadString();
        for (Integer* field : integers)
            *field = Reader.ReadInteger();
        // By now all thirteen fields are stored, so a list that fails to end here loses none of
        // them.
        Reader.ReadListEnd();
    } catch (const EReadError&) {
    }
}

// Stores the internal component, not the one FqvSetPrinter points to. A linked external component
// is recorded through the qvSetPrinter reference and the names in DesignPaperValue.
void TCustomqvPrev::State::WritePrinterData(TStream& Stream) const
{
    Stream.WriteComponent(FTempSetPrinter);
}

void TCustomqvPrev::State::ReadPrinterData(TStream& Stream)
{
    // An empty block holds no component, so the internal one stays untouched and no snapshot is
    // taken.
    if (Stream.Size() == 0)
        return;
    // A stream that cannot be read leaves the internal component as it was.
    const String before = [this] {
        try {
            return ComponentToText(FTempSetPrinter);
        } catch (...) {
            // No snapshot: a failed read below then has nothing to restore, and the
            // component keeps what the read left.
            return String();
        }
    }();
    try {
        // The component is read from the start of the block, wherever the stream was left.
        Stream.SetPosition(0);
        // Reads into the existing object, so FTempSetPrinter itself does not change. A failure
        // partway can leave some properties already overwritten, which is what the snapshot is
        // for.
        Stream.ReadComponent(FTempSetPrinter);
    } catch (const Exception&) {
        if (!before.empty()) {
            // The restore has its own try because it runs inside a handler: an Exception from it
            // would otherwise leave this method and break off the loading of the form. If it
            // fails, the component keeps whatever the restore reached.
            try {
                TextToComponent(before, FTempSetPrinter);
            } catch (const Exception&) {
            }
        }
    }
}
