#include "app/key_config.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/report_log.h"
#include "platform/file_path.h"
#include "platform/input_devices.h"
#include "platform/virtual_keys.h"

KeyConfig KeyConfigData{};

namespace {

int32_t ReadInt32(const uint8_t* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 |
                                static_cast<uint32_t>(bytes[3]) << 24);
}

uint16_t ReadUint16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

int ReadKeyConfig(const std::string& path, KeyConfig& record) {
    FILE* file = std::fopen(platform::ResolvePath(path).c_str(), "rb");
    if (!file) return 0;
    uint8_t bytes[KeyConfig::kFileSize] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    for (int i = 0; i < KeyConfig::kEntries; ++i) {
        record.Entries[i].nDevice = ReadInt32(bytes + 8 * i);
        record.Entries[i].wCode = ReadUint16(bytes + 8 * i + 4);
        record.Entries[i].wUnused = ReadUint16(bytes + 8 * i + 6);
    }
    record.nEntryCount = ReadInt32(bytes + 96);
    record.nJoyCount = ReadInt32(bytes + 100);
    record.bUse = ReadInt32(bytes + 104);
    if (got < sizeof bytes)
        WriteReport("%s : %d / %d bytes", path.c_str(), static_cast<int>(got), KeyConfig::kFileSize);
    if (!ClampKeyConfig(record))
        WriteReport("%s : entry count %d, joystick count %d out of range", path.c_str(),
                    static_cast<int>(ReadInt32(bytes + 96)), static_cast<int>(ReadInt32(bytes + 100)));
    return 1;
}

void SetDefaultKeys(KeyConfig& record) {
    static constexpr uint16_t kCodes[KeyConfig::kEntries] = {
        vk::kLeft, vk::kRight, vk::kUp, vk::kDown, 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
    for (int i = 0; i < KeyConfig::kEntries; ++i) {
        record.Entries[i].nDevice = KEYCONFIG_DEVICE_KEYBOARD;
        record.Entries[i].wCode = kCodes[i];
    }
    record.nEntryCount = KeyConfig::kEntries;
    record.nJoyCount = 1;
    record.bUse = 0;
}

bool ClampKeyConfig(KeyConfig& record) {
    const int32_t entries = std::clamp<int32_t>(record.nEntryCount, 4, KeyConfig::kEntries);
    const int32_t joysticks = std::clamp<int32_t>(record.nJoyCount, 0, platform::kMaxJoysticks);
    const bool unchanged = entries == record.nEntryCount && joysticks == record.nJoyCount;
    record.nEntryCount = entries;
    record.nJoyCount = joysticks;
    return unchanged;
}
