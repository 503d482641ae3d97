// SPDX-License-Identifier: MIT
// TFont: size conversion, the handle it makes and adopts, assignment between resolutions.
#include "platform/text/Font.h"
#include "platform/text/GdiText.h"

#include <gtest/gtest.h>

namespace {

LOGFONTW DescriptionOf(HFONT font)
{
    LOGFONTW lf;
    EXPECT_EQ(GetObjectW(font, sizeof lf, &lf), int(sizeof lf));
    return lf;
}

TEST(TFontClass, SizeAndHeightConvertAtThePixelsPerInch)
{
    TFont font;
    font.SetPixelsPerInch(254); // paper units: 0.1 mm
    font.SetHeight(-37);
    EXPECT_EQ(font.Size(), 10); // 10.49 points
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -42);
    font.SetSize(9);
    EXPECT_EQ(font.Height(), -32); // 31.75 rounds away from zero
    font.SetPixelsPerInch(96);
    EXPECT_EQ(font.Size(), 24);
}

TEST(TFontClass, HandleFollowsTheProperties)
{
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    font.SetName(u"ＭＳ 明朝");
    font.SetHeight(-20);
    font.SetStyle({fsBold, fsUnderline});
    font.SetOrientation(900);
    font.SetPitch(fpFixed);
    EXPECT_EQ(changes, 5);
    const LOGFONTW lf = DescriptionOf(font.Handle());
    EXPECT_EQ(FaceNameOf(lf), u"ＭＳ 明朝");
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(lf.lfPitchAndFamily & 3, FIXED_PITCH);
    HFONT first = font.Handle();
    EXPECT_EQ(font.Handle(), first); // made once
    font.SetColor(clRed);            // not part of the GDI font
    EXPECT_EQ(font.Handle(), first);
    EXPECT_EQ(changes, 6);
    font.SetHeight(-20); // unchanged: nothing happens
    EXPECT_EQ(changes, 6);
}

TEST(TFontClass, AdoptedHandleKeepsItsWidthUntilAPropertyChanges)
{
    // The engine's fixed page-font width: the canvas font's description with a width.
    TFont font;
    font.SetPixelsPerInch(254);
    font.SetHeight(-37);
    LOGFONTW lf = DescriptionOf(font.Handle());
    lf.lfWidth = 15;
    HFONT fixed = CreateFontIndirectW(&lf);
    font.SetHandle(fixed);
    EXPECT_EQ(font.Handle(), fixed);
    EXPECT_EQ(font.Height(), -37);
    EXPECT_EQ(DescriptionOf(font.Handle()).lfWidth, 15);

    TFont copy;
    copy.SetPixelsPerInch(254);
    copy.Assign(&font);
    EXPECT_EQ(DescriptionOf(copy.Handle()).lfWidth, 15);
    EXPECT_NE(copy.Handle(), fixed); // each font owns its own handle

    font.SetHeight(-50);
    EXPECT_EQ(GetObjectType(fixed), 0u); // the adopted font was deleted
    EXPECT_EQ(DescriptionOf(font.Handle()).lfWidth, 0);
    EXPECT_EQ(DescriptionOf(font.Handle()).lfHeight, -50);

    font.SetHandle(nullptr); // ignored
    EXPECT_EQ(font.Height(), -50);
}

TEST(TFontClass, AssignKeepsThePointSizeAcrossResolutions)
{
    TFont screen; // 96 pixels per inch
    screen.SetName(u"Arial");
    screen.SetHeight(-16); // 12 points
    screen.SetStyle({fsItalic});
    screen.SetColor(clBlue);
    TFont page;
    page.SetPixelsPerInch(254);
    page.Assign(&screen);
    EXPECT_EQ(page.Name(), u"Arial");
    EXPECT_EQ(page.Height(), -42);
    EXPECT_EQ(page.Style(), TFontStyles{fsItalic});
    EXPECT_EQ(page.Color(), clBlue);
    // Same resolution: the height as it is.
    TFont other;
    other.SetPixelsPerInch(254);
    other.SetHeight(-37);
    page.Assign(&other);
    EXPECT_EQ(page.Height(), -37);
}

} // namespace
