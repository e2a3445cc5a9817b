#include "platform/input_devices.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <mutex>

namespace platform {
namespace {

std::array<std::atomic<uint8_t>, kVirtualKeyCount> g_keyDown{};
std::atomic<bool> g_scripted{false};
std::array<std::atomic<uint8_t>, kVirtualKeyCount> g_scriptedDown{};

std::mutex g_joyMutex;
std::array<JoystickState, kMaxJoysticks> g_joysticks{};

struct KeyPair {
    int virtualKey;
    SDL_Scancode scancode;
};

// Keys by physical position. The OEM keys follow the Japanese (JIS) layout, on which most game
// folders were made: a key configuration stores the codes that layout produced.
constexpr KeyPair kKeyTable[] = {
    {0x08, SDL_SCANCODE_BACKSPACE},
    {0x09, SDL_SCANCODE_TAB},
    {0x0D, SDL_SCANCODE_RETURN},
    {0x0D, SDL_SCANCODE_KP_ENTER},
    {0x13, SDL_SCANCODE_PAUSE},
    {0x14, SDL_SCANCODE_CAPSLOCK},
    {0x15, SDL_SCANCODE_INTERNATIONAL2},
    {0x19, SDL_SCANCODE_GRAVE},
    {0x1B, SDL_SCANCODE_ESCAPE},
    {0x1C, SDL_SCANCODE_INTERNATIONAL4},
    {0x1D, SDL_SCANCODE_INTERNATIONAL5},
    {0x20, SDL_SCANCODE_SPACE},
    {0x21, SDL_SCANCODE_PAGEUP},
    {0x22, SDL_SCANCODE_PAGEDOWN},
    {0x23, SDL_SCANCODE_END},
    {0x24, SDL_SCANCODE_HOME},
    {0x25, SDL_SCANCODE_LEFT},
    {0x26, SDL_SCANCODE_UP},
    {0x27, SDL_SCANCODE_RIGHT},
    {0x28, SDL_SCANCODE_DOWN},
    {0x2C, SDL_SCANCODE_PRINTSCREEN},
    {0x2D, SDL_SCANCODE_INSERT},
    {0x2E, SDL_SCANCODE_DELETE},
    {0x30, SDL_SCANCODE_0},
    {0x31, SDL_SCANCODE_1},
    {0x32, SDL_SCANCODE_2},
    {0x33, SDL_SCANCODE_3},
    {0x34, SDL_SCANCODE_4},
    {0x35, SDL_SCANCODE_5},
    {0x36, SDL_SCANCODE_6},
    {0x37, SDL_SCANCODE_7},
    {0x38, SDL_SCANCODE_8},
    {0x39, SDL_SCANCODE_9},
    {0x5B, SDL_SCANCODE_LGUI},
    {0x5C, SDL_SCANCODE_RGUI},
    {0x5D, SDL_SCANCODE_APPLICATION},
    {0x60, SDL_SCANCODE_KP_0},
    {0x61, SDL_SCANCODE_KP_1},
    {0x62, SDL_SCANCODE_KP_2},
    {0x63, SDL_SCANCODE_KP_3},
    {0x64, SDL_SCANCODE_KP_4},
    {0x65, SDL_SCANCODE_KP_5},
    {0x66, SDL_SCANCODE_KP_6},
    {0x67, SDL_SCANCODE_KP_7},
    {0x68, SDL_SCANCODE_KP_8},
    {0x69, SDL_SCANCODE_KP_9},
    {0x6A, SDL_SCANCODE_KP_MULTIPLY},
    {0x6B, SDL_SCANCODE_KP_PLUS},
    {0x6C, SDL_SCANCODE_KP_COMMA},
    {0x6D, SDL_SCANCODE_KP_MINUS},
    {0x6E, SDL_SCANCODE_KP_PERIOD},
    {0x6F, SDL_SCANCODE_KP_DIVIDE},
    {0x90, SDL_SCANCODE_NUMLOCKCLEAR},
    {0x91, SDL_SCANCODE_SCROLLLOCK},
    {0xA0, SDL_SCANCODE_LSHIFT},
    {0xA1, SDL_SCANCODE_RSHIFT},
    {0xA2, SDL_SCANCODE_LCTRL},
    {0xA3, SDL_SCANCODE_RCTRL},
    {0xA4, SDL_SCANCODE_LALT},
    {0xA5, SDL_SCANCODE_RALT},
    // JIS punctuation: ':' '*', ';' '+', ',', '-', '.', '/', '@', '[', '\' '|' (yen), ']', '^', '\'
    // '_' (ro)
    {0xBA, SDL_SCANCODE_APOSTROPHE},
    {0xBB, SDL_SCANCODE_SEMICOLON},
    {0xBC, SDL_SCANCODE_COMMA},
    {0xBD, SDL_SCANCODE_MINUS},
    {0xBE, SDL_SCANCODE_PERIOD},
    {0xBF, SDL_SCANCODE_SLASH},
    {0xC0, SDL_SCANCODE_LEFTBRACKET},
    {0xDB, SDL_SCANCODE_RIGHTBRACKET},
    {0xDC, SDL_SCANCODE_INTERNATIONAL3},
    {0xDD, SDL_SCANCODE_BACKSLASH},
    {0xDD, SDL_SCANCODE_NONUSHASH},
    {0xDE, SDL_SCANCODE_EQUALS},
    {0xE2, SDL_SCANCODE_INTERNATIONAL1},
    {0xE2, SDL_SCANCODE_NONUSBACKSLASH},
};

void UpdateGenericModifier(int generic, int left, int right) {
    const bool down = g_keyDown[left].load() != 0 || g_keyDown[right].load() != 0;
    g_keyDown[generic].store(down ? 1 : 0);
}

}  // namespace

int16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= kVirtualKeyCount) return 0;
    const auto& keys = KeyboardScripted() ? g_scriptedDown : g_keyDown;
    return keys[virtualKey].load() ? static_cast<int16_t>(0x8000) : 0;
}

