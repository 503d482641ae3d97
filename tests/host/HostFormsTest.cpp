// SPDX-License-Identifier: MIT
// The host's windows in this process: the preview window's stored settings, its binding and
// docking container, and the main window's wheel handling.
#include "host/SillmarkUnit.h"
#include "host/Unit1.h"

#include "platform/rtl/ObjectText.h"
#include "platform/spool/Printers.h"
#include "platform/ui/Application.h"
#include "printer/qvSetPrinter.h"
#include "support/VirtualPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Both windows, made as the start-up makes them; freed again at the end of a test.
class HostWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form1 = new TForm1(Application);
        Form1->AfterConstruction();
        qvPrevForm1 = new TqvPrevForm1(Application);
        qvPrevForm1->AfterConstruction();
    }
    void TearDown() override
    {
        delete qvPrevForm1;
        qvPrevForm1 = nullptr;
        delete Form1;
        Form1 = nullptr;
    }
    // A wheel turn over a point of a control; returns whether the main window took it.
    bool WheelOver(TControl* control, Integer delta)
    {
        bool handled = false;
        const TPoint at = control->ClientToScreen(Point(control->Width() / 2, control->Height() / 2));
        Form1->FormMouseWheel(Form1, {}, delta, at, handled);
        return handled;
    }
};

