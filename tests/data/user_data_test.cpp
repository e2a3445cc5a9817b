// The progress record: its file at every layout version, the repairs a load makes, stage
// names and results, variable snapshots, the carry-over of the hero's status, ranking genres
// and damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "data/system/system_data.h"
#include "data/user/user_data.h"
#include "data/worldmap/world_map.h"
#include "platform/text_encoding.h"

namespace {

std::vector<uint8_t> FileBytes(cUserData r, int32_t version = DATA_VERSION) {
    WriteContext options;
    options.version = version;
    options.bRepair = version == DATA_VERSION;
    return r.ToFileBytes(options);
}

LoadStatus ReadBytes(const std::vector<uint8_t>& bytes, cUserData& r) {
    return ReadDataBytes(bytes.data(), bytes.size(), "Story01.dat", {},
                         [&](DataReader& in) { rec::ReadRecord(in, r); });
}

cUserData MustRead(const std::vector<uint8_t>& bytes) {
    cUserData r;
    const LoadStatus status = ReadBytes(bytes, r);
    EXPECT_TRUE(status.Ok()) << status.detail;
    return r;
}

int32_t I32At(const std::vector<uint8_t>& bytes, size_t at) {
    int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
}

// A record with every list filled and members away from their defaults.
cUserData Populated() {
    cUserData r;
    r.bHasCarry = 1;
    r.nMapX = 4;
    r.nMapY = 11;
    r.nMapEntry = 2;
    r.nPlayCount = 3;
    r.nSuffixOn = 1;
    r.nSuffixA = 12;
    r.nSuffixB = 3;
    r.nStageIndex = 6;
    r.nStageNumber = 2;
    r.nStartLives = 5;
    r.nLives = 4;
    r.nTotalScore = 123456;
    r.nTotalHPLeft = 17;
    r.nTotalSPLeft = 18;
    r.bStageBgmLoop = 0;
    r.nMapFacing = 2;
    r.bMapRetreat = 1;
    r.nMapPrevX = 3;
    r.nMapPrevY = 9;
    r.nChallengeOpen = 12;
    r.nSlot = 4;
    r.bAutoSave = 1;
    r.nGenre = 3;
    r.bNextPos = 1;
    r.nNextX = 40;
    r.nNextY = 50;
    r.nNextFacing = 2;
    r.strStageName = "data\\stg4\\map.";
    r.strRankName = "data\\stg4\\map_c012_3.";
    r.strEntryName = SJ("ゆう");
    r.Time = {2024, 5, 5, 19, 21, 7, 30, 250};
    r.CarryStored[0] = 1;
    r.CarryStored[21] = 1;
    r.HeroStatus.resize(2);
    r.HeroStatus[0].nHP = 30;
    r.HeroStatus[0].nTimeLeft = 99;
    r.HeroStatus[0].Chara.nGraphic = 7;
    r.HeroStatus[0].Chara.strName = SJ("勇者");
    r.HeroStatus[0].Chara.flows.resize(2);
    r.HeroStatus[1].nBgmCarried = 1;
    cStageResult result;
    result.strStage = "data\\stg4\\map.";
    result.strKey = "data\\stg4\\map_c012_3.";
    result.nSuffixOn = 1;
    result.nSuffixA = 12;
    result.nSuffixB = 3;
    result.nBest = 900;
    r.StageResults = {result, cStageResult()};
    r.ChallengeResults.resize(40);
    r.ChallengeResults[7] = {};
    r.ChallengeResults[7].bCleared = 1;
    r.ChallengeResults[7].nBest = 4321;
    r.ClearFlags[5] = 1;
    r.Variables[1] = -8;
    r.Variables[1000] = 77;
    return r;
}

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemData = cSystemData();
        WorldMap = cWorldMap();
    }
    void TearDown() override {
        SystemData = cSystemData();
        WorldMap = cWorldMap();
    }
};

}  // namespace

