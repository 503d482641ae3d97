// SPDX-License-Identifier: MIT
#include "printer/DriverLists_p.h"

#include "platform/spool/WinSpool.h"

#include <algorithm>

namespace qvprinter {

namespace {

// The first `count` names of `nameQuery`, where `countQuery` gives the count.
std::vector<String> Names(const String& device, const String& port, WORD countQuery, WORD nameQuery)
{
    const LONG count = DeviceCapabilitiesW(device, port, countQuery);
    if (count <= 0)
        return {};
    std::vector<String> names;
    if (DeviceCapabilitiesW(device, port, nameQuery, names) <= 0)
        return {};
    names.resize(std::min(names.size(), std::size_t(count)));
    return names;
}

std::vector<DriverItem> Items(const String& device, const String& port, WORD countQuery, WORD nameQuery,
                              WORD numberQuery)
{
    std::vector<String> names = Names(device, port, countQuery, nameQuery);
    std::vector<WORD> numbers;
    if (names.empty() || DeviceCapabilitiesW(device, port, numberQuery, numbers) <= 0)
        return {};
    std::vector<DriverItem> items;
    const std::size_t n = std::min(names.size(), numbers.size());
    items.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        items.push_back({std::move(names[i]), numbers[i]});
    return items;
}

} // namespace

std::vector<DriverItem> DriverPapers(const String& device, const String& port)
{
    return Items(device, port, DC_PAPERNAMES, DC_PAPERNAMES, DC_PAPERS);
}

std::vector<DriverItem> DriverBins(const String& device, const String& port)
{
    return Items(device, port, DC_BINS, DC_BINNAMES, DC_BINS);
}

std::vector<String> DriverPaperNames(const String& device, const String& port)
{
    return Names(device, port, DC_PAPERNAMES, DC_PAPERNAMES);
}

std::vector<String> DriverBinNames(const String& device, const String& port)
{
    return Names(device, port, DC_BINS, DC_BINNAMES);
}

} // namespace qvprinter
