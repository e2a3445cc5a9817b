#pragma once
// The play-progress record: where the hero stands on the world map, cleared stages, lives,
// scores and ranking totals, the common variables, best results, the hero's status carried
// between stages, and the time it was saved. One class serves the story slots
// ("user_data\story\StoryNN.dat"), the challenge file and the progress part of a replay.
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "data/record/save_object.h"
#include "data/stage/chara.h"

class cWorldMap;

// The save time in the layout of a Windows SYSTEMTIME: year, month, day of week (0 Sunday),
// day, hour, minute, second, milliseconds.
using SaveTime = std::array<uint16_t, 8>;
enum : size_t {
    TIME_YEAR = 0,
    TIME_MONTH = 1,
    TIME_WEEKDAY = 2,
    TIME_DAY = 3,
    TIME_HOUR = 4,
    TIME_MINUTE = 5,
    TIME_SECOND = 6,
    TIME_MSEC = 7,
};
// The local time now.
SaveTime CurrentSaveTime();

// Sizes the rest of the program indexes without checking.
inline constexpr int32_t CLEAR_FLAG_COUNT = 1000;  // world-map entries name flags 0..999
inline constexpr int32_t COMMON_VAR_COUNT = 1001;  // common variables are numbered 1..1000
inline constexpr int32_t UNLIMITED_LIVES = 999999;
inline constexpr int32_t MAX_HEROES = 8;

// The carried-over status of one hero: five values and a whole character definition that
// holds the carried definition fields.
struct cHeroStatus : cSaveObject<cHeroStatus> {
    int32_t nHP = 0;
    int32_t nSP = 0;
    int32_t nTimeLeft = 0;
    int32_t nLivesCarried = 0;
    int32_t nBgmCarried = 0;
    cEdChara Chara;

    static constexpr auto Layout() {
        using R = cHeroStatus;
        return std::tuple{rec::Num("hp", &R::nHP),
                          rec::Num("sp", &R::nSP),
                          rec::Num("timeLeft", &R::nTimeLeft),
                          rec::Num("livesCarried", &R::nLivesCarried),
                          rec::Num("bgmCarried", &R::nBgmCarried),
                          rec::Sub("chara", &R::Chara)};
    }
};

// The best result of one world-map stage.
struct cStageResult : cSaveObject<cStageResult> {
    int32_t nSuffixOn = 0;  // from 759
    int32_t nSuffixA = 0;
    int32_t nSuffixB = 0;
    int32_t nBest = 0;
    std::string strStage;  // the stage's base name
    std::string strKey;    // its ranking name (base name with the story stage number), from 759

    static constexpr auto Layout() {
        using R = cStageResult;
        return std::tuple{rec::Num("suffixOn", &R::nSuffixOn, rec::Since(759)),
                          rec::Num("suffixA", &R::nSuffixA, rec::Since(759)),
                          rec::Num("suffixB", &R::nSuffixB, rec::Since(759)),
                          rec::Num("best", &R::nBest),
                          rec::Str("stage", &R::strStage),
                          rec::Str("key", &R::strKey, rec::Since(759))};
    }
    void AfterRead(const ReadContext& ctx) {
        if (ctx.version < 759) strKey = strStage;
    }
};

// The result of one challenge stage.
struct cPairData : cSaveObject<cPairData> {
    int32_t bCleared = 0;
    int32_t nBest = 0;

    static constexpr auto Layout() {
        using R = cPairData;
        return std::tuple{rec::Num("cleared", &R::bCleared), rec::Num("best", &R::nBest)};
    }
};

// What the progress record is kept consistent with: the world map's grid and start cell and
// the project's number of challenge stages.
struct UserDataLimits {
    int32_t nMapWidth = 20;
    int32_t nMapHeight = 15;
    int32_t nStartX = 9;
    int32_t nStartY = 7;
    int32_t nChallengeCount = 40;
};
// The limits of the loaded project.
UserDataLimits ProjectUserDataLimits();

