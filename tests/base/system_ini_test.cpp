#include <gtest/gtest.h>

#include "base/system_ini.h"
#include "support/app_folder.h"

using quorvex::test::AppFolder;

namespace {

struct Read {
    bool ok;
    SystemSettingsRecord settings;
};

Read ReadText(AppFolder& folder, const std::string& text,
              const std::vector<IniKeyEntry>& keys = DefaultIniKeyTable()) {
    folder.WriteFile("System.ini", text);
    Read read;
    SetSystemDefaults(read.settings, keys);
    read.ok = ReadSystemIni("System.ini", read.settings, keys);
    return read;
}

}  // namespace

TEST(SystemIni, DefaultsComeFromTheKeyTable) {
    AppFolder folder;
    SystemSettingsRecord s;
    SetSystemDefaults(s, DefaultIniKeyTable());
    EXPECT_EQ(s.nDirect3D, 2);
    EXPECT_EQ(s.nVSync, 2);
    EXPECT_EQ(s.nDDFontCache, 1);
    EXPECT_EQ(s.nShowFps, 1);
    EXPECT_EQ(s.nMidiDirectMusic, 1);
    EXPECT_EQ(s.nBpp, 0);
    EXPECT_EQ(s.strFreeStage, "");
    std::vector<IniKeyEntry> keys = DefaultIniKeyTable();
    keys[INI_FREESTAGE].strDefault = "data\\stg4\\first.stg4";
    keys[INI_BPP].nDefault = 16;
    SetSystemDefaults(s, keys);
    EXPECT_EQ(s.strFreeStage, "data\\stg4\\first.stg4");
    EXPECT_EQ(s.nBpp, 16);
    EXPECT_TRUE(folder.ReportLines().empty());
}

TEST(SystemIni, ShortKeyTableTakesTheBuiltInDefaultsAndSaysSo) {
    AppFolder folder;
    std::vector<IniKeyEntry> keys = DefaultIniKeyTable();
    keys.resize(3);
    keys[INI_BPP].nDefault = 32;
    SystemSettingsRecord s;
    SetSystemDefaults(s, keys);
    EXPECT_EQ(s.nBpp, 32);
    EXPECT_EQ(s.nMidiDirectMusic, 1);
    EXPECT_EQ(folder.ReportLines(),
              std::vector<std::string>{
                  "System.ini key table has 3 of 11 entries: built-in defaults used for the rest"});
    // Lines of the keys the table lacks are ignored.
    folder.WriteFile("System.ini", "English=1\nBpp=8\nExit\n");
    EXPECT_TRUE(ReadSystemIni("System.ini", s, keys));
    EXPECT_EQ(s.nBpp, 8);
    EXPECT_EQ(s.nEnglish, 0);
}

TEST(SystemIni, LinesAndValues) {
    AppFolder folder;
    const std::string longValue(3000, '7');
    const std::string longKey(3000, 'K');
    struct Case {
        std::string text;
        bool ok;
        int bpp;
        int showFps;
        int windowMode;
        std::string freeStage;
    };
    const Case cases[] = {
        {"Bpp=16\nExit\n", true, 16, 1, 0, ""},
        {"Bpp=16\r\nShowFps=0\r\nExit\r\n", true, 16, 0, 0, ""},
        {"Bpp=16 // comment\nExit\n", true, 16, 1, 0, ""},
        {"Bpp=16/32\nExit\n", true, 16, 1, 0, ""},
        {"ShowFps= 2\nExit\n", true, 0, 0, 0, ""},     // a blank ends the value at once
        {"Window Mode=1\nExit\n", true, 0, 1, 1, ""},  // blanks inside a key are dropped
        {"\tBpp\t=32\nExit\n", true, 32, 1, 0, ""},
        {"Bpp=16\nBpp=32\nExit\n", true, 32, 1, 0, ""},      // the last one counts
        {"bpp=16\nUnknown=5\n\nExit\n", true, 0, 1, 0, ""},  // keys are case-sensitive
        {"Bpp=16\nExit", false, 16, 1, 0, ""},               // no line feed after "Exit"
        {"Bpp=16\n", false, 16, 1, 0, ""},
        {"Bpp=16\nExit\nBpp=32\n", true, 16, 1, 0, ""},                  // reading stops at "Exit"
        {"Bpp=16\nEx it\nShowFps=3\n", true, 16, 1, 0, ""},              // "Ex it" is "Exit"
        {std::string("Bpp=16\n\0ShowFps=3\n", 18), true, 16, 1, 0, ""},  // a zero byte ends it
        {"FreeStage=a\nExit\n", true, 0, 1, 0, ""},                      // one character: ignored
        {"FreeStage=ab\nExit\n", true, 0, 1, 0, "ab"},
        {"FreeStage=data\\stg4\\x.stg4\r\nExit\r\n", true, 0, 1, 0, "data\\stg4\\x.stg4\r"},
        {"FreeStage=" + std::string(259, 'f') + "\nExit\n", true, 0, 1, 0, std::string(259, 'f')},
        {"FreeStage=" + std::string(260, 'f') + "\nExit\n", true, 0, 1, 0, ""},
        {"Bpp=" + longValue + "\nShowFps=4\nExit\n", true, 2147483647, 4, 0, ""},
        {longKey + "=1\nShowFps=4\nExit\n", true, 0, 4, 0, ""},
        {"Bpp=abc\nExit\n", true, 0, 1, 0, ""},
        {"", false, 0, 1, 0, ""},
    };
    for (const Case& c : cases) {
        const Read read = ReadText(folder, c.text);
        const std::string label = c.text.substr(0, 40);
        EXPECT_EQ(read.ok, c.ok) << label;
        EXPECT_EQ(read.settings.nBpp, c.bpp) << label;
        EXPECT_EQ(read.settings.nShowFps, c.showFps) << label;
        EXPECT_EQ(read.settings.nWindowMode, c.windowMode) << label;
        EXPECT_EQ(read.settings.strFreeStage, c.freeStage) << label;
    }
}

TEST(SystemIni, KeyNamesComeFromTheProjectTable) {
    AppFolder folder;
    std::vector<IniKeyEntry> keys = DefaultIniKeyTable();
    keys[INI_BPP].strKey = "ColorBits";
    const Read read = ReadText(folder, "Bpp=16\nColorBits=32\nExit\n", keys);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.settings.nBpp, 32);
}

TEST(SystemIni, MissingFileFailsAndTheNameIsFoundInAnyCase) {
    AppFolder folder;
    SystemSettingsRecord s;
    EXPECT_FALSE(ReadSystemIni("System.ini", s, DefaultIniKeyTable()));
    folder.WriteFile("SYSTEM.INI", "Direct3D=0\nExit\n");
    s.nDirect3D = 2;
    EXPECT_TRUE(ReadSystemIni("System.ini", s, DefaultIniKeyTable()));
    EXPECT_EQ(s.nDirect3D, 0);
}

TEST(SystemIni, TenThousandLinesEndTheReading) {
    AppFolder folder;
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "x\n";
    const Read read = ReadText(folder, text + "Bpp=16\n");  // no "Exit", but never reached
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.settings.nBpp, 0);
}