bool SetScriptedKeyboard(bool on) {
    for (auto& key : g_scriptedDown) key.store(0);
    return g_scripted.exchange(on);
}

bool KeyboardScripted() {
    return g_scripted.load();
}

void SetScriptedKeys(const int* virtualKeys, int count) {
    for (auto& key : g_scriptedDown) key.store(0);
    for (int i = 0; i < count; ++i)
        if (virtualKeys[i] > 0 && virtualKeys[i] < kVirtualKeyCount)
            g_scriptedDown[virtualKeys[i]].store(1);
}

bool RealKeyDown(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= kVirtualKeyCount) return false;
    return g_keyDown[virtualKey].load() != 0;
}

void SetVirtualKeyDown(int virtualKey, bool down) {
    if (virtualKey <= 0 || virtualKey >= kVirtualKeyCount) return;
    g_keyDown[virtualKey].store(down ? 1 : 0);
    // The generic Shift, Ctrl and Alt codes are held while either side is.
    if (virtualKey == 0xA0 || virtualKey == 0xA1) UpdateGenericModifier(0x10, 0xA0, 0xA1);
    if (virtualKey == 0xA2 || virtualKey == 0xA3) UpdateGenericModifier(0x11, 0xA2, 0xA3);
    if (virtualKey == 0xA4 || virtualKey == 0xA5) UpdateGenericModifier(0x12, 0xA4, 0xA5);
}

void ReleaseAllKeys() {
    for (auto& key : g_keyDown) key.store(0);
}

int VirtualKeyFromScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 0x41 + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return 0x70 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return 0x7C + (scancode - SDL_SCANCODE_F13);
    for (const KeyPair& pair : kKeyTable)
        if (pair.scancode == scancode) return pair.virtualKey;
    return 0;
}

int ScancodeFromVirtualKey(int virtualKey) {
    if (virtualKey >= 0x41 && virtualKey <= 0x5A) return SDL_SCANCODE_A + (virtualKey - 0x41);
    if (virtualKey >= 0x70 && virtualKey <= 0x7B) return SDL_SCANCODE_F1 + (virtualKey - 0x70);
    if (virtualKey >= 0x7C && virtualKey <= 0x87) return SDL_SCANCODE_F13 + (virtualKey - 0x7C);
    if (virtualKey == 0x10) return SDL_SCANCODE_LSHIFT;
    if (virtualKey == 0x11) return SDL_SCANCODE_LCTRL;
    if (virtualKey == 0x12) return SDL_SCANCODE_LALT;
    for (const KeyPair& pair : kKeyTable)
        if (pair.virtualKey == virtualKey) return pair.scancode;
    return 0;
}

uint32_t JoyGetPos(int id, JoystickState& out) {
    if (id < 0 || id >= kMaxJoysticks) return kJoyErrParam;
    // A scripted run must not depend on a pad that happens to be plugged in.
    if (KeyboardScripted()) return kJoyErrUnplugged;
    std::lock_guard lock(g_joyMutex);
    if (!g_joysticks[id].present) return kJoyErrUnplugged;
    out = g_joysticks[id];
    return kJoyErrNoError;
}

void SetJoystickState(int id, const JoystickState& state) {
    if (id < 0 || id >= kMaxJoysticks) return;
    std::lock_guard lock(g_joyMutex);
    g_joysticks[id] = state;
}

void ClearAllJoysticks() {
    std::lock_guard lock(g_joyMutex);
    g_joysticks.fill(JoystickState{});
}

}  // namespace platform
