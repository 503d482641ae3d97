// SPDX-License-Identifier: MIT
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <stdlib.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // What a test stores for the user (paper forms) stays in its own scratch folder.
    setenv("XDG_DATA_HOME", (qvtest::ScratchFolder() / "data").c_str(), 1);
    return RUN_ALL_TESTS();
}
