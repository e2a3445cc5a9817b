#include "data/user/user_data.h"

#include <algorithm>
#include <ctime>
#include <new>

#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"

cUserData UserData;
cUserData UserDataSnapshot[2];

SaveTime CurrentSaveTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    SaveTime t{};
    t[TIME_YEAR] = static_cast<uint16_t>(local.tm_year + 1900);
    t[TIME_MONTH] = static_cast<uint16_t>(local.tm_mon + 1);
    t[TIME_WEEKDAY] = static_cast<uint16_t>(local.tm_wday);
    t[TIME_DAY] = static_cast<uint16_t>(local.tm_mday);
    t[TIME_HOUR] = static_cast<uint16_t>(local.tm_hour);
    t[TIME_MINUTE] = static_cast<uint16_t>(local.tm_min);
    t[TIME_SECOND] = static_cast<uint16_t>(std::min(local.tm_sec, 59));
    t[TIME_MSEC] = static_cast<uint16_t>(now.tv_nsec / 1000000);
    return t;
}

UserDataLimits ProjectUserDataLimits() {
    UserDataLimits limits;
    limits.nMapWidth = WorldMap.nWidth;
    limits.nMapHeight = WorldMap.nHeight;
    limits.nStartX = WorldMap.nStartX;
    limits.nStartY = WorldMap.nStartY;
    limits.nChallengeCount = SystemData.nChallengeCount;
    return limits;
}

