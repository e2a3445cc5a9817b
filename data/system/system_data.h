#pragma once
// The project's system data ("data\System.dat"): title, menus and system texts, the system
// sounds and scene BGM, per-game-type rules, the status bar, carried-over status, font and
// colour settings, the System.ini key table, and the switches that keep the behaviour of
// projects made with older versions of the tool. Loaded once at start-up, read-only after.
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "base/system_ini.h"
#include "data/record/save_object.h"
#include "data/system/menu_cmd.h"
#include "data/system/system_tables.h"

// One item of the play screen's status bar.
struct cHudItem : cSaveObject<cHudItem> {
    int32_t bShow = 0;
    int32_t bIcon = 0;         // a 16 x 16 icon instead of the label
    int32_t nValueWidth = 0;   // room for the value in 16-dot characters (score and lives)
    int32_t bShowValue = 0;    // gauges also print their number
    int32_t nWarnValue = 0;    // warning threshold of a gauge
    int32_t bWarnPercent = 0;  // the threshold is a percentage of the maximum
    std::string strLabel;

    static constexpr auto Layout() {
        using R = cHudItem;
        return std::tuple{rec::Num("show", &R::bShow),
                          rec::Num("icon", &R::bIcon),
                          rec::Num("valueWidth", &R::nValueWidth),
                          rec::Num("showValue", &R::bShowValue, rec::Since(204)),
                          rec::Num("warnValue", &R::nWarnValue, rec::Since(587)),
                          rec::Num("warnPercent", &R::bWarnPercent, rec::Since(587)),
                          rec::Str("label", &R::strLabel)};
    }
    void AfterRead(const ReadContext& ctx) {
        if (ctx.version < 204) bShowValue = 1;
    }
};

// The ranking rule of one game type: rankings on, and one on/off byte per genre.
struct cRankRule : cSaveObject<cRankRule> {
    int32_t bRanking = 0;
    std::vector<uint8_t> Genres = std::vector<uint8_t>(RANK_GENRE_COUNT, 0);

    static constexpr auto Layout() {
        using R = cRankRule;
        return std::tuple{rec::Num("ranking", &R::bRanking),
                          rec::Values("genres", &R::Genres, {}, 256)};
    }
    // The genre views step through exactly the five genres; a longer list would make the
    // genre switch look for an on genre it can never reach.
    void AfterRead(const ReadContext&) { Genres.resize(RANK_GENRE_COUNT, 0); }
};

// One key of the System.ini table.
struct cIniItem : cSaveObject<cIniItem> {
    int32_t nKind = 0;  // 0 the key takes an integer, 1 a text
    int32_t nDefault = 0;
    std::string strKey;  // as written in System.ini
    std::string strDefault;

    static constexpr auto Layout() {
        using R = cIniItem;
        return std::tuple{rec::Num("kind", &R::nKind), rec::Num("default", &R::nDefault),
                          rec::Str("key", &R::strKey), rec::Str("defaultText", &R::strDefault)};
    }
    // An integer key; the default text stays.
    void SetInt(const std::string& key, int32_t value) {
        strKey = key;
        nKind = 0;
        nDefault = value;
    }
    // A text key; the default integer stays.
    void SetText(const std::string& key, const std::string& text) {
        strKey = key;
        nKind = 1;
        strDefault = text;
    }
};

class cSystemData : public cSaveObject<cSystemData> {
public:
    cSystemData() { SetDefaults(); }

