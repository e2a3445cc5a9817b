// The project system data: defaults of a new project, the body at every threshold, upgrades of
// old files with their list inserts and compatibility switches, repairs, helpers.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/record/record_json.h"
#include "data/system/system_data.h"
#include "data_test_util.h"
#include "platform/text_encoding.h"

namespace {

std::vector<uint8_t> SysFile(cSystemData data, int32_t version = DATA_VERSION) {
    WriteContext options;
    options.version = version;
    options.bRepair = version == DATA_VERSION;
    return data.ToFileBytes(options);
}

LoadStatus ReadSys(const std::vector<uint8_t>& bytes, cSystemData& data,
                   const DataRefs* refs = nullptr) {
    ReadContext options;
    options.refs = refs;
    return ReadDataBytes(bytes.data(), bytes.size(), "System.dat", options,
                         [&](DataReader& in) { rec::ReadRecord(in, data); });
}

cSystemData MustRead(const std::vector<uint8_t>& bytes) {
    cSystemData data;
    const LoadStatus status = ReadSys(bytes, data);
    EXPECT_TRUE(status.Ok()) << status.detail;
    return data;
}

std::vector<std::string> Keys(const cSystemData& data) {
    std::vector<std::string> keys;
    for (const cIniItem& item : data.IniItems) keys.push_back(item.strKey);
    return keys;
}

// The system data a version-180 project file held: the lists before the inserts of 181 and
// later, five System.ini keys, three status-bar items.
cSystemData Version180() {
    cSystemData data;
    data.SystemSoundNames.assign(17, "se.wav");
    std::vector<std::string>& texts = data.SystemTexts;
    texts.erase(texts.begin() + 22);  // 756
    texts.erase(texts.begin() + 23);  // 193
    texts.erase(texts.begin() + 22);
    texts.erase(texts.begin() + 9);  // 181
    texts.erase(texts.begin() + 8);
    std::vector<uint8_t>& carry = data.CarryOverFlags;
    carry.erase(carry.begin() + 9);   // 210
    carry.erase(carry.begin() + 14);  // 201
    cIniItem vsync;
    vsync.SetInt("VSync", 4);
    data.IniItems = {data.IniItems[INI_WINDOWMODE], data.IniItems[INI_BPP], vsync,
                     data.IniItems[INI_SHOWFPS], data.IniItems[INI_FREESTAGE]};
    data.HudItems.resize(3);
    data.IniItems[0].nDefault = 16;  // "WindowMode"
    return data;
}

TEST(SystemData, DefaultsOfANewProject) {
    const cSystemData data;
    ASSERT_EQ(data.IniItems.size(), 11u);
    const char* const keys[] = {
        "Direct3D",        "WindowMode", "Bpp",       "VSync",   "D3D_FontCache",   "DD_FontCache",
        "DD_VideoStretch", "ShowFps",    "FreeStage", "English", "Midi_DirectMusic"};
    const int32_t values[] = {2, 0, 0, 2, 0, 1, 0, 1, 0, 0, 1};
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(data.IniItems[i].strKey, keys[i]);
        EXPECT_EQ(data.IniItems[i].nDefault, values[i]) << keys[i];
        EXPECT_EQ(data.IniItems[i].nKind, i == INI_FREESTAGE ? 1 : 0) << keys[i];
    }
    EXPECT_EQ(data.IniItems[INI_FREESTAGE].strDefault, "");

