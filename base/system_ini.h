#pragma once
// The player's own settings file "System.ini" and the settings record it fills. Key names come
// from the project's key table (entry i feeds field i, whatever the key is called).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct SystemSettingsRecord {
    int32_t nDirect3D = 0;    // 0 DirectDraw, 1 Direct3D, 2 or more: ask in the launcher
    int32_t nWindowMode = 0;  // 0 full screen; 2: resizable Direct3D window
    int32_t nBpp = 0;         // 8, 16, 32; 0 automatic
    int32_t nVSync = 0;       // 0 off, 1 on, 2 or more automatic
    int32_t nD3DFontCache = 0;
    int32_t nDDFontCache = 0;
    int32_t nDDVideoStretch = 0;
    int32_t nShowFps = 0;  // 0 none, 2 plain text, other: boxed
    int32_t nEnglish = 0;
    int32_t nMidiDirectMusic = 0;
    std::string strFreeStage;  // stage started directly; the command line replaces it
};

extern SystemSettingsRecord SystemSettings;

// One key of the table, as the project's key records hold it.
struct IniKeyEntry {
    std::string strKey;
    int32_t nDefault = 0;
    std::string strDefault;
};

// Positions of the key table (and of the fields they feed).
enum IniKeyIndex {
    INI_DIRECT3D,
    INI_WINDOWMODE,
    INI_BPP,
    INI_VSYNC,
    INI_D3D_FONTCACHE,
    INI_DD_FONTCACHE,
    INI_DD_VIDEOSTRETCH,
    INI_SHOWFPS,
    INI_FREESTAGE,
    INI_ENGLISH,
    INI_MIDI_DIRECTMUSIC,
    INI_KEY_COUNT
};

// The 11 keys of a fresh project with their defaults.
std::vector<IniKeyEntry> DefaultIniKeyTable();

// The key table of the project's records (objects or pointers with strKey, nDefault and
// strDefault).
template <class Items>
std::vector<IniKeyEntry> IniKeyTableOf(const Items& items) {
    std::vector<IniKeyEntry> table;
    for (const auto& item : items) {
        if constexpr (std::is_pointer_v<std::decay_t<decltype(item)>> || requires { item.get(); }) {
            table.push_back({item->strKey, item->nDefault, item->strDefault});
        } else {
            table.push_back({item.strKey, item.nDefault, item.strDefault});
        }
    }
    return table;
}

// Every field from the table's defaults. A table shorter than 11 entries (a damaged project
// file) takes the missing ones from the built-in defaults and says so in the report log.
void SetSystemDefaults(SystemSettingsRecord& settings, const std::vector<IniKeyEntry>& keys);

// Reads "key=value" lines into the settings. True when the file ends properly (an "Exit" line,
// a zero byte, or 10,000 lines); false when it cannot be opened or ends without "Exit"
// (the fields read so far stay set; the caller applies the defaults again).
bool ReadSystemIni(const std::string& path, SystemSettingsRecord& settings,
                   const std::vector<IniKeyEntry>& keys);
// The same over the file's bytes.
bool ParseSystemIni(std::string_view bytes, SystemSettingsRecord& settings,
                    const std::vector<IniKeyEntry>& keys);
