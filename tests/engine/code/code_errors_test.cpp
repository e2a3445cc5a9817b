// Malformed texts: each fails with its box text, abandons the rest and never reads what is not
// there. Assignments made before the error stay.
#include <gtest/gtest.h>

#include <string>

#include "base/close_request.h"
#include "code_test_support.h"

namespace {

struct ErrorCase {
    const char* text;
    const char* error;  // UTF-8; "" for a failure without a box
    int32_t c1;         // common variable 1 afterwards (it starts at 100)
    int32_t c2;         // common variable 2 afterwards (it starts at 200)
};

TEST(CodeErrors, EveryMalformedTextFails) {
    const ErrorCase cases[] = {
        {"C1 = ( 1 + 2", "\")\"が見つかりません！", 100, 200},
        {"C1 = 5(2", "\")\"が見つかりません！", 100, 200},
        {"C1 = rand(1,2", "関数 rand で\")\"が見つかりません！", 100, 200},
        {"C1 = rand(1)", "関数 rand の引数が不正です！", 100, 200},
        {"C1 = rand(1,2,3)", "関数 rand の引数が不正です！", 100, 200},
        {"C1 = rand()", "関数 rand の引数が不正です！", 100, 200},
        {"foo.C1 = 1", "オブジェクト \"foo.\" が認識できません！", 100, 200},
        {". C1 = 1", "オブジェクト \".\" が認識できません！", 100, 200},
        {"C2 = tg2.junk.v1", "オブジェクト \"junk.\" が認識できません！", 100, 200},
        {"C1 = 7 / 0", "0除算が行われました！(C1 = 7 / 0)", 100, 200},
        {"C1 = 7 % 0", "0除算が行われました！(C1 = 7 % 0)", 100, 200},
        {"C1 = ( 7 / 0 )", "0除算が行われました！( 7 / 0 )", 100, 200},
        {"C1 = 7 / ( 3 - 3 )", "0除算が行われました！(C1 = 7 / 0)", 100, 200},
        {"5 = 3", "代入先が不正です！", 100, 200},
        {"C1 = C2 = 5", "代入先が不正です！", 200, 200},
        {"sys.hp = 1", "オブジェクトの設定エラー!", 100, 200},
        {"C1 = sys.mhp", "オブジェクトの設定エラー!", 100, 200},
        {"= 5", "代入先が不正です！", 100, 200},
        {"C1 =", "代入先が不正です！", 100, 200},
        {"+", "演算子の前後に値がありません！", 100, 200},
        {"C1 = 3 -", "演算子の前後に値がありません！", 100, 200},
        {"- 5", "演算子の前後に値がありません！", 100, 200},
        // The error abandons the rest: C2 was assigned inside the bracket before it.
        {"C1 = ( C2 = 5 ) + 1 / 0", "0除算が行われました！(C1 = 5 + 1 / 0)", 100, 5},
        {"C1 = rand(C2 = 3,1 / 0)", "0除算が行われました！(1 / 0)", 100, 3},
        // A missing target fails the whole text without a box.
        {"tg2.hp = 0", "", 100, 200},
        {"C1 = 5 + tg3.C2", "", 100, 200},
    };
    for (const ErrorCase& c : cases) {
        CodeSandbox world;
        world.commonVars[1] = 100;
        world.commonVars[2] = 200;
        world.targets[0].emplace();
        const CodeResult result = RunText(world, c.text);
        EXPECT_FALSE(result.bOk) << c.text;
        EXPECT_EQ(result.nValue, 0) << c.text;
        EXPECT_EQ(Utf8(result.error), c.error) << c.text;
        if (c.error[0] == '\0') {
            EXPECT_TRUE(world.errors.empty()) << c.text;
        } else {
            ASSERT_EQ(world.errors.size(), 1u) << c.text;
            EXPECT_EQ(Utf8(world.errors[0]), c.error) << c.text;
        }
        EXPECT_EQ(world.commonVars[1], c.c1) << c.text;
        EXPECT_EQ(world.commonVars[2], c.c2) << c.text;
        EXPECT_TRUE(world.self.hpGauges.empty()) << c.text;
    }
}

TEST(CodeErrors, AnOperatorBesideAnotherTakesItAsItsOperand) {
    // Each operator takes the operand just before and just after it, whatever their kinds; an
    // operator taken so counts as the value 0 with nothing to assign to, and is gone with the
    // three operands the result replaces. Only an operator at an end of the text lacks a side.
    struct Case {
        const char* text;
        int32_t value;  // the text's value: the last result computed
        int32_t c1;     // common variable 1 afterwards (it starts at 100)
    };
    const Case cases[] = {
        // "+" adds the "-" (0) to 5; the 3 is left over: C1 = 5.
        {"C1 = 5 + - 3", 5, 5},
        // "*" first: 2 times the "-" (0) gives 0, the 3 is left over; then C1 = 0.
        {"C1 = 2 * - 3", 0, 0},
        // The first "=" assigns the second (0) to C1; the 2 is left over.
        {"C1 = = 2", 0, 0},
        // "*" multiplies the "+" (0) by 2: 0, leaving C1 and that 0 with no operator between.
        {"C1 + * 2", 0, 100},
    };
    for (const Case& c : cases) {
        CodeSandbox world;
        world.commonVars[1] = 100;
        const CodeResult result = RunText(world, c.text);
        EXPECT_TRUE(result.bOk) << c.text;
        EXPECT_EQ(result.nValue, c.value) << c.text;
        EXPECT_TRUE(world.errors.empty()) << c.text;
        EXPECT_EQ(world.commonVars[1], c.c1) << c.text;
    }
}

TEST(CodeErrors, AnErrorStartsNoGaugeEvenAfterAnAssignedHp) {
    CodeSandbox world;
    world.self.nHp = 10;
    const CodeResult result = RunText(world, "my.hp = ( my.hp = 4 ) / 0");
    EXPECT_FALSE(result.bOk);
    EXPECT_EQ(world.self.nHp, 4);
    EXPECT_TRUE(world.self.hpGauges.empty());
}

TEST(CodeErrors, TooLongTextIsRefusedWhole) {
    CodeSandbox world;
    std::string text = "C1 = 5";
    text.resize(5120, ' ');
    const CodeResult result = RunCode(text, world);
    EXPECT_FALSE(result.bOk);
    EXPECT_EQ(world.commonVars[1], 0);
    ASSERT_EQ(world.errors.size(), 1u);
    EXPECT_EQ(Utf8(world.errors[0]), "コードが長すぎます！(5120バイト)");

    text.resize(5119);
    EXPECT_TRUE(RunCode(text, world).bOk);
    EXPECT_EQ(world.commonVars[1], 5);
}

TEST(CodeErrors, DeepBracketsAreCappedNotOverflowed) {
    CodeSandbox world;
    const std::string deep = std::string(2000, '(') + "1" + std::string(2000, ')');
    const CodeResult tooDeep = RunCode("C1 = " + deep, world);
    EXPECT_FALSE(tooDeep.bOk);
    EXPECT_EQ(Utf8(tooDeep.error), "括弧の入れ子が深すぎます！");
    EXPECT_EQ(world.commonVars[1], 0);

    const std::string fits = std::string(255, '(') + "1" + std::string(255, ')');
    EXPECT_TRUE(RunCode("C1 = " + fits, world).bOk);
    EXPECT_EQ(world.commonVars[1], 1);
}

// Numbers outside the variable lists take the guarded access: logged, the program asked to
// close, and element 0 used so the text still finishes.
TEST(CodeErrors, VariableNumbersOutsideTheListsTakeTheGuardedPath) {
    for (const char* text : {"C-1 = 1", "C1001 = 1", "S1001 = 1"}) {
        ResetAppCloseRequest();
        CodeSandbox world;
        EXPECT_TRUE(RunText(world, text).bOk) << text;
        EXPECT_TRUE(IsAppCloseRequested()) << text;
        EXPECT_EQ(world.commonVars[0] + world.stageVars[0], 1) << text;
    }
    ResetAppCloseRequest();
}

}  // namespace
