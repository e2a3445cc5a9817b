#pragma once
// Keyboard and joystick state as the game reads it: held keys by Windows virtual-key code (the
// codes the key configuration stores) and joysticks by their multimedia ids 0..15. The window
// thread writes both from SDL events; any thread reads them.
#include <cstdint>

namespace platform {

constexpr int kVirtualKeyCount = 256;
constexpr int kMaxJoysticks = 16;

// 0x8000 when the key is held, else 0 (the answer of the Windows call the game was written for).
int16_t GetAsyncKeyState(int virtualKey);
void SetVirtualKeyDown(int virtualKey, bool down);
// Focus lost or a dialog closed: nothing counts as held any more.
void ReleaseAllKeys();

// A scripted keyboard (the input-script test hook): while on, every reader sees only the keys
// set by SetScriptedKeys and no joystick; the real keys are still tracked, for recording.
// Returns the previous setting.
bool SetScriptedKeyboard(bool on);
bool KeyboardScripted();
// The keys held from now on (virtual-key codes); every other key is up.
void SetScriptedKeys(const int* virtualKeys, int count);
// The real keyboard, scripted or not.
bool RealKeyDown(int virtualKey);

// The virtual-key code of an SDL scancode (JIS keys included), 0 when the key has none.
int VirtualKeyFromScancode(int scancode);
// The scancode of a virtual-key code, 0 when none; for the generic Shift/Ctrl/Alt the left one.
int ScancodeFromVirtualKey(int virtualKey);

struct JoystickState {
    bool present = false;
    uint32_t x = 32767;  // 0..65535, centre 32767
    uint32_t y = 32767;
    uint32_t buttons = 0;  // bit i = button i + 1
};

// An axis counts as pushed at or past these positions; between them it is at rest.
constexpr uint32_t kJoyAxisLow = 10000;
constexpr uint32_t kJoyAxisHigh = 55535;

constexpr uint32_t kJoyErrNoError = 0;
constexpr uint32_t kJoyErrUnplugged = 167;
constexpr uint32_t kJoyErrParam = 165;

// Position and buttons of joystick `id`: kJoyErrNoError, or an error code when it is absent.
uint32_t JoyGetPos(int id, JoystickState& out);
// The window thread (and tests) publish a joystick's state.
void SetJoystickState(int id, const JoystickState& state);
void ClearAllJoysticks();

}  // namespace platform