    // ---- the body, in file order ----
    int32_t bExtraLife = 0;         // the tally gives extra lives by score
    int32_t nExtraLifeScore = 100;  // score step per extra life
    int32_t bPauseKey = 0;          // Space opens the pause menu
    int32_t bPauseBackOnly = 1;     // only the background layers show under the pause menu
    int32_t bFontSymbols = 0;       // font 1 draws "a".."z" as symbol cells
    int32_t nFontFace = FONT_FACE_DEFAULT;
    int32_t bFontCentre = 0;     // font 1 centres glyphs in their cells
    int32_t bKeepTestFlows = 0;  // test-only flows stay in a stand-alone run
    int32_t bReplays = 1;
    int32_t bTitlePictures = 1;  // title items drawn from the game-mode picture
    int32_t bSaveSlots = 1;
    int32_t bLivesCarry = 1;
    int32_t bStoryContinue = 1;
    int32_t bMapShowLives = 1;
    int32_t nChallengeCount = 40;
    int32_t bChallengeAllOpen = 1;
    int32_t bMapShowTotal = 1;
    int32_t bMenuShowTotal = 1;
    int32_t bStoryVarsRestore = 1;
    int32_t bStoryRetry = 1;
    int32_t bChallengeBest = 1;
    int32_t bChallengeTotal = 1;
    int32_t bChallengeVarsRestore = 1;
    int32_t bChallengeRetry = 1;
    int32_t bFreeVarsRestore = 1;
    int32_t bTestVarsRestore = 0;
    int32_t nColorMode = 0;  // 0 palette colours, 1 full colour
    uint8_t byTransmitRed = 0;
    uint8_t byTransmitGreen = 0;
    uint8_t byTransmitBlue = 0;
    int32_t bCompat214 = 0;
    int32_t bCompat261 = 0;
    int32_t bDefeatMode = 0;
    int32_t bColorCycle = 0;
    int32_t nColorCycleStep = 16;
    int32_t bPaletteCycle = 0;
    int32_t bStoryPauseToMap = 1;
    int32_t bCompat525 = 0;
    int32_t bCompat555 = 0;
    int32_t bCompat637 = 0;
    int32_t bCompat669 = 0;
    int32_t bCompat677 = 0;
    int32_t bCompat695 = 0;
    int32_t bCompat696 = 0;
    int32_t bCompat697 = 0;
    int32_t bCompat721 = 0;
    int32_t bCompat728 = 0;
    int32_t bCompat733 = 0;
    int32_t bCompat744 = 0;
    int32_t bCompat749 = 0;
    int32_t bCompat752 = 0;
    int32_t bCompat763a = 0;
    int32_t bCompat763b = 0;
    int32_t bCompat768 = 0;
    int32_t bCompat773 = 0;
    int32_t bCompat781 = 0;
    int32_t bCompat782 = 0;
    int32_t bCompat783 = 0;
    int32_t bCompat793 = 0;
    int32_t bCompat805 = 0;
    int32_t bCompat808 = 0;
    int32_t bCompat818a = 0;
    int32_t bCompat818b = 0;
    int32_t bCompat819 = 0;
    int32_t bCompat822 = 0;
    int32_t bCompat827 = 0;
    int32_t bCompat831 = 0;
    int32_t bCompat833 = 0;
    int32_t bCompat837 = 0;
    int32_t bCompat839 = 0;
    int32_t bCompat841 = 0;
    int32_t nD3DDepth = 0;  // full-screen depth in Direct3D mode: 0 32 bits, 1 16 bits
    int32_t nDDDepth = 2;   // in DirectDraw mode: 0 32, 1 16, 2 8 bits (palette colours only)
    std::string strGameTitle;

    // ---- the lists after the body, in file order ----
    std::vector<uint8_t> CarryOverFlags;        // 25 carry-over groups
    std::vector<uint8_t> VarResetFlags;         // 25: groups a miss drops
    std::vector<cHudItem> HudItems;             // 5
    std::vector<int32_t> LivesByType;           // 4, by game type
    std::vector<int32_t> UnlimitedByType;       // 4
    std::vector<cRankRule> RankRules;           // 4
    std::vector<std::string> SystemTexts;       // 29
    std::vector<std::string> SystemSoundNames;  // 17 and more
    std::vector<int32_t> SceneBgm;              // 4, BGM database entries
    std::vector<uint8_t> SceneBgmLoop;          // 4
    std::vector<cCmd> TitleMenu;                // 7
    std::vector<cCmd> MapMenu;                  // 4
    std::vector<cCmd> OptionMenu;               // 6
    std::vector<std::string> RankModeNames;     // 4
    std::vector<cIniItem> IniItems;             // 11, by IniKeyIndex

    static constexpr auto Layout();

    // The settings of a new project.
    void SetDefaults();
    // Scene BGM entries that name no BGM database entry become 0 (when the database is known).
    void Normalize(const DataRefs& refs);

