// SPDX-License-Identifier: MIT
// What a CUPS queue says of the custom sizes it takes, read from its IPP attributes.
#include "platform/spool/CupsCustomMedia_p.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::spool::CustomSizeRange;
using platform::spool::CustomSizesOf;

class Attributes {
public:
    Attributes() : ipp_(ippNew()) {}
    ~Attributes() { ippDelete(ipp_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    ipp_attribute_t* Media(const std::vector<const char*>& names)
    {
        return ippAddStrings(ipp_, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "media-supported", int(names.size()),
                             nullptr, names.data());
    }
    // media-size-supported: a fixed size, then one with ranges x and y.
    ipp_attribute_t* Sizes(int xLow, int xHigh, int yLow, int yHigh)
    {
        ipp_t* fixed = ippNew();
        ippAddInteger(fixed, IPP_TAG_ZERO, IPP_TAG_INTEGER, "x-dimension", 21000);
        ippAddInteger(fixed, IPP_TAG_ZERO, IPP_TAG_INTEGER, "y-dimension", 29700);
        ipp_attribute_t* sizes = ippAddCollection(ipp_, IPP_TAG_PRINTER, "media-size-supported", fixed);
        ippDelete(fixed);
        ipp_t* ranged = ippNew();
        ippAddRange(ranged, IPP_TAG_ZERO, "x-dimension", xLow, xHigh);
        ippAddRange(ranged, IPP_TAG_ZERO, "y-dimension", yLow, yHigh);
        ippSetCollection(ipp_, &sizes, 1, ranged);
        ippDelete(ranged);
        return sizes;
    }

private:
    ipp_t* ipp_;
};

bool operator==(const CustomSizeRange& a, const CustomSizeRange& b)
{
    return a.min == b.min && a.max == b.max;
}

TEST(CupsCustomSizes, FromTheMediaNamesOrTheSizeRanges)
{
    {
        Attributes a;
        ipp_attribute_t* media =
            a.Media({"iso_a4_210x297mm", "custom_min_50.09x50.09mm", "custom_max_420x1200mm"});
        const std::optional<CustomSizeRange> range = CustomSizesOf(media, nullptr);
        ASSERT_TRUE(range);
        EXPECT_TRUE((*range == CustomSizeRange{SIZE{5009, 5009}, SIZE{42000, 120000}}));
    }
    {
        Attributes a;
        const std::optional<CustomSizeRange> range =
            CustomSizesOf(a.Media({"iso_a4_210x297mm"}), a.Sizes(7620, 21590, 12700, 35560));
        ASSERT_TRUE(range);
        EXPECT_TRUE((*range == CustomSizeRange{SIZE{7620, 12700}, SIZE{21590, 35560}}));
    }
}

TEST(CupsCustomSizes, ListedSizesOnlyAndUnsoundAnswersTakeNone)
{
    Attributes a;
    EXPECT_FALSE(CustomSizesOf(nullptr, nullptr));
    EXPECT_FALSE(CustomSizesOf(a.Media({"iso_a4_210x297mm", "na_letter_8.5x11in"}), nullptr));
    EXPECT_FALSE(CustomSizesOf(a.Media({"custom_min_50x50mm"}), nullptr)) << "no maximum";
    EXPECT_FALSE(CustomSizesOf(a.Media({"custom_min_300x300mm", "custom_max_100x100mm"}), nullptr))
        << "min above max";
    EXPECT_FALSE(CustomSizesOf(a.Media({"custom_min_1x1mm", "custom_max_20000x100mm"}), nullptr))
        << "beyond 10 m";
    EXPECT_FALSE(CustomSizesOf(nullptr, a.Sizes(0, 21590, 12700, 35560))) << "not positive";
    EXPECT_FALSE(CustomSizesOf(nullptr, a.Sizes(30000, 21590, 12700, 35560))) << "min above max";
}

} // namespace
