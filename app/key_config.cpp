#include "app/key_config.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/report_log.h"
#include "platform/file_io.h"
#include "platform/file_path.h"
#include "platform/input_devices.h"
#include "platform/le_bytes.h"

KeyConfig KeyConfigData{};

namespace {

int32_t ReadInt32(const uint8_t* bytes) {
    return static_cast<int32_t>(platform::GetLe32(bytes));
}

}  // namespace

int ReadKeyConfig(const std::string& path, KeyConfig& record) {
    FILE* file = platform::OpenGameFileForReading(platform::ResolvePath(path));
    if (!file) return 0;
    uint8_t bytes[KeyConfig::kFileSize] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    for (int i = 0; i < KeyConfig::kEntries; ++i) {
        record.Entries[i].nDevice = ReadInt32(bytes + 8 * i);
        record.Entries[i].wCode = platform::GetLe16(bytes + 8 * i + 4);
        record.Entries[i].wUnused = platform::GetLe16(bytes + 8 * i + 6);
    }
    record.nEntryCount = ReadInt32(bytes + 96);
    record.nJoyCount = ReadInt32(bytes + 100);
    record.bUse = ReadInt32(bytes + 104);
    if (got < sizeof bytes)
        WriteReport("%s : %d / %d bytes", path.c_str(), static_cast<int>(got),
                    KeyConfig::kFileSize);
    if (!ClampKeyConfig(record))
        WriteReport("%s : entry count %d, joystick count %d out of range", path.c_str(),
                    static_cast<int>(ReadInt32(bytes + 96)),
                    static_cast<int>(ReadInt32(bytes + 100)));
    return 1;
}

void SetDefaultKeys(KeyConfig& record) {
    for (int i = 0; i < KeyConfig::kEntries; ++i) {
        record.Entries[i].nDevice = KEYCONFIG_DEVICE_KEYBOARD;
        record.Entries[i].wCode = kDefaultKeyCodes[i];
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
