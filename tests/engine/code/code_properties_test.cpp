// Character properties and system values: ranges, stored widths and what an assignment does
// beyond the stored value.
#include <gtest/gtest.h>

#include <cstring>

#include "base/game_random.h"
#include "code_test_support.h"
#include "data/user/user_data.h"
#include "engine/code/code_tables.h"

namespace {

struct PropCase {
    const char* name;
    int32_t low;   // what "= -1000000" stores
    int32_t high;  // what "= 1000000" stores
};

// Every property clamps to its own range; HP and SP to the character's maximum.
TEST(CodeProperties, AssignmentsClampToEachRange) {
    const PropCase cases[] = {
        {"v1", -999999, 999999},
        {"v8", -999999, 999999},
        {"hp", 0, 50},
        {"sp", 0, 30},
        {"mhp", 1, 999999},
        {"msp", 1, 999999},
        {"cid", 0, 99},
        {"z", 0, 7},
        {"mark", 0, 119},
        {"sight", 0, 40},
        {"power", -999999, 999999},
        {"imp", -20, 20},
        {"def", 0, 999999},
        {"impd", 0, 20},
        {"stop", 0, 200},
        {"getsc", -999999, 999999},
    };
    for (const PropCase& c : cases) {
        for (const bool high : {false, true}) {
            CodeSandbox world;
            world.self.nMaxHp = 50;
            world.self.nMaxSp = 30;
            const std::string text =
                std::string("my.") + c.name + (high ? " = 1000000" : " = 0 - 1000000");
            const CodeResult result = RunText(world, text);
            ASSERT_TRUE(result.bOk) << text;
            EXPECT_EQ(result.nValue, high ? c.high : c.low) << text;
            const int prop = FindCodePropName(c.name);
            EXPECT_EQ(ReadCodeStorage(world.self.Prop(prop)), high ? c.high : c.low) << text;
        }
    }
}

// "v1".."v8" are variables 1..8 of the nine; variable 0 is not reachable from a text.
TEST(CodeProperties, CharacterVariablesAreNumberedFromOne) {
    CodeSandbox world;
    ASSERT_TRUE(RunText(world, "my.v1 = 11").bOk);
    ASSERT_TRUE(RunText(world, "my.v8 = 88").bOk);
    EXPECT_EQ(world.self.vars[0], 0);
    EXPECT_EQ(world.self.vars[1], 11);
    EXPECT_EQ(world.self.vars[8], 88);
}

// Narrow properties are written with their own width: the neighbouring bytes stay.
TEST(CodeProperties, NarrowPropertiesWriteOnlyTheirWidth) {
    struct Packed {
        uint8_t before = 0xAA;
        int8_t value = 0;
        uint8_t after = 0xBB;
        int16_t wideBefore = 0x1234;
        int16_t wide = 0;
        int16_t wideAfter = 0x5678;
    } packed;
    WriteCodeStorage({&packed.value, CODE_WIDTH_BYTE}, -20);
    WriteCodeStorage({&packed.wide, CODE_WIDTH_SHORT}, 200);
    EXPECT_EQ(packed.before, 0xAA);
    EXPECT_EQ(packed.after, 0xBB);
    EXPECT_EQ(packed.wideBefore, 0x1234);
    EXPECT_EQ(packed.wideAfter, 0x5678);
    EXPECT_EQ(ReadCodeStorage({&packed.value, CODE_WIDTH_BYTE}), -20);
    EXPECT_EQ(ReadCodeStorage({&packed.wide, CODE_WIDTH_SHORT}), 200);

    CodeSandbox world;
    ASSERT_TRUE(RunText(world, "my.imp = 0 - 9").bOk);
    EXPECT_EQ(world.self.nBodyImpact, -9);
    EXPECT_EQ(RunText(world, "my.imp").nValue, -9);  // read back signed
    ASSERT_TRUE(RunText(world, "my.z = 9").bOk);
    EXPECT_EQ(world.self.nZ, 7);
}

TEST(CodeProperties, MaximumsPullTheCurrentValueIntoRange) {
    CodeSandbox world;
    world.self.nHp = 0;
    world.self.nMaxHp = 100;
    ASSERT_TRUE(RunText(world, "my.mhp = 50").bOk);
    EXPECT_EQ(world.self.nHp, 1);  // into [1, new maximum], so 0 becomes 1
    world.self.nHp = 80;
    world.self.nMaxHp = 100;
    ASSERT_TRUE(RunText(world, "my.mhp = 50").bOk);
    EXPECT_EQ(world.self.nHp, 50);
    world.self.nSp = 90;
    world.self.nMaxSp = 100;
    ASSERT_TRUE(RunText(world, "my.msp = 20").bOk);
    EXPECT_EQ(world.self.nSp, 20);
}

TEST(CodeProperties, AnotherCharactersHpBelowOneIsADefeat) {
    CodeSandbox world;
    world.targets[0].emplace();
    ASSERT_TRUE(RunText(world, "tg.hp = 1").bOk);
    EXPECT_FALSE(world.bDefeatByCommand);
    ASSERT_TRUE(RunText(world, "my.hp = 0").bOk);
    EXPECT_FALSE(world.bDefeatByCommand);  // the executing character's own HP is its own matter
    ASSERT_TRUE(RunText(world, "tg1.hp = 0 - 5").bOk);
    EXPECT_TRUE(world.bDefeatByCommand);
    EXPECT_EQ(world.targets[0]->nHp, 0);
}

TEST(CodeProperties, SightDrivesTheMaskOnlyForPlayerOperated) {
    CodeSandbox world;
    ASSERT_TRUE(RunText(world, "pl.sight = 5").bOk);
    EXPECT_EQ(world.hero->nSightRange, 5);
    EXPECT_EQ(world.hero->nSightRadius, 80);
    ASSERT_TRUE(RunText(world, "my.sight = 6").bOk);
    EXPECT_EQ(world.self.nSightRange, 6);
    EXPECT_EQ(world.self.nSightRadius, 0);
}

TEST(CodeProperties, GaugesFollowTheExecutingCharactersChange) {
    CodeSandbox world;
    world.self.nHp = 10;
    world.self.nMaxHp = 100;
    world.self.nSp = 5;
    world.self.nMaxSp = 10;
    ASSERT_TRUE(RunText(world, "my.hp = my.hp + 15").bOk);
    ASSERT_TRUE(RunText(world, "my.sp = 2").bOk);
    ASSERT_TRUE(RunText(world, "my.hp = 25").bOk);  // unchanged: no gauge
    EXPECT_EQ(world.self.hpGauges, std::vector<int32_t>{15});
    EXPECT_EQ(world.self.spGauges, std::vector<int32_t>{-3});
}

struct SysCase {
    const char* text;
    int32_t value;
};

TEST(CodeProperties, SystemValuesClampAndScroll) {
    CodeSandbox world;
    const SysCase cases[] = {
        {"time = 5000", 999},      {"time = 0 - 1", 0},  {"score = 1234567", 999999},
        {"scrlx = 0 - 999", -480}, {"scrly = 999", 480}, {"life = 100", 99},
        {"life = 0 - 4", 0},
    };
    for (const SysCase& c : cases) EXPECT_EQ(RunText(world, c.text).nValue, c.value) << c.text;
    EXPECT_EQ(world.nTime, 0);
    EXPECT_EQ(world.nScore, 999999);
    EXPECT_EQ(world.nScrollX, -480);
    EXPECT_EQ(world.nScrollY, 480);
    EXPECT_EQ(world.autoScrollX, -480);
    EXPECT_EQ(world.autoScrollY, 480);
    EXPECT_EQ(world.nLives, 0);
}

// Unlimited lives read as 100 (0 in old projects) and stay unlimited whatever is assigned.
TEST(CodeProperties, UnlimitedLivesStayUnlimited) {
    for (const bool old : {false, true}) {
        CodeSandbox world;
        world.nLives = UNLIMITED_LIVES;
        world.bUnlimitedLivesRule = old;
        EXPECT_EQ(RunText(world, "C1 = life").nValue, old ? 0 : 100);
        EXPECT_EQ(RunText(world, "life = 3").nValue, UNLIMITED_LIVES);
        EXPECT_EQ(world.nLives, UNLIMITED_LIVES);
        EXPECT_EQ(RunText(world, "life = life - 1").nValue, UNLIMITED_LIVES);
    }
}

// Each "rand" draws exactly once from the game generator; its arguments may draw too.
TEST(CodeProperties, RandDrawsOncePerCall) {
    GameSrand(1234);
    const int first = GameRand();
    const int second = GameRand();
    const int third = GameRand();

    GameSrand(1234);
    CodeSandbox world;
    world.targets[0].emplace();
    ASSERT_TRUE(RunText(world, "tg1.v3 = rand(1,6) * 10").bOk);
    EXPECT_EQ(world.nRandCalls, 1);
    EXPECT_EQ(world.targets[0]->vars[3], (1 + first % 6) * 10);
    EXPECT_EQ(GameRand(), second);

    GameSrand(1234);
    ASSERT_TRUE(RunText(world, "C1 = rand(rand(1,3),10)").bOk);
    EXPECT_EQ(world.nRandCalls, 3);
    const int low = 1 + first % 3;
    EXPECT_EQ(world.commonVars[1], low + second % (10 - low + 1));
    EXPECT_EQ(GameRand(), third);

    GameSrand(1234);
    ASSERT_TRUE(RunText(world, "C1 = rand(-2147483648,2147483647)").bOk);
    EXPECT_EQ(world.commonVars[1], -999999);  // INT_MIN + first, clamped
}

}  // namespace
