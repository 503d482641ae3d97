// SPDX-License-Identifier: MIT
#include "platform/rtl/Streams.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A form with its controls and a pop-up menu goes into form data and comes back whole:
// parents, properties, the menu's items and the reference to the menu.
TEST(FormData, AFormWithItsControlsAndMenuRoundTrips)
{
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    form->SetName(u"Form1");
    form->SetCaption(u"Sillmark");
    form->SetBorderIcons({biSystemMenu});
    form->SetKeyPreview(true);
    auto* panel = new TPanel(form.get());
    panel->SetName(u"Panel0");
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 153, 467);
    panel->SetAlign(alLeft);
    panel->SetBevelInner(bvRaised);
    panel->SetBevelOuter(bvLowered);
    panel->SetColor(13428454);
    auto* button = new TSpeedButton(form.get());
    button->SetName(u"SpeedButton1");
    button->SetParent(panel);
    button->SetBounds(25, 17, 90, 25);
    button->SetCaption(u"表　示");
    button->SetLayout(blGlyphTop);
    auto* menu = new TPopupMenu(form.get());
    menu->SetName(u"PopupMenu1");
    menu->SetAutoHotkeys(maManual);
    for (const char16_t* name : {u"N1", u"N2"}) {
        auto* item = new TMenuItem(form.get());
        item->SetName(name);
        item->SetCaption(String(name) + u" caption");
        menu->Items()->Add(item);
    }
    menu->Items()->Items(1)->SetEnabled(false);
    panel->SetPopupMenu(menu);

    TMemoryStream stream;
    stream.WriteComponent(form.get());
    stream.SetPosition(0);
    std::unique_ptr<TForm> copy(TCustomForm::Create<TForm>(nullptr));
    stream.ReadComponent(copy.get());

    EXPECT_EQ(copy->Name(), u"Form1");
    EXPECT_EQ(copy->Caption(), u"Sillmark");
    EXPECT_EQ(copy->BorderIcons(), TBorderIcons{biSystemMenu});
    EXPECT_TRUE(copy->KeyPreview());
    auto* panel2 = dynamic_cast<TPanel*>(copy->FindComponent(u"Panel0"));
    ASSERT_NE(panel2, nullptr);
    EXPECT_EQ(panel2->Parent(), copy.get());
    EXPECT_EQ(panel2->Align(), alLeft);
    EXPECT_EQ(panel2->Color(), 13428454);
    EXPECT_EQ(panel2->BevelInner(), bvRaised);
    EXPECT_EQ(panel2->BevelOuter(), bvLowered);
    EXPECT_EQ(panel2->Width(), 153);
    auto* button2 = dynamic_cast<TSpeedButton*>(copy->FindComponent(u"SpeedButton1"));
    ASSERT_NE(button2, nullptr);
    EXPECT_EQ(button2->Parent(), panel2);
    EXPECT_EQ(button2->BoundsRect(), Rect(25, 17, 115, 42));
    EXPECT_EQ(button2->Caption(), u"表　示");
    EXPECT_EQ(button2->Layout(), blGlyphTop);
    auto* menu2 = dynamic_cast<TPopupMenu*>(copy->FindComponent(u"PopupMenu1"));
    ASSERT_NE(menu2, nullptr);
    EXPECT_EQ(menu2->AutoHotkeys(), maManual);
    ASSERT_EQ(menu2->Items()->Count(), 2);
    EXPECT_EQ(menu2->Items()->Items(0)->Caption(), u"N1 caption");
    EXPECT_FALSE(menu2->Items()->Items(1)->Enabled());
    EXPECT_EQ(panel2->PopupMenu(), menu2);

    // A freed menu leaves no dangling reference.
    menu2->Free();
    EXPECT_EQ(panel2->PopupMenu(), nullptr);
}

} // namespace
