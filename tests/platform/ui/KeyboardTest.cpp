// SPDX-License-Identifier: MIT
#include "platform/ui/Keyboard.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct KeyboardState : ::testing::Test {
    TKeyboardState saved{};
    void SetUp() override { GetKeyboardState(saved); }
    void TearDown() override { SetKeyboardState(saved); }
};

TEST_F(KeyboardState, RoundTripsAllBytesAndIsPerThread)
{
    TKeyboardState state{};
    for (std::size_t i = 0; i < state.size(); ++i)
        state[i] = Byte(i * 7);
    state[VK_CONTROL] = 0x81;
    ASSERT_TRUE(SetKeyboardState(state));
    TKeyboardState back{};
    ASSERT_TRUE(GetKeyboardState(back));
    EXPECT_EQ(back, state);
    EXPECT_EQ(GetKeyState(VK_CONTROL), SHORT(0x8001));

    TKeyboardState other{};
    std::thread([&] { GetKeyboardState(other); }).join();
    EXPECT_EQ(other, TKeyboardState{}) << "another thread has its own table";
}

TEST_F(KeyboardState, SynthesizedPressesSetPressedAndToggleBits)
{
    SetKeyboardState(TKeyboardState{});
    keybd_event(VK_CAPITAL, 0, 0, 0);
    TKeyboardState s{};
    GetKeyboardState(s);
    EXPECT_EQ(s[VK_CAPITAL], 0x81);
    keybd_event(VK_CAPITAL, 0, KEYEVENTF_KEYUP, 0);
    GetKeyboardState(s);
    EXPECT_EQ(s[VK_CAPITAL], 0x01) << "released, still toggled";
    keybd_event(VK_CAPITAL, 0, 0, 0);
    keybd_event(VK_CAPITAL, 0, KEYEVENTF_KEYUP, 0);
    GetKeyboardState(s);
    EXPECT_EQ(s[VK_CAPITAL], 0x00) << "second press toggles back";

    // A side-specific modifier presses the generic key too.
    keybd_event(VK_LMENU, 0x56, KEYEVENTF_EXTENDEDKEY, 0);
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    EXPECT_LT(GetKeyState(VK_LMENU), 0);
    keybd_event(VK_LMENU, 0x56, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    EXPECT_EQ(GetKeyState(999), 0);
}

} // namespace
