// The Meadow with both start banners, played headless through the player's own frames: the
// frames of state 1 show "STAGE 1" and then "GO!" over the frozen stage, and play starts on a
// frame with neither.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "built_game.h"
#include "headless_game.h"
#include "move_play.h"
#include "play/play_scene.h"
#include "support/temp_dir.h"

namespace {

using quorvex::test::SplitLines;
using quorvex::test::TempDir;

constexpr int kFrames = 175;

std::vector<nlohmann::json> PlayWithBothBanners() {
    rec::Json doc = move_play::DefaultStageJson("stg4/Meadow.stg4_000");
    const int hitLevel = doc["record"]["hitLevel"].get<int>();
    doc["record"]["startBanner1"] = 1;
    doc["record"]["startBanner2"] = 1;
    const std::vector<uint8_t> stage = move_play::BuildStage(std::move(doc), hitLevel);
    TempDir game;
    builtgame::CopyGameFiles(game.Path());
    game.WriteFile("data/stg4/Meadow.stg4_000",
                   std::string(reinterpret_cast<const char*>(stage.data()), stage.size()));
    headless_game::PlayStage(game, "data/stg4/Meadow.stg4_000", "", kFrames);
    std::vector<nlohmann::json> frames;
    for (const std::string& line : SplitLines(game.ReadFile("trace.jsonl"))) {
        nlohmann::json frame = nlohmann::json::parse(line);
        if (frame.contains("frame")) frames.push_back(std::move(frame));
    }
    return frames;
}

// A frame line names the state its frame left the scene in. The fade-in's last frame F is the
// first to leave state 1; state 1's handler then runs from frame F + 1 on. Each banner shows
// while its count, taken before it is raised, is below 79: "STAGE" in frames F + 1 .. F + 79,
// "GO!" from the frame the stage banner runs out, F + 80 .. F + 158. Frame F + 159 finds no
// banner due, draws the bare stage and leaves for play; F + 160 is the first frame of play.
TEST(GameStartBanner, StageThenGoOverTheFrozenStageThenPlay) {
    const std::vector<nlohmann::json> frames = PlayWithBothBanners();
    ASSERT_GE(frames.size(), static_cast<size_t>(kFrames));
    size_t fade = 0;
    while (fade < frames.size() && frames[fade]["state"] != PLAY_START) ++fade;
    ASSERT_LT(fade + 160, frames.size());
    const auto pix = [&](size_t offset) { return frames[fade + offset]["pix"].get<std::string>(); };
    const auto state = [&](size_t offset) { return frames[fade + offset]["state"].get<int>(); };

    const std::string bare = pix(0);
    const std::string stageBanner = pix(1);
    const std::string goBanner = pix(80);
    const std::string firstPlay = pix(160);
    for (size_t k = 1; k <= 158; ++k) {
        ASSERT_EQ(state(k), PLAY_START) << "frame " << fade + k;
        ASSERT_EQ(pix(k), k <= 79 ? stageBanner : goBanner) << "frame " << fade + k;
    }
    EXPECT_EQ(state(159), PLAY_PLAY);
    // The frozen stage is the same under both banners and after them: only a banner changes
    // the picture, and no banner is left on the frames that follow.
    EXPECT_NE(stageBanner, bare);
    EXPECT_NE(goBanner, bare);
    EXPECT_NE(stageBanner, goBanner);
    EXPECT_EQ(pix(159), bare);
    EXPECT_NE(firstPlay, stageBanner);
    EXPECT_NE(firstPlay, goBanner);
}

}  // namespace