    // Whether a gauge value is in its warning range (item n of the status bar).
    bool CheckSysThreshold(int32_t n, int32_t value, int32_t max) const;
    // Left edge of a text window of texts first .. first + count - 1 centred on `centre`.
    int32_t GetTextWindowX(int32_t centre, int32_t first, int32_t count, int32_t cursor) const;
    // Genres a game type ranks (0 when it has no rankings).
    int32_t CountRankingGenres(int32_t type) const;
    // The face name of the project's font (the default face for an index outside the list).
    const std::string& FontFaceName() const;

    void AfterRead(const ReadContext& ctx);
    void BeforeWrite(const WriteContext& ctx) { Normalize(ctx.Refs()); }

private:
    void Upgrade(int32_t version);
    void CompleteLists();
};

extern cSystemData SystemData;

// ---- layout ----

namespace sysdata {
// Hand-written tails: lists of texts outside any string table.
void ReadTexts(DataReader& in, std::vector<std::string>& list);
void WriteTexts(DataWriter& out, const std::vector<std::string>& list);
// JSON of those lists under their key `name` of the record's object.
void TextsToJson(rec::Json& j, const char* name, const std::vector<std::string>& list);
void TextsFromJson(const rec::Json& j, const char* name, std::vector<std::string>& list);

template <std::vector<std::string> cSystemData::*M, const char* Name>
constexpr rec::CustomField<cSystemData> TextList(rec::Ver ver = {}) {
    return rec::Custom<cSystemData>(
        Name, [](DataReader& in, cSystemData& r) { ReadTexts(in, r.*M); },
        [](DataWriter& out, cSystemData& r) { WriteTexts(out, r.*M); },
        [](const cSystemData& r, rec::Json& j) { TextsToJson(j, Name, r.*M); },
        [](cSystemData& r, const rec::Json& j) { TextsFromJson(j, Name, r.*M); }, 4, ver);
}
inline constexpr char kSystemTexts[] = "systemTexts";
inline constexpr char kSystemSoundNames[] = "systemSoundNames";
inline constexpr char kRankModeNames[] = "rankModeNames";
}  // namespace sysdata

