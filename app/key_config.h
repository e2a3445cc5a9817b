#pragma once
// The key configuration "user_data\KeyConfig.dat": 108 bytes, little-endian, read only.
#include <cstdint>
#include <string>

#include "platform/virtual_keys.h"

struct KeyConfigEntry {
    int32_t nDevice;  // 8 keyboard, 0..7 joystick id
    uint16_t wCode;   // virtual-key code, joystick axis code or joystick button mask
    uint16_t wUnused;
};

struct KeyConfig {
    static constexpr int kEntries = 12;
    static constexpr int kFileSize = 108;
    KeyConfigEntry Entries[kEntries];  // 0 left, 1 right, 2 up, 3 down, 4.. buttons 1..
    int32_t nEntryCount;               // 12: entries from 4 on are buttons
    int32_t nJoyCount;                 // joysticks 0 .. count - 1 are polled
    int32_t bUse;                      // nonzero: poll through this configuration
};

constexpr int KEYCONFIG_DEVICE_KEYBOARD = 8;
// Joystick axis codes of an entry.
constexpr uint16_t JOYAXIS_X_LOW = 0x100;
constexpr uint16_t JOYAXIS_X_HIGH = 0x200;
constexpr uint16_t JOYAXIS_Y_LOW = 0x400;
constexpr uint16_t JOYAXIS_Y_HIGH = 0x800;

// The fixed layout, in entry order: the arrows, then Z X C V A S D F as buttons 1..8.
inline constexpr uint16_t kDefaultKeyCodes[KeyConfig::kEntries] = {
    vk::kLeft, vk::kRight, vk::kUp, vk::kDown, 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};

// The configuration read at start-up.
extern KeyConfig KeyConfigData;

// Reads up to 108 bytes of the file (a CP932 path) into the record, zeroed first, so a short
// file leaves the rest zero. 1 when the file could be opened, else 0 (record untouched).
int ReadKeyConfig(const std::string& path, KeyConfig& record);
// The fixed layout: arrows and Z X C V A S D F on the keyboard, use flag 0.
void SetDefaultKeys(KeyConfig& record);

// The record's counts made safe to poll with: entry count 4..12 and joystick count 0..16.
// True when nothing had to change.
bool ClampKeyConfig(KeyConfig& record);
