// System.ini comes from the user's folder: any bytes must read without a crash, and the
// FreeStage rule must hold whatever the file says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/system_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<IniKeyEntry> keys = DefaultIniKeyTable();
    SystemSettingsRecord settings;
    SetSystemDefaults(settings, keys);
    ParseSystemIni(std::string_view(reinterpret_cast<const char*>(data), size), settings, keys);
    if (!settings.strFreeStage.empty() &&
        (settings.strFreeStage.size() < 2 || settings.strFreeStage.size() > 259)) {
        std::abort();
    }
    return 0;
}