TEST_F(HostWindows, ThePreviewWindowTakesItsStoredSettings)
{
    TqvPrev* prev = qvPrevForm1->qvPrev1;
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(qvPrevForm1->Name(), u"qvPrevForm1");
    EXPECT_EQ(qvPrevForm1->qvPrev(), prev);
    EXPECT_EQ(prev->Form(), qvPrevForm1);
    EXPECT_EQ(prev->FormName(), u"qvPrevForm1");
    EXPECT_EQ(prev->FormParent(), Form1->Panel1);
    EXPECT_EQ(prev->qvSetPrinter()->Name(), u"Default");
    EXPECT_EQ(prev->qvSetPrinter()->Owner(), prev);
    EXPECT_EQ((std::vector<Integer>{prev->LeftMargin(), prev->TopMargin(), prev->RightMargin(),
                                    prev->BottomMargin()}),
              (std::vector<Integer>{34, 30, 33, 139}));
    EXPECT_EQ(prev->PaperColor(), TColor(16777170));
    EXPECT_EQ(prev->ZoomType(), ztWholePage);
    EXPECT_EQ(prev->OnFormShow.HandlerName(), u"qvPrev1FormShow");

    // Applied to the window: title, no border, no status bar, the tool bar's ten buttons.
    EXPECT_EQ(qvPrevForm1->Caption(), u"印刷プレビュー[Vorlant]");
    EXPECT_EQ(qvPrevForm1->BorderStyle(), bsNone);
    EXPECT_EQ(qvPrevForm1->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
    EXPECT_FALSE(qvPrevForm1->StatusBar->Visible());
    EXPECT_TRUE(qvPrevForm1->CoolBar1->Visible());
    EXPECT_EQ(qvPrevForm1->Width(), 1920);
    std::vector<String> shown;
    for (TSpeedButton* b : qvPrevForm1->ToolButtons())
        if (b->Visible())
            shown.push_back(b->Name());
    EXPECT_EQ(shown, (std::vector<String>{u"PrintBtn", u"FirstPageBtn", u"PriorPageBtn", u"NextPageBtn",
                                          u"LastPageBtn", u"ZoomDownBtn", u"ZoomUpBtn", u"PageWholeBtn",
                                          u"PageWidthBtn", u"CloseBtn"}));
}

// Every window as a component stream: converted to text and back it gives the same bytes, and
// read into a fresh window of its class it writes the same stream again. The scroll box's
// HorzScrollBar.Tracking is a property name longer than the value tags.
TEST_F(HostWindows, WindowsWriteReadBackAndConvertBothWays)
{
    const auto binary = [](TComponent* c) {
        TMemoryStream stream;
        stream.WriteComponent(c);
        return stream.Bytes();
    };
    const auto convert = [](void (*f)(TStream&, TStream&), const std::vector<Byte>& in) {
        TMemoryStream input, output;
        input.WriteBuffer(in.data(), Int64(in.size()));
        input.SetPosition(0);
        f(input, output);
        return output.Bytes();
    };
    TqvPrevForm plain(nullptr);
    plain.AfterConstruction();
    const std::pair<TForm*, std::function<TForm*()>> windows[] = {
        {&plain, [] { return new TqvPrevForm(nullptr); }},
        {qvPrevForm1, [] { return new TqvPrevForm1(nullptr); }},
        {Form1, [] { return new TForm1(nullptr); }},
    };
    for (const auto& [window, make] : windows) {
        SCOPED_TRACE(ToUtf8(window->ClassName()));
        const std::vector<Byte> written = binary(window);
        std::vector<Byte> text;
        ASSERT_NO_THROW(text = convert(ObjectBinaryToText, written));
        const std::string asText(text.begin(), text.end());
        if (dynamic_cast<TqvPrevForm*>(window)) {
            EXPECT_NE(asText.find("HorzScrollBar.Tracking = True"), std::string::npos) << asText;
        }
        EXPECT_EQ(convert(ObjectTextToBinary, text), written);
        std::unique_ptr<TForm> fresh(make());
        fresh->AfterConstruction();
        TMemoryStream stream;
        stream.WriteBuffer(written.data(), Int64(written.size()));
        stream.SetPosition(0);
        ASSERT_NO_THROW(stream.ReadComponent(fresh.get()));
        EXPECT_EQ(binary(fresh.get()), written);
    }
}

TEST_F(HostWindows, TheDisplayButtonDocksOneBlankPageAndTheCloseButtonHidesIt)
{
    Form1->Show();
    Form1->SpeedButton1Click(Form1->SpeedButton1);
    EXPECT_TRUE(qvPrevForm1->Showing());
    EXPECT_EQ(qvPrevForm1->Parent(), Form1->Panel1);
    EXPECT_EQ(qvPrevForm1->BoundsRect(), Rect(0, 0, 577, 467));
    EXPECT_EQ(qvPrevForm1->qvPrev1->PageCount(), 1);
    EXPECT_EQ(qvPrevForm1->qvPrev1->DrawType(), dtCont);
    EXPECT_TRUE(qvPrevForm1->Image1->Visible());

    qvPrevForm1->CloseBtnClick(qvPrevForm1->CloseBtn);
    EXPECT_FALSE(qvPrevForm1->Visible());
    EXPECT_EQ(qvPrevForm1->qvPrev1->Form(), qvPrevForm1); // the host's window stays bound
    Form1->SpeedButton1Click(Form1->SpeedButton1);
    EXPECT_TRUE(qvPrevForm1->Showing());
}

TEST_F(HostWindows, AWheelTurnOverThePageScrollsItByAFifthOfTheDelta)
{
    Form1->Show();
    // Before the preview was ever shown, nothing scrolls.
    EXPECT_FALSE(WheelOver(Form1->Panel1, 120));

    Form1->SpeedButton1Click(Form1->SpeedButton1);
    qvPrevForm1->PageWidthBtnClick(nullptr); // a page taller than the area
    TControlScrollBar* bar = qvPrevForm1->ScrollBox1->VertScrollBar();
    ASSERT_TRUE(bar->IsScrollBarVisible());
    bar->SetPosition(100);
    struct Turn {
        Integer delta, position;
    };
    for (const Turn& t :
         {Turn{120, 76}, Turn{-120, 100}, Turn{-7, 101}, Turn{7, 100}, Turn{4, 100}, Turn{-4, 100}}) {
        SCOPED_TRACE(t.delta);
        EXPECT_TRUE(WheelOver(qvPrevForm1->ScrollBox1, t.delta));
        EXPECT_EQ(bar->Position(), t.position);
    }
    // Over the button panel the page stays.
    EXPECT_FALSE(WheelOver(Form1->Panel0, -120));
    EXPECT_EQ(bar->Position(), 100);
}

TEST(HostWithoutPrinters, ThePreviewShowsTheStoredPaper)
{
    qvtest::ScopedVirtualPrinters none(R"({"printers": []})");
    Printer()->Refresh();
    Form1 = new TForm1(Application);
    Form1->AfterConstruction();
    qvPrevForm1 = new TqvPrevForm1(Application);
    qvPrevForm1->AfterConstruction();
    TqvPrev* prev = qvPrevForm1->qvPrev1;
    EXPECT_TRUE(prev->NoPrinter());
    EXPECT_EQ(prev->DesignPaperName(), u"A4 210 x 297 mm");
    EXPECT_EQ(prev->PaperWidth(), 2099);
    EXPECT_EQ(prev->PaperHeight(), 2969);
    delete qvPrevForm1;
    qvPrevForm1 = nullptr;
    delete Form1;
    Form1 = nullptr;
}

} // namespace
