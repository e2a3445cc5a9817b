#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "base/game_random.h"

// The reference sequences of the Windows C library's rand().
TEST(GameRandom, MatchesTheWindowsSequences) {
    struct Case {
        uint32_t seed;
        std::vector<int> values;
    };
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}},
        {0, {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285}},
        {42, {175, 400, 17869, 30056, 16083, 12879, 8016, 7644}},
    };
    for (const Case& c : cases) {
        GameSrand(c.seed);
        std::vector<int> got;
        for (size_t i = 0; i < c.values.size(); ++i) got.push_back(GameRand());
        EXPECT_EQ(got, c.values) << "seed " << c.seed;
    }
}

TEST(GameRandom, StaysInRangeAndRepeatsForTheSameSeed) {
    GameSrand(0xDEADBEEF);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(GameRand());
        ASSERT_GE(first.back(), 0);
        ASSERT_LE(first.back(), GAME_RAND_MAX);
    }
    GameSrand(0xDEADBEEF);
    for (int value : first) ASSERT_EQ(GameRand(), value);
}

TEST(GameRandom, GetRandTakesBoundsInEitherOrderAndWideRanges) {
    GameSrand(7);
    for (int i = 0; i < 200; ++i) {
        const int a = GetRand(5, 2), b = GetRand(2, 5);
        EXPECT_GE(a, 2);
        EXPECT_LE(a, 5);
        EXPECT_GE(b, 2);
        EXPECT_LE(b, 5);
    }
    EXPECT_EQ(GetRand(4, 4), 4);
    const int wide = GetRand(INT_MIN, INT_MAX);  // no overflow, no division by zero
    EXPECT_GE(wide, INT_MIN);
    // The same seed gives the same values.
    GameSrand(99);
    const int first = GetRand(0, 1000);
    GameSrand(99);
    EXPECT_EQ(GetRand(0, 1000), first);
}

TEST(GameRandom, GetRandIsTheSmallerBoundPlusTheDrawModuloTheSpan) {
    GameSrand(1);  // draws 41, 18467, 6334, 26500
    EXPECT_EQ(GetRand(10, 20), 10 + 41 % 11);
    EXPECT_EQ(GetRand(20, 10), 10 + 18467 % 11);
    EXPECT_EQ(GetRand(-5, 5), -5 + 6334 % 11);
    EXPECT_EQ(GetRand(0, 0), 0);  // still draws: the sequence moves on
    GameSrand(1);
    for (int i = 0; i < 4; ++i) GameRand();
    const int fifth = GameRand();
    GameSrand(1);
    for (int i = 0; i < 4; ++i) GetRand(0, 0);
    EXPECT_EQ(GetRand(0, 99), fifth % 100);
}