namespace {

constexpr int32_t kSlotCount = 99;
// No project has more challenge stages than this; a damaged count must not size the list.
constexpr int32_t kMaxChallengeCount = 100000;

template <class T>
void AtLeast(std::vector<T>& list, size_t n) {
    if (list.size() < n) list.resize(n);
}

// Digits of |value| right-aligned in `width` places with zero fill, after a "-" when
// negative (the ranking number format).
std::string ZeroFilled(int32_t value, int width) {
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    std::string digits = std::to_string(magnitude);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

// Lists and indexes the scenes use without a check; holds for any project.
void RepairIndexes(cUserData& r) {
    AtLeast(r.CarryStored, CARRY_GROUP_COUNT);
    AtLeast(r.HeroStatus, 1);
    AtLeast(r.ClearFlags, CLEAR_FLAG_COUNT);
    AtLeast(r.Variables, COMMON_VAR_COUNT);
    if (r.nGenre < 0 || r.nGenre >= RANK_GENRE_COUNT) r.nGenre = 0;
    // Auto-save writes the slot file of nSlot: anything but a slot means no slot.
    if (r.nSlot < -1 || r.nSlot >= kSlotCount) r.nSlot = -1;
    if (r.nMapEntry < 0) r.nMapEntry = 0;
    if (r.nStageIndex < 0) r.nStageIndex = 0;
    if (r.nChallengeOpen < 1) r.nChallengeOpen = 1;
}

// A copy of one carry-over group's definition fields.
using GroupCopy = void (*)(cEdChara& dst, const cEdChara& src);

// Groups 0..21 that live in the definition; null for the groups held elsewhere.
const GroupCopy kDefinitionGroups[22] = {
    [](cEdChara& d, const cEdChara& s) {
        d.nGraphic = s.nGraphic;
        d.nGraphicKind = s.nGraphicKind;
        d.nPatternBase = s.nPatternBase;
    },
    [](cEdChara& d, const cEdChara& s) { d.nAnimeSet = s.nAnimeSet; },
    [](cEdChara& d, const cEdChara& s) { d.nZ = s.nZ; },
    [](cEdChara& d, const cEdChara& s) { d.bTransparent = s.bTransparent; },
    nullptr,  // the running effect comes with the call
    [](cEdChara& d, const cEdChara& s) { d.bFacingLock = s.bFacingLock; },
    [](cEdChara& d, const cEdChara& s) { d.nFlight = s.nFlight; },
    [](cEdChara& d, const cEdChara& s) { d.nInvincible = s.nInvincible; },
    [](cEdChara& d, const cEdChara& s) { d.nSize = s.nSize; },
    [](cEdChara& d, const cEdChara& s) { d.bAutoScrollSync = s.bAutoScrollSync; },
    [](cEdChara& d, const cEdChara& s) {
        d.nSightShape = s.nSightShape;
        d.nSightRange = s.nSightRange;
    },
    nullptr,  // current HP
    nullptr,  // current SP
    [](cEdChara& d, const cEdChara& s) { d.nMaxHp = s.nMaxHp; },
    [](cEdChara& d, const cEdChara& s) { d.nMaxSp = s.nMaxSp; },
    [](cEdChara& d, const cEdChara& s) { d.nHitRange = s.nHitRange; },
    [](cEdChara& d, const cEdChara& s) { d.nBodyPower = s.nBodyPower; },
    [](cEdChara& d, const cEdChara& s) { d.nBodyImpact = s.nBodyImpact; },
    [](cEdChara& d, const cEdChara& s) { d.nDefence = s.nDefence; },
    [](cEdChara& d, const cEdChara& s) { d.nImpactResist = s.nImpactResist; },
    [](cEdChara& d, const cEdChara& s) { d.nStopEase = s.nStopEase; },
    [](cEdChara& d, const cEdChara& s) { d.flows = s.flows; },
};

enum : size_t {
    CARRY_EFFECT = 4,
    CARRY_HP = 11,
    CARRY_SP = 12,
    CARRY_FLOWS = 21,
    CARRY_TIME = 22,
    CARRY_LIVES = 23,
    CARRY_BGM = 24,
};

bool CarryFlag(size_t group) {
    const std::vector<uint8_t>& flags = SystemData.CarryOverFlags;
    return group < flags.size() && flags[group] != 0;
}

}  // namespace

void cUserData::Reset() {
    Clear();
    Time = SaveTime{};
    CarryStored.assign(CARRY_GROUP_COUNT, 0);
    HeroStatus.assign(1, cHeroStatus());
    ClearFlags.assign(CLEAR_FLAG_COUNT, 0);
    ClearFlags[0] = 1;
    Variables.assign(COMMON_VAR_COUNT, 0);
    StageResults.clear();
    ChallengeResults.clear();
    VarSnapshot.assign(COMMON_VAR_COUNT, 0);
    nSnapLives = 0;
    nSnapTotal = 0;
    bChallengeStart = 0;
    nChallengeOpen = 1;
    nSlot = -1;
    strEntryName = "aaa";
}

void cUserData::Normalize(const UserDataLimits& limits) {
    if (nMapX < 0 || nMapX >= limits.nMapWidth) nMapX = limits.nStartX;
    if (nMapY < 0 || nMapY >= limits.nMapHeight) nMapY = limits.nStartY;
    const int32_t count = std::clamp(limits.nChallengeCount, 0, kMaxChallengeCount);
    ChallengeResults.resize(static_cast<size_t>(count));
    if (nChallengeOpen > count) nChallengeOpen = count;
    RepairIndexes(*this);
}

void cUserData::AfterRead(const ReadContext& ctx) {
    const int32_t v = ctx.version;
    if (v < DATA_VERSION) {
        if (v < 166) bStageBgmLoop = 1;
        if (v < 169) bAutoSave = 0;
        if (v < 182) nTotalHPLeft = nTotalSPLeft = 0;
        if (v < 190) bMapRetreat = 0;
        if (v < 191) nMapPrevX = nMapPrevY = 0;
        if (v < 194) nMapFacing = 0;
        if (v <= 500) CarryStored.assign(CARRY_GROUP_COUNT, 1);
        if (v < 754) {
            // Old files kept 1000 variables; the variables are numbered up to 1000, so the
            // list needs one more entry or variable 1000 would be out of range.
            Variables.resize(COMMON_VAR_COUNT, 0);
            VarSnapshot.resize(COMMON_VAR_COUNT, 0);
        }
        if (v < 804) {
            AtLeast(ClearFlags, 1);
            ClearFlags[0] = 1;
        }
    }
    // The program reads with the project's references: keep the record in step with the
    // project. A record read on its own (the data tool) only gets the repairs any project
    // needs.
    if (!ctx.refs) {
        Normalize(ProjectUserDataLimits());
    } else {
        RepairIndexes(*this);
    }
}

void cUserData::BeforeWrite(const WriteContext& ctx) {
    if (!ctx.refs) {
        Normalize(ProjectUserDataLimits());
    } else {
        RepairIndexes(*this);
    }
}

std::vector<uint8_t> ProgressRecordBytes(cUserData& data) {
    DataWriter out;
    rec::WriteRecord(out, data);
    return std::move(out.bytes);
}

bool ReadProgressRecordBytes(const std::vector<uint8_t>& bytes, int32_t version, cUserData& data) {
    if (version > DATA_VERSION) return false;
    DataReader in(bytes, "progress");
    in.ctx.version = version;
    in.ctx.reader = &in;
    cUserData loaded;
    try {
        rec::ReadRecord(in, loaded);
    } catch (const DataError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    data = std::move(loaded);
    return true;
}

void AddStageNumberSuffix(std::string& text, int32_t suffixOn, int32_t a, int32_t b) {
    if (suffixOn == 0) return;
    CutAtZero(text);
    const bool dot = !text.empty() && text.back() == '.';
    if (dot) text.pop_back();
    text += "_c" + ZeroFilled(a, 3) + "_" + std::to_string(b);
    if (dot) text += '.';
}

void cUserData::SetNextStageName(const char* name, int32_t suffixOn, int32_t a, int32_t b) {
    strStageName = name ? name : "";
    nSuffixOn = suffixOn;
    nSuffixA = a;
    nSuffixB = b;
    bMultiPart = 0;
    const size_t series = strStageName.rfind("-1");
    if (series != std::string::npos) {
        bMultiPart = 1;
        strStageName[series] = '.';
        strStageName.resize(series + 1);
    } else {
        const size_t dot = strStageName.rfind('.');
        strStageName.resize(dot == std::string::npos ? 0 : dot + 1);
    }
    strRankName = strStageName;
    if (nSuffixOn != 0) AddStageNumberSuffix(strRankName, nSuffixOn, nSuffixA, nSuffixB);
}

void cUserData::RecordStageResult(const std::string& stage, const std::string& key,
                                  int32_t suffixOn, int32_t a, int32_t b, int32_t value) {
    for (cStageResult& result : StageResults) {
        if (result.strKey != key) continue;
        if (result.nBest >= value) return;
        nResultTotal = static_cast<int32_t>(int64_t{nResultTotal} + value - result.nBest);
        result.nBest = value;
        return;
    }
    cStageResult result;
    result.strStage = stage;
    result.strKey = key;
    result.nSuffixOn = suffixOn;
    result.nSuffixA = a;
    result.nSuffixB = b;
    result.nBest = value;
    StageResults.push_back(std::move(result));
    nResultTotal = static_cast<int32_t>(int64_t{nResultTotal} + value);
}

int32_t cUserData::GetStageResult(const std::string& key) const {
    for (const cStageResult& result : StageResults) {
        if (result.strKey == key) return result.nBest;
    }
    return 0;
}

void cUserData::RecalcResultTotal(const cWorldMap& map) {
    int64_t total = 0;
    for (const cStageResult& result : StageResults) {
        if (map.FindStage(result.strStage, result.nSuffixOn, result.nSuffixA, result.nSuffixB)) {
            total += result.nBest;
        }
    }
    nResultTotal = static_cast<int32_t>(total);
}

void cUserData::StoreVariables() {
    VarSnapshot = Variables;
    nSnapLives = nLives;
    nSnapTotal = nTotalScore;
}

void cUserData::RestoreVariables(int full, int32_t gameType, bool fromCommandLine) {
    bool restore = true;
    if (full == 0) {
        if (fromCommandLine) {
            restore = SystemData.bTestVarsRestore != 0;
        } else if (gameType == GAMETYPE_STORY) {
            restore = SystemData.bStoryVarsRestore != 0;
        } else if (gameType == GAMETYPE_CHALLENGE) {
            restore = SystemData.bChallengeVarsRestore != 0;
        } else if (gameType == GAMETYPE_FREE) {
            restore = SystemData.bFreeVarsRestore != 0;
        }
    }
    if (restore) {
        Variables = VarSnapshot;
        AtLeast(Variables, COMMON_VAR_COUNT);
    }
    if (full != 0) nLives = nSnapLives;
    nTotalScore = nSnapTotal;
}

bool cUserData::Carried(size_t group) const {
    return CarryFlag(group) && group < CarryStored.size() && CarryStored[group] != 0;
}

void cUserData::StoreHeroStatus(int hero, const cEdChara& def, int32_t hp, int32_t sp,
                                int32_t effect, int32_t effectOption1, int32_t effectOption2,
                                int32_t timeLeft, int32_t lives, int32_t bgm) {
    if (hero < 0 || hero >= MAX_HEROES) return;
    AtLeast(HeroStatus, static_cast<size_t>(hero) + 1);
    AtLeast(CarryStored, CARRY_GROUP_COUNT);
    bHasCarry = 1;
    cHeroStatus& status = HeroStatus[static_cast<size_t>(hero)];
    for (size_t group = 0; group < CARRY_GROUP_COUNT; ++group) {
        if (!CarryFlag(group)) continue;
        switch (group) {
            case CARRY_EFFECT:
                status.Chara.nCharaEffect = static_cast<int16_t>(effect);
                status.Chara.nEffectDir = static_cast<int8_t>(effectOption1);
                status.Chara.bEffectRepeat = static_cast<uint8_t>(effectOption2);
                break;
            case CARRY_HP:
                status.nHP = hp;
                break;
            case CARRY_SP:
                status.nSP = sp;
                break;
            case CARRY_TIME:
                status.nTimeLeft = timeLeft;
                break;
            case CARRY_LIVES:
                status.nLivesCarried = lives;
                break;
            case CARRY_BGM:
                status.nBgmCarried = bgm;
                break;
            default:
                kDefinitionGroups[group](status.Chara, def);
                break;
        }
        CarryStored[group] = 1;
    }
}

void cUserData::RestoreHeroStatus(int hero, cEdChara& def, int32_t* timeLimit, int32_t* stageBgm) {
    if (bHasCarry == 0) return;
    if (hero < 0 || static_cast<size_t>(hero) >= HeroStatus.size()) return;
    const cHeroStatus& status = HeroStatus[static_cast<size_t>(hero)];
    for (size_t group = 0; group < CARRY_GROUP_COUNT; ++group) {
        if (!Carried(group)) continue;
        switch (group) {
            case 0:
                kDefinitionGroups[0](def, status.Chara);
                if (def.nGraphic == 0) def.nGraphic = 1;
                break;
            case CARRY_EFFECT:
                def.nCharaEffect = status.Chara.nCharaEffect;
                def.nEffectDir = status.Chara.nEffectDir;
                def.bEffectRepeat = status.Chara.bEffectRepeat;
                break;
            case CARRY_HP:
            case CARRY_SP:
                break;  // read through GetCarriedValues
            case CARRY_TIME:
                if (timeLimit) *timeLimit = status.nTimeLeft;
                break;
            case CARRY_LIVES:
                nLives = status.nLivesCarried;
                break;
            case CARRY_BGM:
                if (stageBgm) *stageBgm = status.nBgmCarried;
                break;
            default:
                kDefinitionGroups[group](def, status.Chara);
                break;
        }
    }
}

void cUserData::GetCarriedValues(int hero, int32_t& hp, int32_t& sp) const {
    if (bHasCarry == 0) return;
    if (hero < 0 || static_cast<size_t>(hero) >= HeroStatus.size()) return;
    const cHeroStatus& status = HeroStatus[static_cast<size_t>(hero)];
    if (Carried(CARRY_HP)) hp = status.nHP;
    if (Carried(CARRY_SP)) sp = status.nSP;
}

void cUserData::ClearCarriedGroups() {
    const std::vector<uint8_t>& reset = SystemData.VarResetFlags;
    const size_t n = std::min(reset.size(), CarryStored.size());
    for (size_t i = 0; i < n; ++i) {
        if (reset[i] != 0) CarryStored[i] = 0;
    }
}

void cUserData::StartNewGame(const cWorldMap& map) {
    ++nPlayCount;
    AtLeast(ClearFlags, CLEAR_FLAG_COUNT);
    std::fill(ClearFlags.begin(), ClearFlags.end(), 0);
    ClearFlags[0] = 1;
    nMapX = map.nStartX;
    nMapY = map.nStartY;
}

void cUserData::ClearStageCounters() {
    nTotalScore = 0;
    nTotalTimeLeft = 0;
    nTotalClearTime = 0;
    nTotalHPLeft = 0;
    nTotalSPLeft = 0;
}

void cUserData::StepRankingGenre(int32_t type, int32_t n) {
    if (type < 0 || static_cast<size_t>(type) >= SystemData.RankRules.size()) return;
    std::array<uint8_t, RANK_GENRE_COUNT> on{};
    const std::vector<uint8_t>& genres = SystemData.RankRules[static_cast<size_t>(type)].Genres;
    for (size_t i = 0; i < on.size() && i < genres.size(); ++i) on[i] = genres[i];
    if (std::all_of(on.begin(), on.end(), [](uint8_t g) { return g == 0; })) return;
    if (nGenre < 0 || nGenre >= RANK_GENRE_COUNT) nGenre = 0;
    auto forward = [&] { nGenre = nGenre == RANK_GENRE_COUNT - 1 ? 0 : nGenre + 1; };
    auto backward = [&] { nGenre = nGenre == 0 ? RANK_GENRE_COUNT - 1 : nGenre - 1; };
    if (n > 0) {
        for (int32_t i = 0; i < n; ++i) {
            do forward();
            while (on[static_cast<size_t>(nGenre)] == 0);
        }
    } else if (n == 0) {
        while (on[static_cast<size_t>(nGenre)] == 0) forward();
    } else {
        for (int64_t i = 0; i < -int64_t{n}; ++i) {
            do backward();
            while (on[static_cast<size_t>(nGenre)] == 0);
        }
    }
}
