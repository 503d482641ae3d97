// SPDX-License-Identifier: MIT
#include "platform/rtl/Filer.h"

namespace {

// Keeps the process-wide function that finds components by name; SetFindGlobalComponent replaces
// it and FindGlobalComponent asks it, giving nullptr while none is set.
std::function<TComponent*(const String&)>& GlobalFinder()
{
    static std::function<TComponent*(const String&)> finder;
    return finder;
}

} // namespace

void SetFindGlobalComponent(std::function<TComponent*(const String& Name)> Finder)
{
    GlobalFinder() = std::move(Finder);
}

TComponent* FindGlobalComponent(const String& Name)
{
    const auto& finder = GlobalFinder();
    return finder ? finder(Name) : nullptr;
}