class cUserData : public cSaveObject<cUserData> {
public:
    cUserData() { Reset(); }

    int32_t bHasCarry = 0;
    int32_t nMapX = 0;
    int32_t nMapY = 0;
    int32_t nMapEntry = 0;
    int32_t nPlayCount = 0;
    int32_t nSuffixOn = 0;  // from 758
    int32_t nSuffixA = 0;
    int32_t nSuffixB = 0;
    int32_t nStageIndex = 0;   // world-map entry, or challenge stage counted from 1
    int32_t nStageNumber = 0;  // stage file within its series, 1 for the first
    int32_t nStartLives = 0;
    int32_t nLives = 0;
    int32_t nStageScore = 0;
    int32_t nTotalScore = 0;
    int32_t nResultTotal = 0;
    int32_t nTotalTimeLeft = 0;
    int32_t nTotalClearTime = 0;
    int32_t nTotalHPLeft = 0;  // from 182
    int32_t nTotalSPLeft = 0;  // from 182
    int32_t bMultiPart = 0;
    int32_t nStageBgm = 0;
    int32_t bStageBgmLoop = 0;  // from 166
    int32_t nMapFacing = 0;     // from 194
    int32_t bMapRetreat = 0;    // from 190
    int32_t nMapPrevX = 0;      // from 191
    int32_t nMapPrevY = 0;      // from 191
    int32_t nChallengeOpen = 1;
    int32_t nSlot = -1;
    int32_t bAutoSave = 0;  // from 169
    int32_t bRankView = 0;
    int32_t nGenre = 0;
    int32_t bNextPos = 0;  // from 678
    int32_t nNextX = 0;
    int32_t nNextY = 0;
    int32_t nNextFacing = 0;  // from 679; 2 keeps the hero's facing
    std::string strStageName;
    std::string strRankName;  // from 724
    std::string strEntryName;

    SaveTime Time{};
    std::vector<int32_t> CarryStored;  // per carry-over group; stored from 501
    std::vector<cHeroStatus> HeroStatus;
    std::vector<cStageResult> StageResults;
    std::vector<cPairData> ChallengeResults;
    std::vector<int32_t> ClearFlags;
    std::vector<int32_t> Variables;

    // Set when the challenge select starts a stage, read by the play scene; not stored.
    int32_t bChallengeStart = 0;

    // At the start of the current stage; not stored.
    std::vector<int32_t> VarSnapshot;
    int32_t nSnapLives = 0;
    int32_t nSnapTotal = 0;

    static constexpr auto Layout();

    // A new game's record.
    void Reset();
    // Keeps the record usable by the scenes: map cursor inside the map, one result per
    // challenge stage, indexes inside their ranges, lists at least as long as they are used.
    void Normalize(const UserDataLimits& limits);
    void AfterRead(const ReadContext& ctx);
    void BeforeWrite(const WriteContext& ctx);

    // Stage names for rankings and replays.
    void SetNextStageName(const char* name, int32_t suffixOn, int32_t a, int32_t b);
    // Best results.
    void RecordStageResult(const std::string& stage, const std::string& key, int32_t suffixOn,
                           int32_t a, int32_t b, int32_t value);
    int32_t GetStageResult(const std::string& key) const;
    void RecalcResultTotal(const cWorldMap& map);
    // The variables, lives and total score at stage start, and back.
    void StoreVariables();
    // full = 1 for a replay restart; otherwise the project's switch for the game type (or for
    // a stage from the command line) decides whether the variables come back.
    void RestoreVariables(int full, int32_t gameType, bool fromCommandLine);

    // Carry-over of the hero's status between stages.
    void StoreHeroStatus(int hero, const cEdChara& def, int32_t hp, int32_t sp, int32_t effect,
                         int32_t effectOption1, int32_t effectOption2, int32_t timeLeft,
                         int32_t lives, int32_t bgm);
    // Groups 22 and 24 go to the stage's time limit and BGM when given; 23 to `nLives`.
    void RestoreHeroStatus(int hero, cEdChara& def, int32_t* timeLimit = nullptr,
                           int32_t* stageBgm = nullptr);
    void GetCarriedValues(int hero, int32_t& hp, int32_t& sp) const;
    void ClearCarriedGroups();

