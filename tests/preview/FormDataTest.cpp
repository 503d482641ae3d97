// SPDX-License-Identifier: MIT
// The engine in form data: the design-time paper record, the internal printer-settings
// component, and the host's stored engine settings read and written back.
#include "EnginePrinters.h"
#include "FormBytes.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"
#include "preview/qvPrev.h"
#include "printer/qvSetPrinter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace enginetest;

namespace {

// A form holding an engine, as the host's preview window does: it writes the components it
// owns and publishes the engine's OnFormShow handler.
class TEngineTestRoot : public TComponent {
    QVPREV_CLASS(TEngineTestRoot, TComponent);

public:
    explicit TEngineTestRoot(TComponent* AOwner) : TComponent(AOwner) {}
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override
    {
        (void)Root;
        for (Integer i = 0; i < ComponentCount(); ++i)
            Proc(Components(i));
    }
    void qvPrev1FormShow(TObject* Sender) { shownBy = Sender; }
    TObject* shownBy = nullptr;
};

} // namespace

QVPREV_REGISTER_CLASS(TEngineTestRoot)
void TEngineTestRoot::DeclarePublished(TClassBuilder<TEngineTestRoot>& c)
{
    c.Handler(u"qvPrev1FormShow", &TEngineTestRoot::qvPrev1FormShow);
}

namespace {

const String kBinName = u"ｵｰﾄｼｰﾄﾌｨｰﾀﾞ";

FormBytes& DesignPaperValue(FormBytes& b)
{
    b.Prop("DesignPaperValue").ListBegin().Str(u"EPSON PM-3300C").Str(u"A4 210 x 297 mm").Str(kBinName);
    for (int v : {2099, 2969, 720, 720, 0, 30, 2070, 30, 2830, 9})
        b.Int(v);
    return b.ListEnd();
}

void ReadInto(TComponent* root, const std::vector<std::uint8_t>& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), Int64(bytes.size()));
    stream.SetPosition(0);
    TReader reader(stream);
    reader.ReadRootComponent(root);
}

std::vector<std::uint8_t> WriteOut(TComponent* root)
{
    TMemoryStream stream;
    {
        TWriter writer(stream);
        writer.WriteRootComponent(root);
    }
    return stream.Bytes();
}

TEST(FormData, PaperRecordIsTheGeometryWithoutPrinters)
{
    FormBytes b;
    b.Signature().Object("TqvPrev", "qvPrev1");
    DesignPaperValue(b).End().End();
    TqvPrev prev(nullptr);
    ReadInto(&prev, b.Bytes());
    EXPECT_EQ(prev.PaperWidth(), 2099);
    EXPECT_EQ(prev.PaperHeight(), 2969);
    EXPECT_EQ(prev.LeftOffset(), 30);
    EXPECT_EQ(prev.RightOffset(), 2070);
    EXPECT_EQ(prev.TopOffset(), 30);
    EXPECT_EQ(prev.BottomOffset(), 2830);
    EXPECT_EQ(prev.DesignPaperName(), u"A4 210 x 297 mm");
    // A document on it is drawn on that paper.
    prev.BeginDoc();
    prev.EndDoc();
    EXPECT_EQ(prev.ViewWidth(), 2099);
    EXPECT_EQ(prev.ViewHeight(), 2969);
}

TEST(FormData, DamagedPaperRecordKeepsWhatWasReadAndTheRestOfTheForm)
{
    FormBytes b;
    b.Signature().Object("TqvPrev", "qvPrev1");
    // The sixth item (vertical resolution) is a string: reading stops there.
    b.Prop("DesignPaperValue").ListBegin().Str(u"P").Str(u"Paper").Str(u"Bin");
    b.Int(1500).Int(2000).Int(300).Str(u"x").Int(0).Int(10).Int(1490).Int(10).Int(1990).Int(9).ListEnd();
    b.Prop("Title").Str(u"after the record");
    b.End().End();
    TqvPrev prev(nullptr);
    ReadInto(&prev, b.Bytes());
    EXPECT_EQ(prev.PaperWidth(), 1500);
    EXPECT_EQ(prev.PaperHeight(), 2000);
    EXPECT_EQ(prev.LeftOffset(), 0); // not reached
    EXPECT_EQ(prev.DesignPaperName(), u"Paper");
    EXPECT_EQ(prev.Title(), u"after the record");

    // A record that is not a list at all changes nothing.
    FormBytes notList;
    notList.Signature().Object("TqvPrev", "qvPrev1").Prop("DesignPaperValue").Int(5).End().End();
    TqvPrev other(nullptr);
    ReadInto(&other, notList.Bytes());
    EXPECT_EQ(other.PaperWidth(), 0);
}

