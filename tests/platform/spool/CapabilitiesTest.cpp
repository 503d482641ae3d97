// SPDX-License-Identifier: MIT
#include "platform/spool/WinSpool.h"
#include "support/VirtualPrinters.h"

#include <gtest/gtest.h>

TEST(Capabilities, ListsComeInFixedFieldsWithMatchingNumbers)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kThreePrintersJson);
    const String draft = u"Draft Printer";
    EXPECT_EQ(DeviceCapabilitiesW(draft, u"USB001", DC_PAPERNAMES), 2);
    std::vector<String> papers;
    std::vector<WORD> numbers;
    ASSERT_EQ(DeviceCapabilitiesW(draft, u"USB001", DC_PAPERNAMES, papers), 2);
    ASSERT_EQ(DeviceCapabilitiesW(draft, u"USB001", DC_PAPERS, numbers), 2);
    EXPECT_EQ(papers[0], u"A4");
    EXPECT_EQ(numbers[0], 9);
    // A name that fills its 64-character field has no terminator and is read whole.
    EXPECT_EQ(papers[1], u"Continuous 10 x 11 inch paper for the tractor feed, sixty-four!!");
    EXPECT_EQ(papers[1].size(), 64u);
    EXPECT_EQ(numbers[1], 300);

    std::vector<String> bins;
    ASSERT_EQ(DeviceCapabilitiesW(draft, {}, DC_BINS), 2);
    ASSERT_EQ(DeviceCapabilitiesW(draft, {}, DC_BINNAMES, bins), 2);
    ASSERT_EQ(DeviceCapabilitiesW(draft, {}, DC_BINS, numbers), 2);
    EXPECT_EQ(bins[1], u"Lower paper cassette bin");
    EXPECT_EQ(bins[1].size(), 24u);
    EXPECT_EQ(numbers, (std::vector<WORD>{8, 2}));

    // A longer name is cut to its field.
    ASSERT_EQ(DeviceCapabilitiesW(u"Label Writer", {}, DC_PAPERNAMES, papers), 1);
    EXPECT_EQ(papers[0], u"Label 62 mm continuous roll for shipping and addressing of the p");
    EXPECT_EQ(DeviceCapabilitiesW(u"Label Writer", {}, DC_BINS), 0);
    EXPECT_EQ(DeviceCapabilitiesW(u"Label Writer", {}, DC_BINNAMES, bins), 0);
    EXPECT_TRUE(bins.empty());

    // Paper sizes in 0.1 mm; resolutions as x and y.
    std::vector<POINT> points;
    ASSERT_EQ(DeviceCapabilitiesW(draft, {}, DC_PAPERSIZE, points), 2);
    EXPECT_EQ(points[0], (POINT{2100, 2970})); // 4960 x 14032 pixels at 600 x 1200 dpi
    ASSERT_EQ(DeviceCapabilitiesW(draft, {}, DC_ENUMRESOLUTIONS, points), 1);
    EXPECT_EQ(points[0], (POINT{600, 1200}));
}

TEST(Capabilities, ValuesAndFailures)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
    const String laser = u"office laser"; // names match in any ASCII case
    struct Case {
        WORD capability;
        LONG expected;
    };
    const Case cases[] = {
        {DC_COPIES, 99},
        {DC_DUPLEX, 1},
        {DC_COLLATE, 1},
        {DC_COLORDEVICE, 1},
        {DC_ORIENTATION, 90},
        {DC_SIZE, 220},
        {DC_EXTRA, 358},
        {DC_DRIVER, 1},
        {DC_VERSION, DM_SPECVERSION},
        {15 /* DC_TRUETYPE: not answered */, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capability);
        EXPECT_EQ(DeviceCapabilitiesW(laser, {}, c.capability), c.expected);
    }
    EXPECT_TRUE(DeviceCapabilitiesW(laser, {}, DC_FIELDS) & DM_DUPLEX);
    std::vector<String> names{u"stale"};
    EXPECT_EQ(DeviceCapabilitiesW(u"Nobody", {}, DC_PAPERNAMES, names), -1);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(DeviceCapabilitiesW(laser, {}, DC_PAPERS, names), -1); // numbers do not come as names
}
