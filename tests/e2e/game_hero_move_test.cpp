// The default game's hero walks by a repeat key flow whose straight move has no time: the move
// runs in one logic step of each frame, the step its flow starts in, and its speed is that
// step's alone (every step starts the character's speed afresh). The default stages run one
// logic step a frame, so the walk keeps the speed its definition gives per frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "move_play.h"

namespace {

using move_play::PlayFrame;

constexpr int kWalkFrames = 40;
const char* const kKeys =
    "wait scene 4 state 2 max 300\n"
    "40 Right\n"
    "30 -\n";

// The hero's x step from each frame of play to the next, over the frames after the first.
std::vector<double> HeroSteps(const std::vector<PlayFrame>& frames) {
    std::vector<double> steps;
    for (size_t i = 1; i < frames.size(); ++i)
        steps.push_back(frames[i].hero.x - frames[i - 1].hero.x);
    return steps;
}

// Meadow without the guide whose message holds the game at the start: the walk is measured
// from the first frame of play.
rec::Json MeadowWithoutGuide() {
    std::ifstream in(std::string(QUORVEX_GAME_SOURCE_DIR) + "/default/CommonPalette.cplt4.json");
    const rec::Json palette = rec::Json::parse(in, nullptr, true, true);
    const rec::Json& charas = palette["record"]["charas"];
    int guide = -1;
    for (size_t i = 0; i < charas.size(); ++i)
        if (charas[i].value("name", "") == "Guide") guide = static_cast<int>(i);
    rec::Json stage = move_play::DefaultStageJson("stg4/Meadow.stg4_000");
    rec::Json& placed = stage["record"]["charas"];
    for (size_t i = placed.size(); i-- > 0;)
        if (placed[i]["inheritIndex"] == guide) placed.erase(i);
    return stage;
}

// Plays Meadow at a hit level and checks the walk's step per frame while Right is held, and
// that the hero stops at once on release.
void ExpectWalk(int hitLevel, double perFrame) {
    const auto stage = move_play::BuildStage(MeadowWithoutGuide(), hitLevel);
    const std::vector<PlayFrame> frames = move_play::Play("Meadow.stg4_000", stage, kKeys, 400);
    const std::vector<double> steps = HeroSteps(frames);
    ASSERT_GT(steps.size(), static_cast<size_t>(kWalkFrames + 20));
    // The key goes down on the first frame of play; its flow starts from the next frame on.
    size_t first = 0;
    while (first < steps.size() && steps[first] == 0) ++first;
    ASSERT_LT(first, 3u) << "the walk starts with the key";
    for (size_t i = first; i < first + kWalkFrames - 1; ++i)
        EXPECT_NEAR(steps[i], perFrame, 1e-9) << "frame of play " << frames[i + 1].playFrame;
    for (size_t i = first + kWalkFrames + 1; i < first + kWalkFrames + 20; ++i)
        EXPECT_EQ(steps[i], 0.0) << "frame of play " << frames[i + 1].playFrame;
}

TEST(GameHeroMove, WalksItsSpeedEveryFrameWhileTheKeyIsHeld) {
    ExpectWalk(move_play::DefaultStageJson("stg4/Meadow.stg4_000")["record"]["hitLevel"].get<int>(),
               3.0);
}

// At ten logic steps a frame the same move still runs in one step only: a tenth of the way.
TEST(GameHeroMove, AMoveWithNoTimeActsInOneStepOfTheFrame) {
    ExpectWalk(10, 0.3);
}

}  // namespace
