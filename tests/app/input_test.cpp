#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/input.h"
#include "app/key_config.h"
#include "platform/input_devices.h"

namespace {

// Every test starts from released keys, no joysticks and the fixed layout.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ReleaseAllKeys();
        platform::ClearAllJoysticks();
        SetDefaultKeys(KeyConfigData);
        input.SetKeyRepeat(18, 6);
        input.InitJoyButtons();
    }
    void TearDown() override {
        platform::ReleaseAllKeys();
        platform::ClearAllJoysticks();
        SetDefaultKeys(KeyConfigData);
    }
    static void Hold(std::initializer_list<int> keys) {
        platform::ReleaseAllKeys();
        for (int key : keys) platform::SetVirtualKeyDown(key, true);
    }
    static void Pad(int id, uint32_t x, uint32_t y, uint32_t buttons = 0) {
        platform::SetJoystickState(id, platform::JoystickState{true, x, y, buttons});
    }
    cInput input;
};

TEST_F(InputTest, FixedLayoutKeyboardDirectionsAndButtons) {
    struct Case {
        std::vector<int> keys;
        int dir, number, buttons;
    };
    const Case cases[] = {
        {{}, 0, 5, 0},
        {{0x25, 0x27}, 3, 5, 0},  // both sides: bits add, steps cancel
        {{0x25, 0x26}, 5, 1, 0},
        {{0x27, 0x28}, 10, 9, 0},
        {{'Z', 'F'}, 0, 5, 0x81},
        {{'X', 'C', 'V', 'A', 'S', 'D'}, 0, 5, 0x7E},
    };
    for (const Case& c : cases) {
        platform::ReleaseAllKeys();
        for (int key : c.keys) platform::SetVirtualKeyDown(key, true);
        EXPECT_EQ(input.PollDefault(0, 3, 60), 1);
        EXPECT_EQ(input.m_nDir, c.dir);
        EXPECT_EQ(input.m_nDirNumber, c.number);
        EXPECT_EQ(input.m_nButton, c.buttons);
    }
    EXPECT_EQ(GetKeyDirection(3), 4);
    EXPECT_EQ(GetKeyDirection(KEY_RIGHT | KEY_UP | KEY_DOWN), 3);
    EXPECT_EQ(GetKeyDirection(KEY_DOWN), 8);
}

TEST_F(InputTest, JoystickAxisThresholds) {
    struct Case {
        uint32_t x, y;
        int dir;
    };
    const Case cases[] = {{10000, 32767, KEY_LEFT},       {10001, 32767, 0},
                          {55535, 32767, KEY_RIGHT},      {55534, 32767, 0},
                          {32767, 10000, KEY_UP},         {32767, 55535, KEY_DOWN},
                          {0, 65535, KEY_LEFT | KEY_DOWN}};
    for (const Case& c : cases) {
        Pad(0, c.x, c.y);
        input.PollDefault(0, 1, 60);
        EXPECT_EQ(input.m_nDir, c.dir) << c.x << "," << c.y;
        EXPECT_EQ(input.m_nDirNumber, GetKeyDirection(static_cast<int16_t>(c.dir)));
    }
}

TEST_F(InputTest, JoystickGroupsReplaceKeyboardSeparately) {
    Hold({0x27, 'Z'});
    Pad(0, 0, 32767);  // a direction, no button
    input.PollDefault(0, 3, 60);
    EXPECT_EQ(input.m_nDir, KEY_LEFT);  // the pad's direction wins
    EXPECT_EQ(input.m_nButton, 1);      // the keyboard's buttons still count

    Pad(0, 32767, 32767, 0x4);  // button 3 only
    input.InitJoyButtons();
    input.PollDefault(0, 3, 60);
    EXPECT_EQ(input.m_nDir, KEY_RIGHT);
    EXPECT_EQ(input.m_nButton, 4);

    input.m_awJoyButtonMask[0] = 0x6;  // pad buttons 2 or 3 count as button 1
    input.PollDefault(0, 3, 60);
    EXPECT_EQ(input.m_nButton, 5);
}