    void StartNewGame(const cWorldMap& map);
    void ClearStageCounters();
    void StepRankingGenre(int32_t type, int32_t n);

private:
    bool Carried(size_t group) const;
};

// The record as a replay embeds it: its bytes at DATA_VERSION, without a version of its own.
std::vector<uint8_t> ProgressRecordBytes(cUserData& data);
// Reads the embedded record of a replay of `version` into `data`; false (nothing changed)
// when the bytes do not hold one.
bool ReadProgressRecordBytes(const std::vector<uint8_t>& bytes, int32_t version, cUserData& data);

// "map." with suffixOn, a = 5, b = 2 becomes "map_c005_2."; nothing when suffixOn is 0.
void AddStageNumberSuffix(std::string& text, int32_t suffixOn, int32_t a, int32_t b);

constexpr auto cUserData::Layout() {
    using R = cUserData;
    using rec::Num;
    using rec::Since;
    return std::tuple{Num("hasCarry", &R::bHasCarry),
                      Num("mapX", &R::nMapX),
                      Num("mapY", &R::nMapY),
                      Num("mapEntry", &R::nMapEntry),
                      Num("playCount", &R::nPlayCount),
                      Num("suffixOn", &R::nSuffixOn, Since(758)),
                      Num("suffixA", &R::nSuffixA, Since(758)),
                      Num("suffixB", &R::nSuffixB, Since(758)),
                      Num("stageIndex", &R::nStageIndex),
                      Num("stageNumber", &R::nStageNumber),
                      Num("startLives", &R::nStartLives),
                      Num("lives", &R::nLives),
                      Num("stageScore", &R::nStageScore),
                      Num("totalScore", &R::nTotalScore),
                      Num("resultTotal", &R::nResultTotal),
                      Num("totalTimeLeft", &R::nTotalTimeLeft),
                      Num("totalClearTime", &R::nTotalClearTime),
                      Num("totalHPLeft", &R::nTotalHPLeft, Since(182)),
                      Num("totalSPLeft", &R::nTotalSPLeft, Since(182)),
                      Num("multiPart", &R::bMultiPart),
                      Num("stageBgm", &R::nStageBgm),
                      Num("stageBgmLoop", &R::bStageBgmLoop, Since(166)),
                      Num("mapFacing", &R::nMapFacing, Since(194)),
                      Num("mapRetreat", &R::bMapRetreat, Since(190)),
                      Num("mapPrevX", &R::nMapPrevX, Since(191)),
                      Num("mapPrevY", &R::nMapPrevY, Since(191)),
                      Num("challengeOpen", &R::nChallengeOpen),
                      Num("slot", &R::nSlot),
                      Num("autoSave", &R::bAutoSave, Since(169)),
                      Num("rankView", &R::bRankView),
                      Num("genre", &R::nGenre),
                      Num("nextPos", &R::bNextPos, Since(678)),
                      Num("nextX", &R::nNextX, Since(678)),
                      Num("nextY", &R::nNextY, Since(678)),
                      Num("nextFacing", &R::nNextFacing, Since(679)),
                      rec::Str("stageName", &R::strStageName),
                      rec::Str("rankName", &R::strRankName, Since(724)),
                      rec::Str("entryName", &R::strEntryName),
                      rec::Raw("time", &R::Time),
                      rec::Values("carryStored", &R::CarryStored, Since(501), 4096),
                      rec::List("heroStatus", &R::HeroStatus, {}, 4096),
                      rec::List("stageResults", &R::StageResults),
                      rec::List("challengeResults", &R::ChallengeResults),
                      rec::Values("clearFlags", &R::ClearFlags),
                      rec::Values("variables", &R::Variables)};
}

// The current progress, and the two copies the play scene keeps to restore a stage.
extern cUserData UserData;
extern cUserData UserDataSnapshot[2];
