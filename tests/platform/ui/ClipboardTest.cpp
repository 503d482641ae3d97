// SPDX-License-Identifier: MIT
#include "platform/ui/Clipboard.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Metafile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Clipboard, APageImageIsPastedBackAsAnImageOfItsSize)
{
    TMetafile page;
    page.SetMMWidth(21000); // 210 x 148 mm
    page.SetMMHeight(14800);
    {
        TMetafileCanvas canvas(page, nullptr);
        canvas.Brush().SetColor(clBlack);
        canvas.FillRect(TRect{0, 0, page.Width() / 2, page.Height()}); // left half black
    }
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
    Clipboard()->Assign(&page);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->data("application/pdf").startsWith("%PDF"));
    EXPECT_FALSE(data->data("image/emf").isEmpty());

    TBitmap pasted;
    pasted.Assign(Clipboard());
    const Integer dpi = Screen->PixelsPerInch();
    EXPECT_EQ(pasted.Width(), 21000 * dpi / 2540);
    EXPECT_EQ(pasted.Height(), 14800 * dpi / 2540);
    EXPECT_EQ(pasted.Canvas().Pixel(10, 10), clBlack);
    EXPECT_EQ(pasted.Canvas().Pixel(pasted.Width() - 10, 10), clWhite);

    TMetafile back;
    back.Assign(Clipboard());
    EXPECT_EQ(back.MMWidth(), 21000);
    EXPECT_EQ(back.MMHeight(), 14800);
}

TEST(Clipboard, BitmapsRoundTripAndEmptinessIsAnError)
{
    TBitmap picture(7, 5);
    picture.Canvas().SetPixel(3, 2, clRed);
    TPicture holder;
    holder.Assign(&picture);
    Clipboard()->Assign(&holder);
    TBitmap back;
    back.Assign(Clipboard());
    EXPECT_EQ(back.Width(), 7);
    EXPECT_EQ(back.Canvas().Pixel(3, 2), clRed);

    Clipboard()->SetAsText(u"テキスト");
    EXPECT_EQ(Clipboard()->AsText(), u"テキスト");
    EXPECT_THROW(back.Assign(Clipboard()), EInvalidGraphic);
    TMetafile none;
    EXPECT_THROW(none.Assign(Clipboard()), EInvalidGraphic);
    EXPECT_THROW(Clipboard()->Assign(Clipboard()), EConvertError);
}

TEST(Clipboard, AltPrintScreenCopiesTheActiveWindow)
{
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    form->SetBounds(10, 10, 160, 90);
    form->SetColor(clRed);
    form->Show();
    Clipboard()->Clear();
    // The screen-copy command's four key events.
    keybd_event(VK_LMENU, 0x56, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_SNAPSHOT, 0x79, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_LMENU, 0x56, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
    keybd_event(VK_SNAPSHOT, 0x79, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
    Application->ProcessMessages();
    TBitmap capture;
    capture.Assign(Clipboard());
    EXPECT_EQ(capture.Width(), 160);
    EXPECT_EQ(capture.Height(), 90);
    EXPECT_EQ(capture.Canvas().Pixel(80, 45), clRed);
    EXPECT_GE(GetKeyState(VK_MENU), 0) << "Alt is up again";
}

} // namespace