TEST_F(InputTest, FailedJoystickIsRetriedAfterTwiceTheRetryFrames) {
    Hold({});
    input.PollDefault(0, 3, 60);  // nothing plugged: fails, 120 frames countdown
    EXPECT_EQ(input.m_abJoyOk[0], 0);
    Pad(0, 0, 32767);
    for (int frame = 0; frame < 120; ++frame) {
        input.PollDefault(0, 3, 60);
        ASSERT_EQ(input.m_nDir, 0) << frame;
    }
    input.PollDefault(0, 3, 60);
    EXPECT_EQ(input.m_nDir, KEY_LEFT);
    EXPECT_EQ(input.m_abJoyOk[0], 1);
}

TEST_F(InputTest, PollMatchesTheUseFlag) {
    KeyConfigData.bUse = 1;
    EXPECT_EQ(input.PollDefault(0, 3, 60), 0);
    EXPECT_EQ(input.PollConfigured(1, 60), 1);
    KeyConfigData.bUse = 0;
    EXPECT_EQ(input.PollConfigured(1, 60), 0);
}

TEST_F(InputTest, ConfiguredLayoutDevicesAndPriorities) {
    SetDefaultKeys(KeyConfigData);
    KeyConfigData.bUse = 1;
    KeyConfigData.nJoyCount = 2;
    KeyConfigData.Entries[2] = {1, JOYAXIS_Y_LOW, 0};  // up: pad 1 stick up
    KeyConfigData.Entries[5] = {1, 0x0C, 0};           // button 2: pad 1 buttons 3 or 4
    KeyConfigData.Entries[6] = {5, 0x01, 0};           // button 3: pad 5, beyond the count
    Pad(1, 32767, 0, 0x08);
    Pad(5, 32767, 32767, 0x01);
    Hold({0x25, 0x27, 0x28, 'Z'});
    input.PollConfigured(1, 60);
    EXPECT_EQ(input.m_nDir, KEY_LEFT | KEY_UP);  // left before right, up before down
    EXPECT_EQ(input.m_nDirNumber, 1);
    EXPECT_EQ(input.m_nButton, 0x3);

    // Pad 0 is not plugged: it must not hold back pad 1 (each pad has its own countdown).
    for (int frame = 0; frame < 5; ++frame) input.PollConfigured(1, 60);
    EXPECT_EQ(input.m_nButton & 0x2, 0x2);

    // A bad entry count reads no further than the twelve entries.
    KeyConfigData.nEntryCount = 200;
    Hold({'F'});
    input.PollConfigured(1, 60);
    EXPECT_EQ(input.m_nButton, 0x82);  // F, and pad 1's button still held
}

TEST_F(InputTest, AutoRepeatReportsOnPressThenAfterDelayThenEveryInterval) {
    std::vector<int> reported;
    for (int frame = 0; frame < 40; ++frame) {
        input.m_nDir = KEY_RIGHT;
        input.UpdateKeyRepeat();
        if (input.m_nDir & KEY_RIGHT) reported.push_back(frame);
    }
    EXPECT_EQ(reported, (std::vector<int>{0, 18, 24, 30, 36}));

    // A change restarts the count; the vertical pair counts on its own.
    input.m_nDir = KEY_LEFT | KEY_UP;
    input.UpdateKeyRepeat();
    EXPECT_EQ(input.m_nDir, KEY_LEFT | KEY_UP);
    input.m_nDir = KEY_LEFT;
    input.UpdateKeyRepeat();
    EXPECT_EQ(input.m_nDir, 0);  // left held on, up released: nothing new
    EXPECT_EQ(input.m_wDirHistory & 0xFF, (KEY_LEFT | KEY_UP) << 4 | KEY_LEFT);

    cInput zero;
    zero.SetKeyRepeat(0, 0);  // an interval of 0 must not divide by zero
    zero.m_nDir = KEY_DOWN;
    zero.UpdateKeyRepeat();
    zero.m_nDir = KEY_DOWN;
    zero.UpdateKeyRepeat();
    EXPECT_EQ(zero.m_nDir, KEY_DOWN);
}

