// SPDX-License-Identifier: MIT
// A program outside the tree, built against the installed package.
#include "platform/rtl/Filer.h"
#include "platform/rtl/System.h"

#include <iostream>

int main()
{
    const String text = FromUtf8("印刷プレビュー");
    std::cout << ToUtf8(text) << " " << text.size() << "\n";

    // The component model and form data work from outside the tree.
    TComponent owner(nullptr);
    auto* child = new TComponent(&owner);
    child->SetName(u"Child1");
    TMemoryStream stream;
    stream.WriteComponent(child);
    stream.SetPosition(0);
    TComponent copy(nullptr);
    stream.ReadComponent(&copy);
    return text.size() == 7 && copy.Name() == u"Child1" && owner.FindComponent(u"child1") == child ? 0 : 1;
}