TEST_F(UserDataTest, CurrentFileKeepsEverythingAndRewritesTheSameBytes) {
    const std::vector<uint8_t> bytes = FileBytes(Populated());
    // version, then a body of 35 plain members and 3 texts
    EXPECT_EQ(I32At(bytes, 0), 842);
    EXPECT_EQ(I32At(bytes, 4), 35);
    EXPECT_EQ(I32At(bytes, 8 + 35 * 4), 3);

    cUserData r = MustRead(bytes);
    EXPECT_EQ(r.nMapY, 11);
    EXPECT_EQ(r.nSuffixA, 12);
    EXPECT_EQ(r.nTotalSPLeft, 18);
    EXPECT_EQ(r.bStageBgmLoop, 0);
    EXPECT_EQ(r.nNextFacing, 2);
    EXPECT_EQ(r.strRankName, "data\\stg4\\map_c012_3.");
    EXPECT_EQ(r.strEntryName, SJ("ゆう"));
    EXPECT_EQ(r.Time, (SaveTime{2024, 5, 5, 19, 21, 7, 30, 250}));
    EXPECT_EQ(r.CarryStored.size(), 25u);
    EXPECT_EQ(r.CarryStored[21], 1);
    ASSERT_EQ(r.HeroStatus.size(), 2u);
    EXPECT_EQ(r.HeroStatus[0].Chara.nGraphic, 7);
    EXPECT_EQ(r.HeroStatus[0].Chara.strName, SJ("勇者"));
    EXPECT_EQ(r.HeroStatus[0].nTimeLeft, 99);
    EXPECT_EQ(r.HeroStatus[1].nBgmCarried, 1);
    ASSERT_EQ(r.StageResults.size(), 2u);
    EXPECT_EQ(r.StageResults[0].nSuffixB, 3);
    EXPECT_EQ(r.StageResults[0].nBest, 900);
    EXPECT_EQ(r.ChallengeResults[7].nBest, 4321);
    EXPECT_EQ(r.ClearFlags[5], 1);
    EXPECT_EQ(r.Variables.size(), 1001u);
    EXPECT_EQ(r.Variables[1000], 77);
    EXPECT_EQ(FileBytes(r), bytes);
}

TEST_F(UserDataTest, OldLayoutsAreUpgradedOnLoad) {
    for (int32_t v : {165, 181, 193, 500, 501, 677, 700, 723, 753, 754, 758, 759, 803, 804, 841}) {
        SCOPED_TRACE(v);
        cUserData source = Populated();
        source.ClearFlags[0] = 0;
        source.CarryStored.assign(25, 0);
        source.CarryStored[3] = 1;
        source.Variables.resize(v < 754 ? 1000 : 1001);
        const cUserData r = MustRead(FileBytes(source, v));

        EXPECT_EQ(r.bStageBgmLoop, v < 166 ? 1 : 0);
        EXPECT_EQ(r.bAutoSave, v < 169 ? 0 : 1);
        EXPECT_EQ(r.nTotalHPLeft, v < 182 ? 0 : 17);
        EXPECT_EQ(r.bMapRetreat, v < 190 ? 0 : 1);
        EXPECT_EQ(r.nMapPrevY, v < 191 ? 0 : 9);
        EXPECT_EQ(r.nMapFacing, v < 194 ? 0 : 2);
        EXPECT_EQ(r.bNextPos, v < 678 ? 0 : 1);
        EXPECT_EQ(r.nNextFacing, v < 679 ? 0 : 2);
        EXPECT_EQ(r.strRankName, v < 724 ? "" : "data\\stg4\\map_c012_3.");
        EXPECT_EQ(r.nSuffixA, v < 758 ? 0 : 12);
        // Before 501 every carried group counts as stored.
        ASSERT_EQ(r.CarryStored.size(), 25u);
        EXPECT_EQ(r.CarryStored[0], v <= 500 ? 1 : 0);
        EXPECT_EQ(r.CarryStored[3], 1);
        // Results of old files are keyed by their stage name.
        EXPECT_EQ(r.StageResults[0].strKey,
                  v < 759 ? "data\\stg4\\map." : "data\\stg4\\map_c012_3.");
        EXPECT_EQ(r.StageResults[0].nSuffixA, v < 759 ? 0 : 12);
        EXPECT_EQ(r.ClearFlags[0], v < 804 ? 1 : 0);
        // Variables are numbered 1..1000 in every version.
        EXPECT_EQ(r.Variables.size(), 1001u);
        EXPECT_EQ(r.VarSnapshot.size(), 1001u);
        EXPECT_EQ(r.Variables[1], -8);
    }
}