TEST_F(InputTest, OneShotButtons) {
    struct Step {
        int held, mask, reported;
    };
    const Step steps[] = {
        {0x1, 0, 0x1},                              // button 1 goes down: reported
        {0x1, 0, 0},                                // still held
        {0x3, 0, 0},                                // button 2 joins: not reported
        {0x2, 0, 0},   {0x0, 0, 0},                 // all up: latch opens
        {0x2, 0, 0x2}, {0x0, 3, 0}, {0x4, 3, 0x4},  // outside the mask: passes untouched
        {0x5, 3, 0x5},  // first masked press reports every button of the frame
        {0x5, 3, 0x4},
    };
    int index = 0;
    for (const Step& s : steps) {
        input.m_nButton = static_cast<int16_t>(s.held);
        input.UpdateKeyEdges(s.mask);
        EXPECT_EQ(input.m_nButton, s.reported) << "step " << index++;
    }
}

TEST_F(InputTest, PastInputFromRunLengthHistory) {
    input.ClearHistory();
    for (int frame = 0; frame < 5; ++frame) {
        input.m_nButton = 0;
        input.PushKeyHistory();
    }
    input.m_nButton = 1;
    input.PushKeyHistory();
    EXPECT_EQ(input.GetPastInput(1, 0), 1);
    EXPECT_EQ(input.GetPastInput(1, 1), 0);  // the fresh-press test of the modal waits

    // 40 alternating frames: beyond the 32 runs the answer is the current value.
    for (int frame = 0; frame < 40; ++frame) {
        input.m_nDir = static_cast<int16_t>(frame % 2 ? KEY_UP : KEY_DOWN);
        input.PushKeyHistory();
    }
    EXPECT_EQ(input.GetPastInput(0, 1), KEY_DOWN);
    EXPECT_EQ(input.GetPastInput(0, 31), KEY_DOWN);
    EXPECT_EQ(input.GetPastInput(0, 100), KEY_UP);

    // A run held for ever stays at the largest count.
    input.m_aHistory[0][input.m_anHistoryIndex[0]].nCount = INT32_MAX;
    input.PushKeyHistory();
    EXPECT_EQ(input.m_aHistory[0][input.m_anHistoryIndex[0]].nCount, INT32_MAX);
}

TEST_F(InputTest, EventListsOpenAndCountRuns) {
    input.ResetKeyEvents();
    for (const auto& list : input.m_aDirEvents)
        for (const auto& run : list) EXPECT_EQ(run.bPressed + run.nCount, 0);

    input.m_nDir = 0;
    input.m_nButton = 0;
    input.RecordKeyEvents();  // neutral: opens a pressed run on the neutral lists
    input.m_nDir = KEY_LEFT | KEY_UP;
    input.m_nButton = 0x81;
    input.RecordKeyEvents();
    input.RecordKeyEvents();

    EXPECT_EQ(input.m_aDirEvents[0][0].bPressed, 0);
    EXPECT_EQ(input.m_aDirEvents[0][0].nCount, 2);
    EXPECT_EQ(input.m_aDirEvents[0][1].bPressed, 1);
    EXPECT_EQ(input.m_aDirEvents[0][1].nCount, 1);
    EXPECT_EQ(input.m_aDirEvents[5][0].bPressed, 1);  // exactly up-left
    EXPECT_EQ(input.m_aDirEvents[1][0].bPressed, 0);  // not exactly left
    EXPECT_EQ(input.m_aDirEvents[1][0].nCount, 3);    // released from the first frame on
    EXPECT_EQ(input.m_aDirEvents[9][0].bPressed, 1);
    EXPECT_EQ(input.m_aButtonEvents[1][0].bPressed, 1);
    EXPECT_EQ(input.m_aButtonEvents[8][0].nCount, 2);
    EXPECT_EQ(input.m_aButtonEvents[2][0].bPressed, 0);

    // Changes push runs; the list keeps 32 of them.
    for (int frame = 0; frame < 50; ++frame) {
        input.m_nButton = static_cast<int16_t>(frame % 2);
        input.RecordKeyEvents();
    }
    EXPECT_EQ(input.m_aButtonEvents[1].size(), 32u);
    EXPECT_EQ(input.m_aButtonEvents[1][0].bPressed, 1);
    EXPECT_EQ(input.m_aButtonEvents[1][31].nCount, 1);
}

