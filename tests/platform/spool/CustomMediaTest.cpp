// SPDX-License-Identifier: MIT
// The PWG custom media name a user form is printed on by a CUPS queue.
#include "platform/spool/CupsCustomMedia_p.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomMedia, FormNamesAsPwgSelfDescribingNames)
{
    using platform::spool::CustomMediaName;
    const struct {
        String name;
        LONG width, height; // 0.01 mm
        const char* media;
    } cases[] = {
        {u"Delivery slip", 10000, 15000, "custom_delivery-slip_100x150mm"},
        {u"Slip 2/A", 9950, 21001, "custom_slip-2-a_99.5x210.01mm"},
        {u"  --Label--  ", 5009, 5000, "custom_label_50.09x50mm"},
        {u"伝票", 21000, 29700, "custom_form_210x297mm"},
        {u"納品書 B", 18200, 25700, "custom_b_182x257mm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CustomMediaName(c.name, c.width, c.height), c.media) << ToUtf8(c.name);
}

} // namespace