TEST_F(UserDataTest, OldFileWithAnyVariableCountGetsTheFullList) {
    for (size_t count : {0u, 500u, 1000u, 1001u, 1200u}) {
        cUserData source = Populated();
        source.Variables.assign(count, 5);
        const cUserData old = MustRead(FileBytes(source, 700));
        EXPECT_EQ(old.Variables.size(), 1001u) << count;
        const cUserData now = MustRead(FileBytes(source, 754));
        EXPECT_EQ(now.Variables.size(), std::max<size_t>(count, 1001u)) << count;
    }
}

TEST_F(UserDataTest, LoadKeepsTheRecordInStepWithTheProject) {
    cUserData source = Populated();
    source.ChallengeResults.resize(50);
    source.nChallengeOpen = 45;
    source.nMapX = 25;  // beyond the 20 x 15 map
    source.nMapY = -3;
    source.nGenre = 7;
    source.nSlot = 150;
    source.HeroStatus.clear();
    source.ClearFlags.resize(10);
    source.CarryStored.resize(3);
    WriteContext raw;
    raw.bRepair = false;
    const cUserData r = MustRead(source.ToFileBytes(raw));
    EXPECT_EQ(r.ChallengeResults.size(), 40u);
    EXPECT_EQ(r.nChallengeOpen, 40);
    EXPECT_EQ(r.nMapX, 9);
    EXPECT_EQ(r.nMapY, 7);
    EXPECT_EQ(r.nGenre, 0);
    EXPECT_EQ(r.nSlot, -1);
    EXPECT_EQ(r.HeroStatus.size(), 1u);
    EXPECT_EQ(r.ClearFlags.size(), 1000u);
    EXPECT_EQ(r.CarryStored.size(), 25u);

    // The project decides: fewer challenges, a smaller map.
    SystemData.nChallengeCount = 5;
    WorldMap.SetSize(4, 4);
    cUserData small = Populated();
    small.nMapX = 3;
    small.nMapY = 4;
    small.nChallengeOpen = 0;
    const cUserData s = MustRead(small.ToFileBytes(raw));
    EXPECT_EQ(s.ChallengeResults.size(), 5u);
    EXPECT_EQ(s.nMapX, 3);
    EXPECT_EQ(s.nMapY, WorldMap.nStartY);
    EXPECT_EQ(s.nChallengeOpen, 1);
    EXPECT_EQ(s.nSlot, 4);
}

TEST_F(UserDataTest, StageNamesForRankingsAndReplays) {
    struct Case {
        const char* name;
        int32_t on, a, b;
        const char* stage;
        const char* rank;
        int32_t multi;
    };
    const Case cases[] = {
        {"data\\stg4\\c\\c01-1.stg4", 0, 0, 0, "data\\stg4\\c\\c01.", "data\\stg4\\c\\c01.", 1},
        {"map.stg4_001", 1, 12, 3, "map.", "map_c012_3.", 0},
        {"a-2.b-2.stg4", 0, 0, 0, "a-2.b-2.", "a-2.b-2.", 0},
        {"no_extension", 1, 5, 2, "", "_c005_2", 0},
        {nullptr, 0, 0, 0, "", "", 0},
    };
    for (const Case& c : cases) {
        cUserData r;
        r.bMultiPart = 1;
        r.SetNextStageName(c.name, c.on, c.a, c.b);
        EXPECT_EQ(r.strStageName, c.stage) << (c.name ? c.name : "null");
        EXPECT_EQ(r.strRankName, c.rank) << (c.name ? c.name : "null");
        EXPECT_EQ(r.bMultiPart, c.multi) << (c.name ? c.name : "null");
        EXPECT_EQ(r.nSuffixA, c.a);
    }
    std::string text = "map.";
    AddStageNumberSuffix(text, 1, 5, 2);
    EXPECT_EQ(text, "map_c005_2.");
    text = "map.";
    AddStageNumberSuffix(text, 0, 5, 2);
    EXPECT_EQ(text, "map.");
    text = std::string("map.\0tail", 9);
    AddStageNumberSuffix(text, 1, -5, 1234);
    EXPECT_EQ(text, "map_c-005_1234.");
}

