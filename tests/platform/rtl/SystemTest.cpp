// SPDX-License-Identifier: MIT
#include "platform/rtl/System.h"

#include <gtest/gtest.h>

TEST(Utf, RoundTripsAcrossPlanesAndRejectsBrokenSequences)
{
    const String text = u"A\u00e9\u5370\U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(FromUtf8("\xE5\x8D"), u"\uFFFD\uFFFD"); // truncated sequence
    EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD");       // overlong form
    EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");   // lone surrogate
}

TEST(Colors, SystemColoursResolveThroughTheTable)
{
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(240, 240, 240));
    EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
}