TEST(FormData, EmptyOrDamagedPrinterDataLeavesTheInternalComponent)
{
    PrinterFile printers(ProofPrinters());
    for (const std::vector<std::uint8_t>& data :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'T', 'P', 'F', '0', 3, 'x'}}) {
        FormBytes b;
        b.Signature().Object("TqvPrev", "qvPrev1").Prop("PrinterData").Binary(data).End().End();
        TqvPrev prev(nullptr);
        const String before = prev.qvSetPrinter()->PrinterName();
        ASSERT_NO_THROW(ReadInto(&prev, b.Bytes()));
        EXPECT_EQ(prev.qvSetPrinter()->PrinterName(), before);
        EXPECT_EQ(prev.qvSetPrinter()->Name(), u"Default");
    }
}

TEST(FormData, LandscapeIsRecordedAndAppliedWithTheOriginPaperSize)
{
    PrinterFile printers(ProofPrinters());
    TEngineTestRoot root(nullptr);
    root.SetName(u"Form1");
    auto* prev = new TqvPrev(&root);
    prev->SetName(u"qvPrev1");
    ASSERT_TRUE(prev->qvSetPrinter()->SetOrientation(poLandscape));
    const std::vector<std::uint8_t> bytes = WriteOut(&root);

    ASSERT_TRUE(prev->qvSetPrinter()->SetOrientation(poPortrait));
    TEngineTestRoot copy(nullptr);
    ReadInto(&copy, bytes);
    auto* read = static_cast<TqvPrev*>(copy.FindComponent(u"qvPrev1"));
    ASSERT_NE(read, nullptr);
    // Put the platform printer back to portrait, then let the record switch it.
    read->qvSetPrinter()->SetOrientation(poPortrait);
    read->SetUseOriginPaperSize(true);
    read->BeginDoc();
    read->EndDoc();
    EXPECT_EQ(read->qvSetPrinter()->Orientation(), poLandscape);
    EXPECT_EQ(read->PaperWidth(), 2970); // the A4 sheet turned
}

// The host's engine: its stored settings as the host's form holds them.
std::vector<std::uint8_t> HostForm(const std::vector<std::uint8_t>& printerData)
{
    FormBytes b;
    b.Signature().Object("TEngineTestRoot", "qvPrevForm1").End();
    b.Object("TqvPrev", "qvPrev1");
    b.Prop("qvSetPrinter").Ident("qvPrev1.Default");
    b.Prop("LeftMargin").Int(34).Prop("TopMargin").Int(30).Prop("RightMargin").Int(33);
    b.Prop("BottomMargin").Int(139).Prop("HeaderMargin").Int(0).Prop("FooterMargin").Int(0);
    b.Prop("PageCount").Int(1);
    b.Prop("BtnOptions")
        .Set({"boPrintBtn", "boFirstPageBtn", "boPriorPageBtn", "boNextPageBtn", "boLastPageBtn",
              "boZoomDownBtn", "boZoomUpBtn", "boPageWholeBtn", "boPageWidthBtn", "boCloseBtn"});
    b.Prop("Title").Str(u"印刷プレビュー[Vorlant]");
    b.Prop("Cursor").Ident("crDefault");
    b.Prop("FormLeft").Int(20).Prop("FormTop").Int(20).Prop("FormWidth").Int(1920);
    b.Prop("FormHeight").Int(1536);
    b.Prop("FormName").Str(u"qvPrevForm1");
    b.Prop("FormIconBar").Bool(true);
    b.Prop("FormBorderIcons").Set({"biSystemMenu", "biMinimize", "biMaximize"});
    b.Prop("FormBorderStyle").Ident("bsNone");
    b.Prop("FormPosition").Ident("poDefault");
    b.Prop("FormCanMove").Bool(true).Prop("FormCanResize").Bool(true);
    b.Prop("FormWindowState").Ident("fwNormal");
    b.Prop("FormStatusBar").Bool(false);
    b.Prop("PaperColor").Int(16777170);
    b.Prop("ViewClip").Bool(true);
    b.Prop("PrintOffsetX").Int(0).Prop("PrintOffsetY").Int(0);
    b.Prop("ZoomType").Ident("ztWholePage");
    b.Prop("InversePrint").Bool(false);
    b.Prop("OnFormShow").Ident("qvPrev1FormShow");
    DesignPaperValue(b);
    b.Prop("PrinterData").Binary(printerData);
    b.End().End();
    b.End();
    return b.Bytes();
}

