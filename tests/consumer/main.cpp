// A program outside the tree, built against the installed package.
#include "platform/rtl/System.h"

#include <iostream>

int main()
{
    const String text = FromUtf8("印刷プレビュー");
    std::cout << ToUtf8(text) << " " << text.size() << "\n";
    return text.size() == 7 ? 0 : 1;
}