    EXPECT_EQ(data.OptionMenu.size(), 6u);
    EXPECT_EQ(data.OptionMenu[OPTION_COLOR].strCaption, "");
    EXPECT_EQ(data.OptionMenu[OPTION_RANKNAME].strCaption, SJ("ランキング登録名"));
    EXPECT_EQ(data.TitleMenu[TITLE_EXIT].strCaption, SJ("しゅうりょう"));
    EXPECT_EQ(data.MapMenu[1].strCaption, SJ("オートセーブ"));
    ASSERT_EQ(data.SystemTexts.size(), 29u);
    EXPECT_EQ(data.SystemTexts[16], SJ("保存先が不明です！一度は「セーブ」して下さい！"));
    EXPECT_EQ(data.SystemTexts[22], SJ("マップへ戻る"));
    EXPECT_EQ(data.SystemTexts[28], SJ("F3キーでランキングへ登録"));
    EXPECT_TRUE(data.SystemSoundNames.empty());
    EXPECT_EQ(data.CarryOverFlags, (std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                         1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(std::count(data.VarResetFlags.begin(), data.VarResetFlags.end(), 1), 2);
    EXPECT_EQ(data.VarResetFlags[11], 1);
    EXPECT_EQ(data.HudItems[HUD_LIVES].strLabel, SJ("人"));
    EXPECT_EQ(data.HudItems[HUD_TOTAL_SCORE].nValueWidth, 4);
    EXPECT_EQ(data.RankRules[GAMETYPE_REPLAY].bRanking, 0);
    EXPECT_EQ(data.RankRules[GAMETYPE_FREE].Genres, (std::vector<uint8_t>(5, 1)));
    EXPECT_EQ(data.LivesByType, (std::vector<int32_t>{5, 5, 5, 99}));
    EXPECT_EQ(data.RankModeNames[RANKREG_AUTO_FIXED], SJ("自動登録（登録名固定）"));
    EXPECT_EQ(data.nFontFace, 60);
    EXPECT_EQ(data.FontFaceName(), SJ("ＭＳ Ｐゴシック"));
    EXPECT_EQ(data.nDDDepth, 2);
    EXPECT_EQ(data.bPauseKey, 0);
    EXPECT_EQ(data.bCompat841, 0);
    EXPECT_EQ(FontFaceNames.size(), 123u);
    EXPECT_EQ(FontFaceNames[100], SJ("メイリオ"));
    EXPECT_EQ(FontFaceNames[122], "");
}

TEST(SystemData, KeyTableFeedsTheSystemIniReader) {
    const std::vector<IniKeyEntry> table = IniKeyTableOf(cSystemData().IniItems);
    const std::vector<IniKeyEntry> builtIn = DefaultIniKeyTable();
    ASSERT_EQ(table.size(), builtIn.size());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].strKey, builtIn[i].strKey);
        EXPECT_EQ(table[i].nDefault, builtIn[i].nDefault) << table[i].strKey;
        EXPECT_EQ(table[i].strDefault, builtIn[i].strDefault) << table[i].strKey;
    }
}

TEST(SystemData, SettersKeepTheOtherDefault) {
    cIniItem item;
    item.SetText("FreeStage", "a.stg4");
    item.nDefault = 7;
    item.SetInt("Bpp", 16);
    EXPECT_EQ(item.nKind, 0);
    EXPECT_EQ(item.strDefault, "a.stg4");
    item.SetText("Other", "b");
    EXPECT_EQ(item.nDefault, 16);
}

TEST(SystemData, CurrentFilesRoundTripByteForByte) {
    cSystemData data;
    data.strGameTitle = SJ("テスト");
    data.SystemSoundNames.assign(17, "wave\\se.wav");
    data.bCompat733 = 1;
    data.byTransmitGreen = 200;
    data.SceneBgm = {0, 1, 1, 0};
    const std::vector<uint8_t> bytes = SysFile(data);
    cSystemData loaded = MustRead(bytes);
    EXPECT_EQ(loaded.strGameTitle, data.strGameTitle);
    EXPECT_EQ(loaded.byTransmitGreen, 200);
    EXPECT_EQ(loaded.bCompat733, 1);
    EXPECT_EQ(loaded.bSaveSlots, 1);  // no upgrade at 842
    EXPECT_EQ(Keys(loaded), Keys(data));
    EXPECT_EQ(SysFile(loaded), bytes);
    // The body of 842: 70 int32 and 3 bytes, one text.
    EXPECT_EQ(rec::CountEntries<cSystemData>(842), 73);
    EXPECT_EQ(rec::CountTexts<cSystemData>(842), 1);
    EXPECT_EQ(rec::CountEntries<cSystemData>(230), 30);  // with the dropped value of 221..259
}

TEST(SystemData, Version180FileEndsWithTheCurrentLists) {
    const cSystemData loaded = MustRead(SysFile(Version180(), 180));
    const cSystemData fresh;
    EXPECT_EQ(Keys(loaded), Keys(fresh));
    EXPECT_EQ(loaded.IniItems[INI_DIRECT3D].nDefault, 1);
    EXPECT_EQ(loaded.IniItems[INI_VSYNC].nDefault, 2);        // 4 was outside the new range
    EXPECT_EQ(loaded.IniItems[INI_WINDOWMODE].nDefault, 16);  // kept, moved to its place
    EXPECT_EQ(loaded.IniItems[INI_MIDI_DIRECTMUSIC].nDefault, 1);
    EXPECT_EQ(loaded.SystemTexts, fresh.SystemTexts);
    EXPECT_EQ(loaded.CarryOverFlags, fresh.CarryOverFlags);  // zeros inserted at 14, then 9
    EXPECT_EQ(loaded.UnlimitedByType, (std::vector<int32_t>{0, 0, 0, 1}));
    ASSERT_EQ(loaded.HudItems.size(), 5u);
    EXPECT_EQ(loaded.HudItems[HUD_HP].nWarnValue, 33);
    EXPECT_EQ(loaded.HudItems[HUD_SP].bWarnPercent, 1);
    EXPECT_EQ(loaded.HudItems[0].bShowValue, 1);  // below 204
    EXPECT_EQ(loaded.VarResetFlags, (std::vector<uint8_t>(25, 0)));
    EXPECT_EQ(loaded.RankRules[GAMETYPE_STORY].Genres, (std::vector<uint8_t>{1, 1, 1, 0, 0}));
    EXPECT_EQ(loaded.SceneBgmLoop, (std::vector<uint8_t>(4, 1)));
    // Switches that keep the behaviour of an old project.
    EXPECT_EQ(loaded.bExtraLife, 1);
    EXPECT_EQ(loaded.bPauseKey, 1);
    EXPECT_EQ(loaded.bStoryContinue, 0);
    EXPECT_EQ(loaded.byTransmitGreen, 177);
    EXPECT_EQ(loaded.bPaletteCycle, 1);
    EXPECT_EQ(loaded.bCompat214, 1);
    EXPECT_EQ(loaded.bCompat841, 1);
    EXPECT_EQ(loaded.bCompat833, 0);  // only 817..832
    EXPECT_EQ(loaded.bCompat637, 1);
}

