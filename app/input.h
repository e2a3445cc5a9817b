#pragma once
// The pad of one player: four directions and eight buttons, read from the keyboard and the
// joysticks, with the histories the key-sequence triggers and modal waits read and the menu
// helpers (auto-repeat, one-shot buttons).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/input_devices.h"

// Direction bits.
constexpr int16_t KEY_LEFT = 1;
constexpr int16_t KEY_RIGHT = 2;
constexpr int16_t KEY_UP = 4;
constexpr int16_t KEY_DOWN = 8;

// Button bits of the pad (m_nButton, and the one-shot buttons after the edge update).
inline constexpr int kButtonDecide = 1;
inline constexpr int kButtonCancel = 2;
inline constexpr int kButtonThird = 4;
inline constexpr int kButtonFourth = 8;

struct cInputRun {
    int16_t nValue;
    int32_t nCount;
};

struct cKeyEventRun {
    int32_t bPressed;
    int32_t nCount;
};

class cInput {
public:
    static constexpr int kHistoryRuns = 32;
    static constexpr int kEventRuns = 32;
    static constexpr int kDirLists = 10;
    static constexpr int kButtonLists = 9;
    using EventList = std::array<cKeyEventRun, kEventRuns>;  // newest run first

    cInput();

    void Reset();
    void ClearHistory();
    void ResetKeyEvents();
    void ResetDirection();
    void ClearButtons();
    void SetKeyRepeat(uint32_t delay, uint32_t interval);
    void InitJoyButtons();

    // Fixed layout: joystick `joy` when flags bit 0, keyboard when bit 1. 0 while the key
    // configuration's use flag is set.
    int PollDefault(int joy, int flags, int retry);
    // Through the key configuration. 0 while its use flag is clear.
    int PollConfigured(int players, int retry);

    void PushKeyHistory();
    int32_t GetPastInput(int channel, int frames) const;
    void RecordKeyEvents();
    void RecordKeyEvent(EventList& list, int16_t current, int16_t reference, bool bitMode);

    void UpdateKeyRepeat();
    void UpdateKeyEdges(int mask);

    int16_t m_nDir = 0;          // direction bits of this frame
    int16_t m_nButton = 0;       // button bits of this frame
    uint16_t m_wDirHistory = 0;  // raw direction bits of the last four frames, newest low
    std::array<std::array<cInputRun, kHistoryRuns>, 2> m_aHistory{};  // 0 directions, 1 buttons
    std::array<int32_t, 2> m_anHistoryIndex{};
    std::array<EventList, kDirLists> m_aDirEvents{};
    std::array<EventList, kButtonLists> m_aButtonEvents{};
    int32_t m_nDirNumber = 0;  // 1..9, 5 neutral
    uint32_t m_nRepeatH = 0;
    uint32_t m_nRepeatV = 0;
    uint32_t m_nRepeatDelay = 0;
    uint32_t m_nRepeatInterval = 1;
    int32_t m_bEdgeLatch = 0;
    std::array<uint16_t, 8> m_awJoyButtonMask{};
    // One ok flag and retry countdown per joystick: a pad that is not plugged in must not hold
    // back the reading of the ones that are.
    std::array<int32_t, platform::kMaxJoysticks> m_abJoyOk{};
    std::array<int32_t, platform::kMaxJoysticks> m_anJoyRetry{};

private:
    // Reads joystick `id` unless it is waiting out its retry countdown. True with `state` set
    // when it answered.
    bool ReadJoystick(int id, int retry, platform::JoystickState& state);
};

// Direction number of a direction word: left over right, up over down.
int32_t GetKeyDirection(int16_t dirBits);

// Whether a joystick axis code is pressed by the position.
int JoyAxisPressed(const platform::JoystickState& joy, uint16_t code);

// The live pads: element 0 is polled by every frame.
extern std::vector<cInput> InputDevices;
// Input object 0, the pad every frame polls (made first when the vector is empty).
cInput& PadZero();
