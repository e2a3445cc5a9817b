#include "app/input.h"

#include <climits>

#include "app/key_config.h"
#include "platform/virtual_keys.h"

std::vector<cInput> InputDevices(1);

cInput& PadZero() {
    if (InputDevices.empty()) InputDevices.resize(1);
    return InputDevices[0];
}

namespace {

constexpr uint32_t kAxisLow = platform::kJoyAxisLow;
constexpr uint32_t kAxisHigh = platform::kJoyAxisHigh;
constexpr const uint16_t* kKeyboardButtons = kDefaultKeyCodes + 4;

bool KeyHeld(int virtualKey) {
    return (platform::GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

void CountUp(int32_t& count) {
    if (count != INT32_MAX) ++count;
}

}  // namespace

int JoyAxisPressed(const platform::JoystickState& joy, uint16_t code) {
    switch (code) {
        case JOYAXIS_X_LOW:
            return joy.x <= kAxisLow;
        case JOYAXIS_X_HIGH:
            return joy.x >= kAxisHigh;
        case JOYAXIS_Y_LOW:
            return joy.y <= kAxisLow;
        case JOYAXIS_Y_HIGH:
            return joy.y >= kAxisHigh;
        default:
            return 0;
    }
}

int32_t GetKeyDirection(int16_t dirBits) {
    int32_t number = (dirBits & KEY_LEFT) ? 4 : (dirBits & KEY_RIGHT) ? 6 : 5;
    if (dirBits & KEY_UP)
        number -= 3;
    else if (dirBits & KEY_DOWN)
        number += 3;
    return number;
}

cInput::cInput() {
    ResetKeyEvents();
}

void cInput::Reset() {
    ClearHistory();
    ResetKeyEvents();
    ResetDirection();
    ClearButtons();
}

void cInput::ClearHistory() {
    for (auto& ring : m_aHistory) ring.fill(cInputRun{0, 0});
    m_anHistoryIndex.fill(0);
}

void cInput::ResetKeyEvents() {
    for (auto& list : m_aDirEvents) list.fill(cKeyEventRun{0, 0});
    for (auto& list : m_aButtonEvents) list.fill(cKeyEventRun{0, 0});
}

void cInput::ResetDirection() {
    m_nDir = 0;
    m_nDirNumber = 5;
}

void cInput::ClearButtons() {
    m_nButton = 0;
}

void cInput::SetKeyRepeat(uint32_t delay, uint32_t interval) {
    m_nRepeatDelay = delay;
    m_nRepeatInterval = interval == 0 ? 1 : interval;  // the repeat divides by it
}

void cInput::InitJoyButtons() {
    for (int i = 0; i < 8; ++i) m_awJoyButtonMask[i] = static_cast<uint16_t>(1u << i);
}

bool cInput::ReadJoystick(int id, int retry, platform::JoystickState& state) {
    if (id < 0 || id >= platform::kMaxJoysticks) return false;
    if (!m_abJoyOk[id] && m_anJoyRetry[id] > 0) {
        --m_anJoyRetry[id];
        return false;
    }
    if (platform::JoyGetPos(id, state) != platform::kJoyErrNoError) {
        m_abJoyOk[id] = 0;
        m_anJoyRetry[id] = 2 * retry;
        return false;
    }
    m_abJoyOk[id] = 1;
    return true;
}

int cInput::PollDefault(int joy, int flags, int retry) {
    if (KeyConfigData.bUse) return 0;
    bool joyHasDir = false;
    bool joyHasButtons = false;
    platform::JoystickState state;
    if (ReadJoystick(joy, retry, state) && (flags & 1)) {
        m_nDirNumber = 5;
        m_nDir = 0;
        if (state.x <= kAxisLow) {
            m_nDir |= KEY_LEFT;
            m_nDirNumber = 4;
        } else if (state.x >= kAxisHigh) {
            m_nDir |= KEY_RIGHT;
            m_nDirNumber = 6;
        }
        if (state.y <= kAxisLow) {
            m_nDir |= KEY_UP;
            m_nDirNumber -= 3;
        } else if (state.y >= kAxisHigh) {
            m_nDir |= KEY_DOWN;
            m_nDirNumber += 3;
        }
        m_nButton = 0;
        for (int i = 0; i < 8; ++i)
            if (state.buttons & m_awJoyButtonMask[i]) m_nButton |= static_cast<int16_t>(1 << i);
        joyHasDir = m_nDirNumber != 5;
        joyHasButtons = m_nButton != 0;
    }
    if (!(flags & 2)) return 1;
    if (!joyHasDir) {
        m_nDirNumber = 5;
        m_nDir = 0;
        if (KeyHeld(vk::kLeft)) {
            m_nDir |= KEY_LEFT;
            m_nDirNumber -= 1;
        }
        if (KeyHeld(vk::kRight)) {
            m_nDir |= KEY_RIGHT;
            m_nDirNumber += 1;
        }
        if (KeyHeld(vk::kUp)) {
            m_nDir |= KEY_UP;
            m_nDirNumber -= 3;
        }
        if (KeyHeld(vk::kDown)) {
            m_nDir |= KEY_DOWN;
            m_nDirNumber += 3;
        }
    }
    if (!joyHasButtons) {
        m_nButton = 0;
        for (int i = 0; i < 8; ++i)
            if (KeyHeld(kKeyboardButtons[i])) m_nButton |= static_cast<int16_t>(1 << i);
    }
    return 1;
}

int cInput::PollConfigured(int players, int retry) {
    if (!KeyConfigData.bUse) return 0;
    KeyConfig config = KeyConfigData;
    ClampKeyConfig(config);
    std::array<bool, platform::kMaxJoysticks> answered{};
    std::array<platform::JoystickState, platform::kMaxJoysticks> joys{};
    for (int id = 0; id < config.nJoyCount; ++id) answered[id] = ReadJoystick(id, retry, joys[id]);

    auto held = [&](const KeyConfigEntry& entry) {
        if (entry.nDevice == KEYCONFIG_DEVICE_KEYBOARD) return KeyHeld(entry.wCode);
        // A device that is not one of the polled joysticks is never held.
        if (entry.nDevice < 0 || entry.nDevice >= config.nJoyCount || !answered[entry.nDevice])
            return false;
        const platform::JoystickState& joy = joys[entry.nDevice];
        return JoyAxisPressed(joy, entry.wCode) != 0 || (joy.buttons & entry.wCode) != 0;
    };
    // One player block is all the record holds; further players would read past it.
    for (int player = 0; player < players && player < 1; ++player) {
        m_nDirNumber = 5;
        m_nDir = 0;
        m_nButton = 0;
        if (held(config.Entries[0])) {
            m_nDir |= KEY_LEFT;
            m_nDirNumber -= 1;
        } else if (held(config.Entries[1])) {
            m_nDir |= KEY_RIGHT;
            m_nDirNumber += 1;
        }
        if (held(config.Entries[2])) {
            m_nDir |= KEY_UP;
            m_nDirNumber -= 3;
        } else if (held(config.Entries[3])) {
            m_nDir |= KEY_DOWN;
            m_nDirNumber += 3;
        }
        for (int entry = 4; entry < config.nEntryCount; ++entry)
            if (held(config.Entries[entry])) m_nButton |= static_cast<int16_t>(1 << (entry - 4));
    }
    return 1;
}

void cInput::PushKeyHistory() {
    const int16_t values[2] = {m_nDir, m_nButton};
    for (int channel = 0; channel < 2; ++channel) {
        auto& ring = m_aHistory[channel];
        int32_t& index = m_anHistoryIndex[channel];
        if (ring[index].nValue == values[channel]) {
            CountUp(ring[index].nCount);
        } else {
            index = (index + 1) % kHistoryRuns;
            ring[index] = cInputRun{values[channel], 1};
        }
    }
}

int32_t cInput::GetPastInput(int channel, int frames) const {
    if (channel < 0 || channel > 1) return 0;
    const auto& ring = m_aHistory[channel];
    int32_t index = m_anHistoryIndex[channel];
    int64_t remaining = static_cast<int64_t>(frames) + 1;
    for (int i = 0; i < kHistoryRuns; ++i) {
        if (ring[index].nCount < remaining) {
            remaining -= ring[index].nCount;
            index = (index + kHistoryRuns - 1) % kHistoryRuns;
        }
    }
    return static_cast<uint16_t>(ring[index].nValue);
}

void cInput::RecordKeyEvent(EventList& list, int16_t current, int16_t reference, bool bitMode) {
    const int32_t pressed =
        bitMode ? ((current & reference) != 0)
                : (static_cast<uint16_t>(current) == static_cast<uint16_t>(reference));
    cKeyEventRun& front = list[0];
    if ((front.bPressed != 0) != (pressed != 0)) {
        for (int i = kEventRuns - 1; i > 0; --i) list[i] = list[i - 1];
        list[0] = cKeyEventRun{pressed, 1};
    } else {
        CountUp(front.nCount);
    }
}

void cInput::RecordKeyEvents() {
    static constexpr int16_t kDirValues[9] = {0, 1, 2, 4, 8, 5, 9, 6, 10};
    for (int i = 0; i < 9; ++i) RecordKeyEvent(m_aDirEvents[i], m_nDir, kDirValues[i], false);
    RecordKeyEvent(m_aDirEvents[9], m_nDir, 15, true);
    RecordKeyEvent(m_aButtonEvents[0], m_nButton, 0, false);
    for (int i = 1; i <= 8; ++i)
        RecordKeyEvent(m_aButtonEvents[i], m_nButton, static_cast<int16_t>(1 << (i - 1)), true);
}

void cInput::UpdateKeyRepeat() {
    const int previous = m_wDirHistory & 0xF;
    m_wDirHistory = static_cast<uint16_t>((m_wDirHistory << 4) | (m_nDir & 0xF));
    struct Pair {
        int bits;
        uint32_t& counter;
    };
    Pair pairs[2] = {{KEY_LEFT | KEY_RIGHT, m_nRepeatH}, {KEY_UP | KEY_DOWN, m_nRepeatV}};
    const uint32_t interval = m_nRepeatInterval == 0 ? 1 : m_nRepeatInterval;
    for (Pair& pair : pairs) {
        if ((m_nDir & pair.bits) != (previous & pair.bits)) {
            pair.counter = 0;
            continue;
        }
        ++pair.counter;
        if (pair.counter < m_nRepeatDelay || pair.counter % interval != 0)
            m_nDir = static_cast<int16_t>(m_nDir & ~pair.bits);
    }
}

void cInput::UpdateKeyEdges(int mask) {
    if (mask == 0) mask = 0xFF;
    const bool anyHeld = (m_nButton & mask) != 0;
    for (int i = 0; i < 8; ++i) {
        const int bit = 1 << i;
        if (!(mask & bit)) continue;
        if (m_bEdgeLatch == 1 && (m_nButton & bit))
            m_nButton = static_cast<int16_t>(m_nButton & ~bit);
        if ((m_nButton & bit) && m_bEdgeLatch == 0) {
            m_bEdgeLatch = 1;
            return;
        }
    }
    if (anyHeld)
        m_nButton = static_cast<int16_t>(m_nButton & ~mask);
    else
        m_bEdgeLatch = 0;
}
