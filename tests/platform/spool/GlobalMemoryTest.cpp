// SPDX-License-Identifier: MIT
#include "platform/spool/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GlobalMemory, BlockLocksNestAndKeepsItsBytes)
{
    HGLOBAL h = GlobalAlloc(GHND, 300);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(GlobalSize(h), 300u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[299], 0); // zero-filled
    std::memset(p, 0xAB, 300);
    EXPECT_EQ(GlobalLock(h), p);        // nested lock: the same block
    EXPECT_EQ(GlobalUnlock(h), TRUE_);  // still locked once
    EXPECT_EQ(GlobalUnlock(h), FALSE_); // now unlocked
    EXPECT_EQ(GlobalUnlock(h), FALSE_); // not locked at all
    auto* again = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(again[150], 0xAB);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0u);
}

TEST(GlobalMemory, FreedHandleIsDeadAndNeverReused)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_EQ(GlobalFree(h), 0u);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalUnlock(h), FALSE_);
    EXPECT_EQ(GlobalFree(h), h); // freeing twice fails
    for (int i = 0; i < 100; ++i) {
        HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, 16);
        EXPECT_NE(other, h);
        GlobalFree(other);
    }
    EXPECT_EQ(GlobalAlloc(GHND, 0), 0u);
    EXPECT_EQ(GlobalLock(0), nullptr);
}