TEST_F(InputTest, ResetClearsStateButNotSettings) {
    input.m_nDir = 5;
    input.m_nButton = 3;
    input.PushKeyHistory();
    input.RecordKeyEvents();
    input.Reset();
    EXPECT_EQ(input.m_nDir, 0);
    EXPECT_EQ(input.m_nDirNumber, 5);
    EXPECT_EQ(input.m_nButton, 0);
    EXPECT_EQ(input.m_anHistoryIndex[0], 0);
    EXPECT_EQ(input.m_aButtonEvents[3][0].nCount, 0);
    EXPECT_EQ(input.m_nRepeatDelay, 18u);
    EXPECT_EQ(input.m_awJoyButtonMask[7], 0x80);
}

TEST(InputKeys, VirtualKeysFromScancodes) {
    struct Case {
        int vk;
        SDL_Scancode scancode;
    };
    const Case cases[] = {
        {0x25, SDL_SCANCODE_LEFT},
        {0x27, SDL_SCANCODE_RIGHT},
        {0x26, SDL_SCANCODE_UP},
        {0x28, SDL_SCANCODE_DOWN},
        {'Z', SDL_SCANCODE_Z},
        {'F', SDL_SCANCODE_F},
        {0x70, SDL_SCANCODE_F1},
        {0x71, SDL_SCANCODE_F2},
        {0x20, SDL_SCANCODE_SPACE},
        {0x1B, SDL_SCANCODE_ESCAPE},
        {'0', SDL_SCANCODE_0},
        {0x60, SDL_SCANCODE_KP_0},
        {0xBB, SDL_SCANCODE_SEMICOLON},
        {0xBA, SDL_SCANCODE_APOSTROPHE},  // JIS ';' and ':'
        {0xE2, SDL_SCANCODE_INTERNATIONAL1},
        {0xDC, SDL_SCANCODE_INTERNATIONAL3},
        {0x1C, SDL_SCANCODE_INTERNATIONAL4},
        {0xA1, SDL_SCANCODE_RSHIFT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::VirtualKeyFromScancode(c.scancode), c.vk) << c.vk;
        EXPECT_EQ(platform::ScancodeFromVirtualKey(c.vk), c.scancode) << c.vk;
    }
    EXPECT_EQ(platform::VirtualKeyFromScancode(SDL_SCANCODE_UNKNOWN), 0);

    platform::ReleaseAllKeys();
    platform::SetVirtualKeyDown(0xA0, true);
    platform::SetVirtualKeyDown(0xA1, true);
    platform::SetVirtualKeyDown(0xA0, false);
    EXPECT_NE(platform::GetAsyncKeyState(0x10), 0);  // generic Shift while either side is held
    platform::SetVirtualKeyDown(0xA1, false);
    EXPECT_EQ(platform::GetAsyncKeyState(0x10), 0);
    EXPECT_EQ(platform::GetAsyncKeyState(-1), 0);
    EXPECT_EQ(platform::GetAsyncKeyState(999), 0);
}

}  // namespace
