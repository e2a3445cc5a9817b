#include "base/system_ini.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "base/report_log.h"
#include "platform/file_io.h"
#include "platform/file_path.h"

SystemSettingsRecord SystemSettings;

namespace {

constexpr size_t kMaxKeyOrValue = 2047;  // characters kept of a key or a value
constexpr int kMaxLines = 10000;
constexpr size_t kMaxFileBytes = 16u << 20;

int32_t* IntField(SystemSettingsRecord& s, size_t index) {
    switch (index) {
        case INI_DIRECT3D:
            return &s.nDirect3D;
        case INI_WINDOWMODE:
            return &s.nWindowMode;
        case INI_BPP:
            return &s.nBpp;
        case INI_VSYNC:
            return &s.nVSync;
        case INI_D3D_FONTCACHE:
            return &s.nD3DFontCache;
        case INI_DD_FONTCACHE:
            return &s.nDDFontCache;
        case INI_DD_VIDEOSTRETCH:
            return &s.nDDVideoStretch;
        case INI_SHOWFPS:
            return &s.nShowFps;
        case INI_ENGLISH:
            return &s.nEnglish;
        case INI_MIDI_DIRECTMUSIC:
            return &s.nMidiDirectMusic;
        default:
            return nullptr;
    }
}

// atoi without its undefined overflow: leading blanks, a sign, digits; saturates.
int32_t ToInt(const std::string& text) {
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

void Apply(SystemSettingsRecord& settings, const std::vector<IniKeyEntry>& keys,
           const std::string& key, const std::string& value) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].strKey != key) continue;
        if (i == INI_FREESTAGE) {
            if (value.size() >= 2 && value.size() <= 259) settings.strFreeStage = value;
        } else if (int32_t* field = IntField(settings, i)) {
            *field = ToInt(value);
        }
        return;  // the first equal entry decides; entries past the fields are ignored
    }
}

}  // namespace

std::vector<IniKeyEntry> DefaultIniKeyTable() {
    return {
        {"Direct3D", 2, ""},        {"WindowMode", 0, ""},       {"Bpp", 0, ""},
        {"VSync", 2, ""},           {"D3D_FontCache", 0, ""},    {"DD_FontCache", 1, ""},
        {"DD_VideoStretch", 0, ""}, {"ShowFps", 1, ""},          {"FreeStage", 0, ""},
        {"English", 0, ""},         {"Midi_DirectMusic", 1, ""},
    };
}

void SetSystemDefaults(SystemSettingsRecord& settings, const std::vector<IniKeyEntry>& keys) {
    const std::vector<IniKeyEntry> builtIn = DefaultIniKeyTable();
    if (keys.size() < builtIn.size()) {
        WriteReport(
            "System.ini key table has %d of %d entries: built-in defaults used for the rest",
            static_cast<int>(keys.size()), static_cast<int>(builtIn.size()));
    }
    auto entry = [&](size_t i) -> const IniKeyEntry& {
        return i < keys.size() ? keys[i] : builtIn[i];
    };
    for (size_t i = 0; i < builtIn.size(); ++i) {
        if (int32_t* field = IntField(settings, i)) *field = entry(i).nDefault;
    }
    settings.strFreeStage = entry(INI_FREESTAGE).strDefault;
}

bool ReadSystemIni(const std::string& path, SystemSettingsRecord& settings,
                   const std::vector<IniKeyEntry>& keys) {
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(platform::ResolvePath(path), bytes, nullptr, kMaxFileBytes))
        return false;
    return ParseSystemIni(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), settings,
        keys);
}

bool ParseSystemIni(std::string_view bytes, SystemSettingsRecord& settings,
                    const std::vector<IniKeyEntry>& keys) {
    size_t pos = 0;
    auto next = [&](int& c) {
        if (pos >= bytes.size()) return false;
        c = static_cast<unsigned char>(bytes[pos++]);
        return true;
    };
    std::string key;
    std::string value;
    for (int line = 0; line < kMaxLines; ++line) {
        key.clear();
        int c = 0;
        bool haveEquals = false;
        while (!haveEquals) {
            if (!next(c)) return false;  // the file ended without "Exit"
            if (c == '=') {
                haveEquals = true;
            } else if (c == '\n') {
                if (key == "Exit") return true;
                break;  // a line without "=": ignored
            } else if (c == 0) {
                return true;
            } else if (c == '\r' || c == ' ' || c == '\t') {
                // dropped wherever they stand in a key
            } else if (key.size() < kMaxKeyOrValue) {
                key += static_cast<char>(c);
            }
        }
        if (!haveEquals) continue;
        value.clear();
        while (next(c)) {
            if (c == ' ' || c == '\t' || c == '/' || c == '\n' || c == 0) break;
            if (value.size() < kMaxKeyOrValue) value += static_cast<char>(c);
        }
        Apply(settings, keys, key, value);
    }
    return true;
}