TEST_F(UserDataTest, BestResultsAndTheirTotal) {
    cUserData r;
    r.RecordStageResult("s1.", "s1.", 0, 0, 0, 100);
    r.RecordStageResult("map.", "map_c001_1.", 1, 1, 1, 50);
    EXPECT_EQ(r.nResultTotal, 150);
    r.RecordStageResult("s1.", "s1.", 0, 0, 0, 80);  // lower: nothing
    EXPECT_EQ(r.nResultTotal, 150);
    EXPECT_EQ(r.GetStageResult("s1."), 100);
    r.RecordStageResult("s1.", "s1.", 0, 0, 0, 130);  // higher: the difference
    EXPECT_EQ(r.nResultTotal, 180);
    EXPECT_EQ(r.GetStageResult("s1."), 130);
    EXPECT_EQ(r.GetStageResult("map_c001_1."), 50);
    EXPECT_EQ(r.GetStageResult("map."), 0);  // keyed by the ranking name
    EXPECT_EQ(r.StageResults.size(), 2u);

    // Only stages the map still has count.
    cWorldMap map;
    cWorldMapNode node;
    node.Stages[0].strStageFile = "map.stg4";
    node.Stages[0].bNumbered = 1;
    node.Stages[0].nNumberA = 1;
    node.Stages[0].nNumberB = 1;
    map.Nodes = {node};
    r.RecalcResultTotal(map);
    EXPECT_EQ(r.nResultTotal, 50);
}

TEST_F(UserDataTest, VariablesComeBackAsTheProjectAsks) {
    struct Case {
        int full;
        int32_t type;
        bool commandLine;
        int32_t storySwitch;
        bool varsBack, livesBack;
    };
    const Case cases[] = {
        {1, GAMETYPE_STORY, false, 0, true, true},
        {0, GAMETYPE_STORY, false, 1, true, false},
        {0, GAMETYPE_STORY, false, 0, false, false},
        {0, GAMETYPE_STORY, true, 1, false, false},  // the test switch is off by default
        {0, GAMETYPE_REPLAY, false, 0, true, false},
    };
    for (const Case& c : cases) {
        SystemData.bStoryVarsRestore = c.storySwitch;
        cUserData r;
        r.Variables[3] = 10;
        r.nLives = 4;
        r.nTotalScore = 1000;
        r.StoreVariables();
        r.Variables[3] = 11;
        r.nLives = 2;
        r.nTotalScore = 1500;
        r.RestoreVariables(c.full, c.type, c.commandLine);
        EXPECT_EQ(r.Variables[3], c.varsBack ? 10 : 11) << c.full << c.type << c.commandLine;
        EXPECT_EQ(r.nLives, c.livesBack ? 4 : 2);
        EXPECT_EQ(r.nTotalScore, 1000);
        EXPECT_EQ(r.Variables.size(), 1001u);
    }
}

