// The language as games use it: spacing, precedence, brackets, functions, dots and snapshots.
#include <gtest/gtest.h>

#include "code_test_support.h"
#include "engine/code/code_tables.h"

namespace {

struct ValueCase {
    const char* text;
    int32_t value;  // the value of the text
    int32_t c1;     // common variable 1 afterwards (it starts at 100)
};

TEST(CodeLanguage, ValuesAndAssignments) {
    const ValueCase cases[] = {
        {"C1 = C1 + 1", 101, 101},
        {"C1 = 1 + 2 * 3", 7, 7},
        {"C1 = ( 1 + 2 ) * 3", 9, 9},
        {"C1 = (1 + 2) * 3", 9, 9},
        {"C1 = 10 - 3 - 2", 5, 5},
        {"C1 = 100 / 7 / 2", 7, 7},
        {"C1 = 0 - 7 / 2", -3, -3},
        {"C1 = 0 - 7 % 3", -1, -1},
        {"C1 = 1000000", 999999, 999999},
        {"C1 = 0 - 1000000", -999999, -999999},
        // No spaces: one token, the variable C1 (its number read from "1=5"); nothing assigned.
        {"C1=5", 100, 100},
        {"C1+1", 100, 100},
        // A bracket's value joins the text around it; operators inside need spaces.
        {"C1 = (1+2)", 1, 1},
        {"C1 = (1)2", 12, 12},
        {"C1 = (2)(3)", 2, 2},
        {"C1 = 5(2)", 5, 5},
        {"C1 = -(3)", 0, 0},
        {"C1 = -5", -5, -5},
        // Text before a dot that names no object is dropped.
        {"C1 = 3.5", 5, 5},
        {"C1 = my.v1", 0, 0},
        {"C1 = Score", 0, 0},  // stage variable 0 (read from "core")
        {"C1 = C", 0, 0},      // common variable 0
        {"C1 = 99999999999", 999999, 999999},
        {"C1 = 2147483647 + 1 - 2147483647", 1, 1},
        {"7", 7, 100},
        {"C1", 100, 100},
        {"", 0, 100},
        {"   ", 0, 100},
        {"C1 = 2) + 1", 3, 3},  // a lone ")" is part of a token
        {"C1 = ((((((4))))))", 4, 4},
        {"C1 = ( ( 2 + 3 ) * ( 4 - 1 ) )", 15, 15},
    };
    for (const ValueCase& c : cases) {
        CodeSandbox world;
        world.commonVars[1] = 100;
        const CodeResult result = RunText(world, c.text);
        EXPECT_TRUE(result.bOk) << c.text;
        EXPECT_EQ(result.nValue, c.value) << c.text;
        EXPECT_EQ(world.commonVars[1], c.c1) << c.text;
        EXPECT_TRUE(world.errors.empty()) << c.text;
    }
}

TEST(CodeLanguage, ArithmeticWrapsInsideTheText) {
    const ValueCase cases[] = {
        {"2147483647 + 1", INT32_MIN, 100}, {"-2147483648 - 1", INT32_MAX, 100},
        {"65536 * 65536", 0, 100},          {"-2147483648 / -1", INT32_MIN, 100},
        {"-2147483648 % -1", 0, 100},       {"-99999999999", INT32_MIN, 100},
    };
    for (const ValueCase& c : cases) {
        CodeSandbox world;
        world.commonVars[1] = 100;
        const CodeResult result = RunText(world, c.text);
        EXPECT_TRUE(result.bOk) << c.text;
        EXPECT_EQ(result.nValue, c.value) << c.text;
    }
}

// A function's arguments are whole texts, run before the text around the call is read.
TEST(CodeLanguage, FunctionArgumentsAreWholeTexts) {
    CodeSandbox world;
    world.commonVars[2] = 4;
    const CodeResult result = RunText(world, "C1 = rand(C2 = 9,9) + C2");
    ASSERT_TRUE(result.bOk);
    EXPECT_EQ(world.commonVars[2], 9);
    EXPECT_EQ(world.commonVars[1], 9 + 9);  // the bracket ran first, so C2 reads 9 here

    CodeSandbox second;
    second.self.vars[2] = 5;
    ASSERT_TRUE(RunText(second, "my.v2 = my.v2 * 2").bOk);
    EXPECT_EQ(second.self.vars[2], 10);
}

TEST(CodeLanguage, VariablesAddressedByNumber) {
    CodeSandbox world;
    ASSERT_TRUE(RunText(world, "S1000 = 3").bOk);
    EXPECT_EQ(world.stageVars[1000], 3);
    ASSERT_TRUE(RunText(world, "C1000 = S1000 * 2").bOk);
    EXPECT_EQ(world.commonVars[1000], 6);
    ASSERT_TRUE(RunText(world, "C\t7 = 1").bOk);  // the number is read past white space
    EXPECT_EQ(world.commonVars[7], 1);
}

// Every operand reads "my" unless its own object says otherwise.
TEST(CodeLanguage, ObjectsSelectTheCharacter) {
    CodeSandbox world;
    world.targets[0].emplace();
    world.targets[1].emplace();
    world.targets[3].emplace();
    world.targets[0]->vars[1] = 11;
    world.targets[1]->vars[1] = 22;
    world.hero->vars[1] = 33;
    ASSERT_TRUE(RunText(world, "my.v1 = tg.v1 + tg2.v1 + pl.v1").bOk);
    EXPECT_EQ(world.self.vars[1], 66);
    ASSERT_TRUE(RunText(world, "tg4.v8 = tg1.v1 + v1").bOk);
    EXPECT_EQ(world.targets[3]->vars[8], 11 + 66);
    ASSERT_TRUE(RunText(world, "sys.C1 = sys.score + 1").bOk);
    EXPECT_EQ(world.commonVars[1], 1);
    // A number before a dot is dropped; the object after it still counts.
    ASSERT_TRUE(RunText(world, "C2 = 1.tg2.v1").bOk);
    EXPECT_EQ(world.commonVars[2], 22);
}

TEST(CodeLanguage, TheHeroRunningTheTextIsItselfForPl) {
    CodeSandbox world;
    world.bSelfIsHero = true;
    world.self.nOperator = 0;
    ASSERT_TRUE(RunText(world, "pl.hp = 0").bOk);
    EXPECT_EQ(world.self.nHp, 0);
    EXPECT_FALSE(world.bDefeatByCommand);  // it is the executing character's own HP
}

TEST(CodeLanguage, ShiftJisBytesStayInsideTokens) {
    CodeSandbox world;
    // "ソ" is 0x83 0x5C in CP932: its trail byte is no separator; the token reads as 0.
    const CodeResult result = RunText(world, "C1 = ソ表 + 4");
    ASSERT_TRUE(result.bOk);
    EXPECT_EQ(world.commonVars[1], 4);
    EXPECT_TRUE(RunText(world, "C1 = 5\t+ 1").bOk);  // a tab joins "5\t+" into one token
    EXPECT_EQ(world.commonVars[1], 5);
}

TEST(CodeLanguage, TextEndsAtItsFirstNul) {
    CodeSandbox world;
    const CodeResult result = RunCode(std::string("C1 = 4\0 + 5 / 0", 15), world);
    ASSERT_TRUE(result.bOk);
    EXPECT_EQ(world.commonVars[1], 4);
}

TEST(CodeLanguage, OldProjectsReduceOnlyTheLeftOperand) {
    struct LegacyCase {
        const char* text;
        int32_t legacyC1;
        int32_t currentC1;
    };
    const LegacyCase cases[] = {
        {"C1 = 10 - 3 - 2", 7, 5},
        {"C1 = C2 - 1 - 1", 19, 18},
        {"C1 = 2 * 3 * 4", 6, 24},
        {"C1 = 1 + 2 * 3", 7, 7},
    };
    for (const LegacyCase& c : cases) {
        for (const bool legacy : {true, false}) {
            CodeSandbox world;
            world.bLegacyCode = legacy;
            world.commonVars[2] = 20;
            EXPECT_TRUE(RunText(world, c.text).bOk) << c.text;
            EXPECT_EQ(world.commonVars[1], legacy ? c.legacyC1 : c.currentC1)
                << c.text << (legacy ? " (old project)" : "");
        }
    }
}

// Old projects chain assignments: the first takes the second's old value, the second its own.
TEST(CodeLanguage, OldProjectsChainAssignments) {
    CodeSandbox world;
    world.bLegacyCode = true;
    world.commonVars[2] = 8;
    const CodeResult result = RunText(world, "C1 = C2 = 5");
    ASSERT_TRUE(result.bOk);
    EXPECT_EQ(world.commonVars[1], 8);
    EXPECT_EQ(world.commonVars[2], 5);
    EXPECT_EQ(result.nValue, 5);
}

}  // namespace
