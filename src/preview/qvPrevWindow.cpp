// SPDX-License-Identifier: MIT
#include "preview/qvPrevWindow.h"

namespace {

TqvPrevWindowFactory& registeredFactory()
{
    static TqvPrevWindowFactory factory = nullptr;
    return factory;
}

} // namespace

void RegisterqvPrevWindowFactory(TqvPrevWindowFactory factory)
{
    registeredFactory() = factory;
}

TqvPrevWindowFactory qvPrevWindowFactory()
{
    return registeredFactory();
}