TEST(SystemData, Versions167And168GetTheInsertsOf168And169) {
    cSystemData old = Version180();
    old.MapMenu.erase(old.MapMenu.begin() + 1);
    std::vector<std::string>& texts = old.SystemTexts;
    texts.erase(texts.begin() + 12, texts.begin() + 15);
    const cSystemData loaded = MustRead(SysFile(old, 168));
    const cSystemData fresh;
    EXPECT_EQ(loaded.SystemTexts, fresh.SystemTexts);
    ASSERT_EQ(loaded.MapMenu.size(), 4u);
    EXPECT_EQ(loaded.MapMenu[1].strCaption, SJ("オートセーブ"));
    EXPECT_EQ(loaded.MapMenu[3].strCaption, fresh.MapMenu[3].strCaption);
    EXPECT_EQ(loaded.CarryOverFlags, fresh.CarryOverFlags);
    EXPECT_EQ(loaded.bFontCentre, 0);

    // 167 lacks a carry-over group: inserted at 16, it sits at 18 after the later inserts,
    // and is on.
    old.CarryOverFlags.erase(old.CarryOverFlags.begin() + 16);
    std::vector<uint8_t> carry = fresh.CarryOverFlags;
    carry[18] = 1;
    EXPECT_EQ(MustRead(SysFile(old, 167)).CarryOverFlags, carry);
}

TEST(SystemData, SwitchesAtTheirThresholds) {
    cSystemData stored;
    stored.SystemSoundNames.assign(17, "");
    stored.bSaveSlots = 1;
    struct Case {
        int32_t version;
        int32_t cSystemData::*member;
        int32_t expected;
    } cases[] = {
        {820, &cSystemData::bSaveSlots, 0},       {821, &cSystemData::bSaveSlots, 1},
        {830, &cSystemData::bCompat833, 1},       {832, &cSystemData::bCompat833, 1},
        {816, &cSystemData::bCompat833, 0},       {833, &cSystemData::bCompat833, 0},
        {616, &cSystemData::bCompat637, 1},       {620, &cSystemData::bCompat637, 0},
        {636, &cSystemData::bCompat637, 0},       {837, &cSystemData::bPauseKey, 1},
        {838, &cSystemData::bPauseKey, 0},        {756, &cSystemData::bStoryPauseToMap, 0},
        {757, &cSystemData::bStoryPauseToMap, 1}, {223, &cSystemData::bChallengeRetry, 0},
        {224, &cSystemData::bChallengeRetry, 1},  {514, &cSystemData::nColorCycleStep, 16},
        {204, &cSystemData::nFontFace, 60},       {191, &cSystemData::bTestVarsRestore, 1},
        {192, &cSystemData::bTestVarsRestore, 0}, {840, &cSystemData::bCompat841, 1},
        {841, &cSystemData::bCompat841, 0},
    };
    for (const Case& c : cases) {
        const cSystemData loaded = MustRead(SysFile(stored, c.version));
        EXPECT_EQ(loaded.*c.member, c.expected) << c.version;
    }
    // 500: the reset flags did not exist; 230 carries a dropped value inside the body.
    stored.VarResetFlags.assign(25, 1);
    EXPECT_EQ(MustRead(SysFile(stored, 500)).VarResetFlags, (std::vector<uint8_t>(25, 0)));
    EXPECT_EQ(MustRead(SysFile(stored, 501)).VarResetFlags, (std::vector<uint8_t>(25, 1)));
    stored.strGameTitle = "title";
    stored.bDefeatMode = 1;
    const cSystemData at230 = MustRead(SysFile(stored, 230));
    EXPECT_EQ(at230.strGameTitle, "title");
    EXPECT_EQ(at230.bDefeatMode, 0);
    EXPECT_EQ(MustRead(SysFile(stored, 272)).bDefeatMode, 1);
}