TEST(FormData, HostEngineSettingsReadAndWrittenBackByteForByte)
{
    PrinterFile printers(EpsonPrinter());
    // The internal component's stream for the host's printer, as a fresh engine writes it.
    std::vector<std::uint8_t> printerData;
    {
        TqvPrev designer(nullptr);
        TMemoryStream stream;
        stream.WriteComponent(designer.qvSetPrinter());
        printerData = stream.Bytes();
    }
    EXPECT_EQ(printerData.size(), 706u);

    const std::vector<std::uint8_t> form = HostForm(printerData);
    TEngineTestRoot root(nullptr);
    ReadInto(&root, form);
    auto* prev = static_cast<TqvPrev*>(root.FindComponent(u"qvPrev1"));
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(prev->qvSetPrinter(), prev->FindComponent(u"Default"));
    EXPECT_EQ((std::array{prev->LeftMargin(), prev->TopMargin(), prev->RightMargin(), prev->BottomMargin()}),
              (std::array{34, 30, 33, 139}));
    EXPECT_EQ(prev->Cursor(), crDefault);
    EXPECT_EQ(prev->FormWidth(), 1920);
    EXPECT_EQ(prev->FormBorderStyle(), bsNone);
    EXPECT_FALSE(prev->FormStatusBar());
    EXPECT_EQ(prev->PaperColor(), 16777170);
    EXPECT_EQ(prev->FormName(), u"qvPrevForm1");
    // The geometry is the installed printer's, which is the printer the form was designed on.
    EXPECT_EQ((std::array{prev->PaperWidth(), prev->PaperHeight(), prev->LeftOffset(), prev->RightOffset(),
                          prev->TopOffset(), prev->BottomOffset()}),
              (std::array{2099, 2969, 30, 2070, 30, 2830}));
    ASSERT_TRUE(prev->OnFormShow);
    prev->OnFormShow(prev);
    EXPECT_EQ(root.shownBy, prev);

    EXPECT_EQ(WriteOut(&root), form);
}

TEST(FormData, PaperRecordSurvivesBeingWrittenWithoutPrinters)
{
    std::vector<std::uint8_t> form;
    {
        PrinterFile printers(EpsonPrinter());
        TqvPrev designer(nullptr);
        TMemoryStream stream;
        stream.WriteComponent(designer.qvSetPrinter());
        form = HostForm(stream.Bytes());
    }
    TEngineTestRoot root(nullptr);
    ReadInto(&root, form);
    auto* prev = static_cast<TqvPrev*>(root.FindComponent(u"qvPrev1"));
    ASSERT_NE(prev, nullptr);
    ASSERT_TRUE(prev->NoPrinter());
    TEngineTestRoot again(nullptr);
    ReadInto(&again, WriteOut(&root));
    auto* reread = static_cast<TqvPrev*>(again.FindComponent(u"qvPrev1"));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->DesignPaperName(), u"A4 210 x 297 mm");
    EXPECT_EQ((std::array{reread->PaperWidth(), reread->PaperHeight(), reread->LeftOffset(),
                          reread->RightOffset(), reread->TopOffset(), reread->BottomOffset()}),
              (std::array{2099, 2969, 30, 2070, 30, 2830}));
}

} // namespace
