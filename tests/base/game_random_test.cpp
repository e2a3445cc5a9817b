#include <gtest/gtest.h>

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

// One draw per call, the smaller bound first whatever the order, and the full int32 range safe.
TEST(GameRandom, GetRandDrawsOnceInsideEitherOrder) {
    GameSrand(7);
    const int first = GameRand();
    const int second = GameRand();
    GameSrand(7);
    EXPECT_EQ(GetRand(10, 20), 10 + first % 11);
    EXPECT_EQ(GetRand(20, 10), 10 + second % 11);
    GameSrand(7);
    EXPECT_EQ(GetRand(INT32_MIN, INT32_MAX), static_cast<int32_t>(INT32_MIN + first));
    EXPECT_EQ(GetRand(5, 5), 5);
    EXPECT_EQ(GetRand(-3, -3), -3);
}