TEST(SystemData, SceneBgmIsCheckedAgainstTheBgmDatabase) {
    cSystemData data;
    data.SceneBgm = {-1, 3, 2, 1};
    DataRefs refs;
    refs.db.bKnown = true;
    refs.db.nBgm = 3;
    WriteContext options;
    options.bRepair = false;
    const std::vector<uint8_t> bytes = data.ToFileBytes(options);
    cSystemData loaded;
    ASSERT_TRUE(ReadSys(bytes, loaded, &refs).Ok());
    EXPECT_EQ(loaded.SceneBgm, (std::vector<int32_t>{0, 0, 2, 1}));
    // Without a loaded database (the data tool) nothing is changed.
    ASSERT_TRUE(ReadSys(bytes, loaded).Ok());
    EXPECT_EQ(loaded.SceneBgm[1], 3);
}

TEST(SystemData, DamagedListsAndIndexesAreRepaired) {
    cSystemData data;
    data.nFontFace = 500;
    data.nChallengeCount = -4;
    data.SystemSoundNames = {"a", "b", "c"};
    data.IniItems.resize(4);
    data.IniItems[0].SetInt("Direct3D", 0);
    data.SystemTexts.resize(10);
    data.TitleMenu.clear();
    data.RankRules[GAMETYPE_STORY].Genres = {0, 0, 0, 0, 0, 1};
    WriteContext options;
    options.bRepair = false;
    const cSystemData loaded = MustRead(data.ToFileBytes(options));
    const cSystemData fresh;
    EXPECT_EQ(loaded.nFontFace, 60);
    EXPECT_EQ(loaded.nChallengeCount, 0);
    ASSERT_EQ(loaded.SystemSoundNames.size(), 17u);
    EXPECT_EQ(loaded.SystemSoundNames[2], "c");
    EXPECT_EQ(loaded.SystemSoundNames[16], "");
    EXPECT_EQ(Keys(loaded), Keys(fresh));
    EXPECT_EQ(loaded.IniItems[0].nDefault, 0);  // kept from the file
    EXPECT_EQ(loaded.SystemTexts[28], fresh.SystemTexts[28]);
    EXPECT_EQ(loaded.TitleMenu.size(), 7u);
    EXPECT_EQ(loaded.RankRules[GAMETYPE_STORY].Genres.size(), 5u);
    EXPECT_EQ(loaded.CountRankingGenres(GAMETYPE_STORY), 0);
}

TEST(SystemData, NewerFilesAreRefusedAndTruncationsDamaged) {
    std::vector<uint8_t> bytes = SysFile(cSystemData{});
    bytes[0] = 0x4B;  // 843
    cSystemData data;
    EXPECT_EQ(ReadSys(bytes, data).result, LoadResult::Newer);
    bytes[0] = 0x4A;
    for (size_t cut = 4; cut < bytes.size(); cut += 7) {
        cSystemData part;
        const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_EQ(ReadSys(head, part).result, LoadResult::Damaged) << cut;
    }
}

TEST(SystemData, Helpers) {
    cSystemData data;
    data.HudItems[HUD_HP].nWarnValue = 33;
    data.HudItems[HUD_HP].bWarnPercent = 1;
    data.HudItems[HUD_SP].nWarnValue = 10;
    struct Case {
        int32_t n, value, max;
        bool warn;
    } cases[] = {{HUD_HP, 30, 100, true}, {HUD_HP, 34, 100, false}, {HUD_HP, 33, 100, true},
                 {HUD_HP, 1, 0, false},   {HUD_SP, 10, 0, true},    {HUD_SP, 11, 50, false},
                 {9, 0, 1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(data.CheckSysThreshold(c.n, c.value, c.max), c.warn) << c.n << " " << c.value;
    }
    EXPECT_EQ(data.GetTextWindowX(320, 23, 2, 1), 264);
    EXPECT_EQ(data.GetTextWindowX(320, 23, 2, 0), 272);
    EXPECT_EQ(data.GetTextWindowX(320, 40, 2, 0), 320);
    EXPECT_EQ(data.CountRankingGenres(GAMETYPE_STORY), 5);
    EXPECT_EQ(data.CountRankingGenres(GAMETYPE_REPLAY), 0);
    EXPECT_EQ(data.CountRankingGenres(7), 0);
}

TEST(SystemData, JsonRoundTripRebuildsTheFile) {
    cSystemData data;
    data.SystemSoundNames.assign(17, SJ("効果音.wav"));
    data.strGameTitle = "T";
    const std::vector<uint8_t> bytes = SysFile(data);
    const rec::Json json = rec::RecordToJson(data);
    cSystemData rebuilt;
    rec::RecordFromJson(json, rebuilt);
    EXPECT_EQ(SysFile(rebuilt), bytes);
}

}  // namespace
