// SPDX-License-Identifier: MIT
#include "platform/spool/CupsCustomMedia_p.h"

#include <cstdio>
#include <cstring>

namespace platform::spool {

namespace {

constexpr LONG kMaxHundredths = 1'000'000; // 10 m

bool Sane(LONG v)
{
    return v > 0 && v <= kMaxHundredths;
}

std::optional<CustomSizeRange> FromMediaNames(ipp_attribute_t* media)
{
    std::optional<SIZE> low, high;
    for (int i = 0; media && i < ippGetCount(media); ++i) {
        const char* name = ippGetString(media, i, nullptr);
        if (!name)
            continue;
        const bool isMin = std::strncmp(name, "custom_min_", 11) == 0;
        const bool isMax = std::strncmp(name, "custom_max_", 11) == 0;
        if (!isMin && !isMax)
            continue;
        const pwg_media_t* pwg = pwgMediaForPWG(name);
        if (!pwg || !Sane(pwg->width) || !Sane(pwg->length))
            continue;
        (isMin ? low : high) = SIZE{pwg->width, pwg->length};
    }
    if (!low || !high || low->cx > high->cx || low->cy > high->cy)
        return std::nullopt;
    return CustomSizeRange{*low, *high};
}

std::optional<CustomSizeRange> FromSizeRanges(ipp_attribute_t* sizes)
{
    for (int i = 0; sizes && ippGetValueTag(sizes) == IPP_TAG_BEGIN_COLLECTION && i < ippGetCount(sizes);
         ++i) {
        ipp_t* size = ippGetCollection(sizes, i);
        ipp_attribute_t* x = ippFindAttribute(size, "x-dimension", IPP_TAG_RANGE);
        ipp_attribute_t* y = ippFindAttribute(size, "y-dimension", IPP_TAG_RANGE);
        if (!x || !y)
            continue;
        int xHigh = 0, yHigh = 0;
        const int xLow = ippGetRange(x, 0, &xHigh);
        const int yLow = ippGetRange(y, 0, &yHigh);
        if (Sane(xLow) && Sane(xHigh) && Sane(yLow) && Sane(yHigh) && xLow <= xHigh && yLow <= yHigh)
            return CustomSizeRange{SIZE{xLow, yLow}, SIZE{xHigh, yHigh}};
    }
    return std::nullopt;
}

std::string Millimetres(LONG hundredths)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", int(hundredths / 100), int(hundredths % 100));
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace

std::optional<CustomSizeRange> CustomSizes(http_t* http, cups_dest_t* dest, cups_dinfo_t* info)
{
    return CustomSizesOf(cupsFindDestSupported(http, dest, info, "media"),
                         cupsFindDestSupported(http, dest, info, "media-size"));
}

std::optional<CustomSizeRange> CustomSizesOf(ipp_attribute_t* mediaSupported,
                                             ipp_attribute_t* mediaSizeSupported)
{
    if (auto range = FromMediaNames(mediaSupported))
        return range;
    return FromSizeRanges(mediaSizeSupported);
}

std::string CustomMediaName(const String& name, LONG width, LONG height)
{
    std::string keyword;
    for (char16_t c : name) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            keyword += char(c);
        else if (c >= u'A' && c <= u'Z')
            keyword += char(c - u'A' + u'a');
        else if (!keyword.empty() && keyword.back() != '-')
            keyword += '-';
    }
    while (!keyword.empty() && keyword.back() == '-')
        keyword.pop_back();
    if (keyword.empty())
        keyword = "form";
    return "custom_" + keyword + "_" + Millimetres(width) + "x" + Millimetres(height) + "mm";
}

} // namespace platform::spool
