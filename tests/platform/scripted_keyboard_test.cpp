#include <gtest/gtest.h>

#include "platform/input_devices.h"

TEST(ScriptedKeyboard, ReadersSeeOnlyTheScriptWhileItRuns) {
    platform::ReleaseAllKeys();
    platform::ClearAllJoysticks();
    platform::JoystickState pad;
    pad.present = true;
    platform::SetJoystickState(0, pad);
    platform::SetVirtualKeyDown('X', true);  // a real key held all along

    platform::SetScriptedKeyboard(true);
    EXPECT_EQ(platform::GetAsyncKeyState('X'), 0);
    const int keys[] = {'Z', 0x25};
    platform::SetScriptedKeys(keys, 2);
    EXPECT_EQ(platform::GetAsyncKeyState('Z'), static_cast<int16_t>(0x8000));
    EXPECT_EQ(platform::GetAsyncKeyState(0x25), static_cast<int16_t>(0x8000));
    EXPECT_TRUE(platform::RealKeyDown('X'));  // still known, for recording
    EXPECT_FALSE(platform::RealKeyDown('Z'));
    platform::JoystickState read;
    EXPECT_EQ(platform::JoyGetPos(0, read), platform::kJoyErrUnplugged);
    // The next frame's set replaces this one.
    platform::SetScriptedKeys(keys + 1, 1);
    EXPECT_EQ(platform::GetAsyncKeyState('Z'), 0);

    platform::SetScriptedKeyboard(false);
    EXPECT_EQ(platform::GetAsyncKeyState('X'), static_cast<int16_t>(0x8000));
    EXPECT_EQ(platform::GetAsyncKeyState(0x25), 0);
    EXPECT_EQ(platform::JoyGetPos(0, read), platform::kJoyErrNoError);
    platform::ReleaseAllKeys();
    platform::ClearAllJoysticks();
}