constexpr auto cSystemData::Layout() {
    using R = cSystemData;
    using rec::Num;
    using rec::Since;
    return std::tuple{
        Num("extraLife", &R::bExtraLife, Since(185)),
        Num("extraLifeScore", &R::nExtraLifeScore),
        Num("pauseKey", &R::bPauseKey, Since(838)),
        Num("pauseBackOnly", &R::bPauseBackOnly),
        Num("fontSymbols", &R::bFontSymbols),
        Num("fontFace", &R::nFontFace, Since(205)),
        Num("fontCentre", &R::bFontCentre, Since(170)),
        Num("keepTestFlows", &R::bKeepTestFlows, Since(113)),
        Num("replays", &R::bReplays, Since(184)),
        Num("titlePictures", &R::bTitlePictures, Since(157)),
        Num("saveSlots", &R::bSaveSlots, Since(821)),
        Num("livesCarry", &R::bLivesCarry),
        Num("storyContinue", &R::bStoryContinue, Since(191)),
        Num("mapShowLives", &R::bMapShowLives, Since(191)),
        Num("challengeCount", &R::nChallengeCount),
        Num("challengeAllOpen", &R::bChallengeAllOpen),
        Num("mapShowTotal", &R::bMapShowTotal, Since(167)),
        Num("menuShowTotal", &R::bMenuShowTotal, Since(167)),
        Num("storyVarsRestore", &R::bStoryVarsRestore, Since(188)),
        Num("storyRetry", &R::bStoryRetry, Since(224)),
        Num("challengeBest", &R::bChallengeBest, Since(167)),
        Num("challengeTotal", &R::bChallengeTotal, Since(167)),
        Num("challengeVarsRestore", &R::bChallengeVarsRestore, Since(188)),
        Num("challengeRetry", &R::bChallengeRetry, Since(224)),
        Num("freeVarsRestore", &R::bFreeVarsRestore, Since(188)),
        Num("testVarsRestore", &R::bTestVarsRestore, Since(192)),
        Num("colorMode", &R::nColorMode, Since(187)),
        Num("transmitRed", &R::byTransmitRed, Since(187)),
        Num("transmitGreen", &R::byTransmitGreen, Since(187)),
        Num("transmitBlue", &R::byTransmitBlue, Since(187)),
        Num("compat214", &R::bCompat214, Since(214)),
        rec::Skip<int32_t>(rec::Between(221, 260)),
        Num("compat261", &R::bCompat261, Since(261)),
        Num("defeatMode", &R::bDefeatMode, Since(272)),
        Num("colorCycle", &R::bColorCycle, Since(287)),
        Num("colorCycleStep", &R::nColorCycleStep, Since(515)),
        Num("paletteCycle", &R::bPaletteCycle, Since(289)),
        Num("storyPauseToMap", &R::bStoryPauseToMap, Since(757)),
        Num("compat525", &R::bCompat525, Since(525)),
        Num("compat555", &R::bCompat555, Since(555)),
        Num("compat637", &R::bCompat637, Since(637)),
        Num("compat669", &R::bCompat669, Since(669)),
        Num("compat677", &R::bCompat677, Since(677)),
        Num("compat695", &R::bCompat695, Since(695)),
        Num("compat696", &R::bCompat696, Since(696)),
        Num("compat697", &R::bCompat697, Since(697)),
        Num("compat721", &R::bCompat721, Since(721)),
        Num("compat728", &R::bCompat728, Since(728)),
        Num("compat733", &R::bCompat733, Since(733)),
        Num("compat744", &R::bCompat744, Since(744)),
        Num("compat749", &R::bCompat749, Since(749)),
        Num("compat752", &R::bCompat752, Since(752)),
        Num("compat763a", &R::bCompat763a, Since(763)),
        Num("compat763b", &R::bCompat763b, Since(763)),
        Num("compat768", &R::bCompat768, Since(768)),
        Num("compat773", &R::bCompat773, Since(773)),
        Num("compat781", &R::bCompat781, Since(781)),
        Num("compat782", &R::bCompat782, Since(782)),
        Num("compat783", &R::bCompat783, Since(783)),
        Num("compat793", &R::bCompat793, Since(793)),
        Num("compat805", &R::bCompat805, Since(805)),
        Num("compat808", &R::bCompat808, Since(808)),
        Num("compat818a", &R::bCompat818a, Since(818)),
        Num("compat818b", &R::bCompat818b, Since(818)),
        Num("compat819", &R::bCompat819, Since(819)),
        Num("compat822", &R::bCompat822, Since(822)),
        Num("compat827", &R::bCompat827, Since(827)),
        Num("compat831", &R::bCompat831, Since(831)),
        Num("compat833", &R::bCompat833, Since(833)),
        Num("compat837", &R::bCompat837, Since(837)),
        Num("compat839", &R::bCompat839, Since(839)),
        Num("compat841", &R::bCompat841, Since(841)),
        Num("d3dDepth", &R::nD3DDepth, Since(670)),
        Num("ddDepth", &R::nDDDepth, Since(670)),
        rec::Str("gameTitle", &R::strGameTitle),
        rec::Values("carryOverFlags", &R::CarryOverFlags, {}, 4096),
        rec::Values("varResetFlags", &R::VarResetFlags, Since(501), 4096),
        rec::List("hudItems", &R::HudItems, {}, 4096),
        rec::Values("livesByType", &R::LivesByType, {}, 4096),
        rec::Values("unlimitedByType", &R::UnlimitedByType, Since(191), 4096),
        rec::List("rankRules", &R::RankRules, Since(186), 4096),
        sysdata::TextList<&R::SystemTexts, sysdata::kSystemTexts>(),
        sysdata::TextList<&R::SystemSoundNames, sysdata::kSystemSoundNames>(),
        rec::Values("sceneBgm", &R::SceneBgm, {}, 4096),
        rec::Values("sceneBgmLoop", &R::SceneBgmLoop, Since(202), 4096),
        rec::List("titleMenu", &R::TitleMenu, {}, 4096),
        rec::List("mapMenu", &R::MapMenu, {}, 4096),
        rec::List("optionMenu", &R::OptionMenu, {}, 4096),
        sysdata::TextList<&R::RankModeNames, sysdata::kRankModeNames>(Since(674)),
        rec::List("iniItems", &R::IniItems, {}, 4096),
    };
}
