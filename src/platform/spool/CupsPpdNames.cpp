// SPDX-License-Identifier: MIT
#include "platform/spool/CupsPpdNames_p.h"

// The PPD interface is the only way to a queue's own paper and slot texts; libcups marks it
// deprecated in favour of IPP, whose answers lack those texts.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace platform::spool {

namespace {

LONG PointsToHundredths(float points)
{
    return LONG(std::lround(points * 2540.0 / 72.0));
}

String Text(const char* latinOrUtf8)
{
    return FromUtf8(latinOrUtf8 ? latinOrUtf8 : "");
}

} // namespace

std::string SlotKey(const std::string& name)
{
    std::string key;
    for (unsigned char c : name)
        if (std::isalnum(c))
            key += char(std::tolower(c));
    return key;
}

String PpdNames::PaperText(LONG width, LONG length, bool borderless) const
{
    for (const PaperName& paper : papers)
        if (std::abs(paper.width - width) <= 2 && std::abs(paper.length - length) <= 2 &&
            paper.borderless == borderless)
            return paper.text;
    return {};
}

String PpdNames::SlotText(const std::string& source) const
{
    std::string key = SlotKey(source);
    for (const SlotName& slot : slots)
        if (slot.key == key)
            return slot.text;
    return {};
}

PpdNames ReadPpdNames(http_t* http, const char* queue)
{
    PpdNames names;
    const char* path = cupsGetPPD2(http, queue);
    if (!path)
        return names;
    ppd_file_t* ppd = ppdOpenFile(path);
    unlink(path);
    if (!ppd)
        return names;
    ppdLocalize(ppd);
    // ppdOpenFile converts the PPD's texts to UTF-8.
    if (ppd_option_t* pageSize = ppdFindOption(ppd, "PageSize")) {
        for (int i = 0; i < ppd->num_sizes; ++i) {
            const ppd_size_t& size = ppd->sizes[i];
            ppd_choice_t* choice = ppdFindChoice(pageSize, size.name);
            if (!choice || !*choice->text)
                continue;
            bool borderless =
                size.left <= 0 && size.bottom <= 0 && size.right >= size.width && size.top >= size.length;
            names.papers.push_back({PointsToHundredths(size.width), PointsToHundredths(size.length),
                                    borderless, Text(choice->text)});
        }
    }
    if (ppd_option_t* slot = ppdFindOption(ppd, "InputSlot")) {
        for (int i = 0; i < slot->num_choices; ++i)
            names.slots.push_back({SlotKey(slot->choices[i].choice), Text(slot->choices[i].text)});
        names.defaultSlotKey = SlotKey(slot->defchoice);
    }
    ppdClose(ppd);
    return names;
}

} // namespace platform::spool

#pragma GCC diagnostic pop
