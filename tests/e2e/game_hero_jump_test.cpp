// The default game's hero jumps on every press of the jump key, not only on the first: each
// press runs the jump flow again, and each run of its jump command may take off once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "move_play.h"

namespace {

using move_play::PlayFrame;

// The hero is the common palette's first character.
constexpr int kHeroPaletteIndex = 1;

// The frames of play on which the hero starts to rise from standing.
std::vector<int> TakeOffs(const std::vector<PlayFrame>& frames) {
    std::vector<int> takeOffs;
    for (size_t i = 1; i < frames.size(); ++i) {
        const double rise = frames[i - 1].hero.y - frames[i].hero.y;
        const bool wasRising = i >= 2 && frames[i - 2].hero.y > frames[i - 1].hero.y + 1;
        if (rise > 1 && !wasRising) takeOffs.push_back(frames[i].playFrame);
    }
    return takeOffs;
}

TEST(GameHeroJump, JumpsAgainOnEveryPressAfterLanding) {
    // A short press, a held press and a second short press, each after the hero has landed.
    const char* const keys =
        "wait scene 4 state 2 max 300\n"
        "60 -\n"
        "tap Z\n"
        "80 -\n"
        "20 Z\n"
        "90 -\n"
        "tap Z\n"
        "80 -\n";
    // Meadow with the hero alone: no guide's message and no enemy comes between the presses.
    rec::Json meadow = move_play::DefaultStageJson("stg4/Meadow.stg4_000");
    rec::Json alone = rec::Json::array();
    for (const rec::Json& chara : meadow["record"]["charas"])
        if (chara["inheritIndex"] == kHeroPaletteIndex) alone.push_back(chara);
    meadow["record"]["charas"] = alone;
    const int hitLevel = meadow["record"]["hitLevel"].get<int>();
    const auto stage = move_play::BuildStage(meadow, hitLevel);
    const std::vector<PlayFrame> frames = move_play::Play("Meadow.stg4_000", stage, keys, 520);
    EXPECT_EQ(TakeOffs(frames).size(), 3u) << ::testing::PrintToString(TakeOffs(frames));
}

}  // namespace