TEST_F(UserDataTest, HeroStatusCarriesExactlyTheChosenGroups) {
    SystemData.CarryOverFlags.assign(25, 0);
    for (int g : {0, 1, 4, 11, 12, 21, 22, 23, 24}) SystemData.CarryOverFlags[g] = 1;
    cEdChara hero;
    hero.nGraphic = 0;  // comes back as 1
    hero.nPatternBase = 6;
    hero.nAnimeSet = 3;
    hero.nZ = 7;
    hero.nMaxHp = 99;
    hero.flows.resize(3);
    cUserData r;
    r.StoreHeroStatus(0, hero, 33, 4, 9, 1, 0, 120, 6, 2);
    EXPECT_EQ(r.bHasCarry, 1);
    EXPECT_EQ(r.CarryStored[1], 1);
    EXPECT_EQ(r.CarryStored[13], 0);

    cEdChara next;
    int32_t timeLimit = 300, bgm = 0;
    r.nLives = 1;
    r.RestoreHeroStatus(0, next, &timeLimit, &bgm);
    EXPECT_EQ(next.nGraphic, 1);
    EXPECT_EQ(next.nPatternBase, 6);
    EXPECT_EQ(next.nAnimeSet, 3);
    EXPECT_EQ(next.nZ, cEdChara().nZ);          // group 2 off
    EXPECT_EQ(next.nMaxHp, cEdChara().nMaxHp);  // group 13 off
    EXPECT_EQ(next.nCharaEffect, 9);
    EXPECT_EQ(next.nEffectDir, 1);
    EXPECT_EQ(next.bEffectRepeat, 0);
    EXPECT_EQ(next.flows.size(), 3u);
    EXPECT_EQ(timeLimit, 120);
    EXPECT_EQ(bgm, 2);
    EXPECT_EQ(r.nLives, 6);
    int32_t hp = 1, sp = 1;
    r.GetCarriedValues(0, hp, sp);
    EXPECT_EQ(hp, 33);
    EXPECT_EQ(sp, 4);

    // A miss drops the groups the project names (HP and SP by default).
    SystemData.VarResetFlags = cSystemData().VarResetFlags;
    r.ClearCarriedGroups();
    hp = sp = 1;
    r.GetCarriedValues(0, hp, sp);
    EXPECT_EQ(hp, 1);
    EXPECT_EQ(sp, 1);
    EXPECT_EQ(r.CarryStored[1], 1);

    // Heroes outside the list and records without a carry change nothing.
    r.StoreHeroStatus(-1, hero, 1, 1, 1, 1, 1, 1, 1, 1);
    r.StoreHeroStatus(MAX_HEROES, hero, 1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(r.HeroStatus.size(), 1u);
    cEdChara untouched;
    r.RestoreHeroStatus(5, untouched);
    cUserData empty;
    empty.RestoreHeroStatus(0, untouched);
    EXPECT_EQ(untouched.nGraphic, cEdChara().nGraphic);
}

TEST_F(UserDataTest, RankingGenreStepsOverTheGenresSwitchedOn) {
    SystemData.RankRules[GAMETYPE_STORY].Genres = {1, 0, 0, 1, 0};
    cUserData r;
    const struct {
        int32_t from, n, to;
    } cases[] = {{0, 1, 3},  {3, 1, 0}, {0, 2, 0}, {0, -1, 3},
                 {3, -1, 0}, {1, 0, 3}, {3, 0, 3}, {9, 1, 3}};
    for (const auto& c : cases) {
        r.nGenre = c.from;
        r.StepRankingGenre(GAMETYPE_STORY, c.n);
        EXPECT_EQ(r.nGenre, c.to) << c.from << " " << c.n;
    }
    SystemData.RankRules[GAMETYPE_STORY].Genres.assign(5, 0);
    r.nGenre = 2;
    r.StepRankingGenre(GAMETYPE_STORY, 1);
    EXPECT_EQ(r.nGenre, 2);
    r.StepRankingGenre(17, 1);  // no such game type
    EXPECT_EQ(r.nGenre, 2);
}

TEST_F(UserDataTest, NewGameAndStageCounters) {
    cWorldMap map;
    map.nStartX = 2;
    map.nStartY = 5;
    cUserData r = Populated();
    r.ClearFlags[0] = 0;
    r.StartNewGame(map);
    EXPECT_EQ(r.nPlayCount, 4);
    EXPECT_EQ(r.ClearFlags[0], 1);
    EXPECT_EQ(r.ClearFlags[5], 0);
    EXPECT_EQ(r.nMapX, 2);
    EXPECT_EQ(r.nMapY, 5);
    r.ClearStageCounters();
    EXPECT_EQ(r.nTotalScore, 0);
    EXPECT_EQ(r.nTotalHPLeft, 0);
    EXPECT_EQ(r.nTotalSPLeft, 0);
    EXPECT_EQ(r.nLives, 4);

    const cUserData fresh;
    EXPECT_EQ(fresh.nSlot, -1);
    EXPECT_EQ(fresh.nChallengeOpen, 1);
    EXPECT_EQ(fresh.strEntryName, "aaa");
    EXPECT_EQ(fresh.HeroStatus.size(), 1u);
    EXPECT_EQ(fresh.ClearFlags[0], 1);
}

TEST_F(UserDataTest, DamagedFilesFailWithoutACrash) {
    cUserData source = Populated();
    source.StageResults.resize(1);
    const std::vector<uint8_t> bytes = FileBytes(source);
    // Cut anywhere, including at every record boundary: never a partial load.
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        cUserData r;
        const LoadStatus status = ReadBytes(cut, r);
        ASSERT_EQ(status.result, LoadResult::Damaged) << "cut at " << size;
        ASSERT_NE(status.detail.find("Story01.dat"), std::string::npos) << status.detail;
    }

    // Counts and lengths no file can hold.
    cUserData plain;
    const std::vector<uint8_t> base = FileBytes(plain);
    const size_t texts = 4 + 4 + 35 * 4 + 4;  // the first text's length
    const size_t carry = texts + 4 + 4 + 8 + 16;
    const size_t heroes = carry + 4 + 25 * 4;
    ASSERT_EQ(I32At(base, carry), 25);
    ASSERT_EQ(I32At(base, heroes), 1);
    const struct {
        size_t at;
        int32_t value;
    } patches[] = {{texts, 0x7fffffff},
                   {texts, 0},
                   {texts, -4},
                   {carry, 0x40000000},
                   {carry, -1},
                   {heroes, 0x7fffffff},
                   {heroes, 1000000},
                   {4, 1 << 30},
                   {4, -35},
                   {0, 843}};
    for (const auto& p : patches) {
        std::vector<uint8_t> bad = base;
        PutI32(bad, p.at, p.value);
        cUserData r;
        EXPECT_FALSE(ReadBytes(bad, r).Ok()) << p.at << " " << p.value;
    }
}

TEST_F(UserDataTest, ProgressEmbeddedInAReplay) {
    cUserData source = Populated();
    const std::vector<uint8_t> bytes = ProgressRecordBytes(source);
    EXPECT_EQ(I32At(bytes, 0), 35);  // the body, no version first
    cUserData r;
    ASSERT_TRUE(ReadProgressRecordBytes(bytes, DATA_VERSION, r));
    EXPECT_EQ(ProgressRecordBytes(r), bytes);

    WriteContext v500;
    v500.version = 500;
    v500.bRepair = false;
    std::vector<uint8_t> old = source.ToFileBytes(v500);
    old.erase(old.begin(), old.begin() + 4);
    ASSERT_TRUE(ReadProgressRecordBytes(old, 500, r));
    EXPECT_EQ(r.CarryStored, std::vector<int32_t>(25, 1));

    cUserData live = Populated();
    live.nTotalScore = 5;
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    EXPECT_FALSE(ReadProgressRecordBytes(cut, DATA_VERSION, live));
    EXPECT_FALSE(ReadProgressRecordBytes(bytes, DATA_VERSION + 1, live));
    EXPECT_EQ(live.nTotalScore, 5);
}
