// The Sky Tower's giant bat fought headless with a recorded key script. The hero starts on the
// arena floor with HP to spare, so that the script, which jumps and shoots without looking,
// outlasts the bat: its own song starts, its warning opens and holds the game until the decide
// button, the hero's shots wear its HP down, and its defeat holds the game on the "Well done"
// picture and then clears the stage.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "built_game.h"
#include "data/system/system_sounds.h"
#include "headless_game.h"
#include "move_play.h"
#include "play/play_scene.h"
#include "program/headless_run.h"
#include "program/wiring.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using quorvex::test::SplitLines;
using quorvex::test::TempDir;

constexpr int kHeroEntry = 1;  // common palette entries
constexpr int kBossHp = 16;
constexpr int kMaxHpGroup = 23;  // the inherit group of the maximum HP
constexpr int kBossBgm = 7;      // Bgm.dat entry of the boss's song
constexpr int kStageBgmSlot = 4;
constexpr int kStatePlaying = 2;
constexpr int kHitLevel = 11;  // the tower's own

// The tower with the hero placed on the arena floor, left of the bat's perch, and sturdy.
std::vector<uint8_t> ArenaStage() {
    rec::Json doc = move_play::DefaultStageJson("stg4/SkyTower.stg4_000");
    bool moved = false;
    for (rec::Json& chara : doc["record"]["charas"]) {
        if (chara.value("inheritIndex", 0) != kHeroEntry) continue;
        chara["cellX"] = 3;
        chara["cellY"] = 8;
        chara["inheritFlags"][kMaxHpGroup] = 0;
        chara["maxHp"] = 99;
        moved = true;
    }
    EXPECT_TRUE(moved) << "the tower places the hero";
    return move_play::BuildStage(std::move(doc), kHitLevel);
}

struct FightLog {
    std::vector<nlohmann::json> frames;  // every trace line with a "frame"
    std::string report;                  // Report_Game.txt afterwards
};

FightLog Fight(const std::string& keys, int frames) {
    TempDir game;
    builtgame::CopyGameFiles(game.Path());
    const std::vector<uint8_t> stage = ArenaStage();
    game.WriteFile("data/stg4/SkyTower.stg4_000",
                   std::string(reinterpret_cast<const char*>(stage.data()), stage.size()));
    headless_game::PlayStage(game, "data/stg4/SkyTower.stg4_000", keys,
                             static_cast<uint64_t>(frames));
    FightLog log;
    for (const std::string& line : SplitLines(game.ReadFile("trace.jsonl"))) {
        nlohmann::json frame = nlohmann::json::parse(line);
        if (frame.contains("frame")) log.frames.push_back(std::move(frame));
    }
    log.report = game.ReadFile("Report_Game.txt");
    return log;
}

bool HasSound(const nlohmann::json& frame, int id) {
    if (!frame.contains("sounds")) return false;
    const auto& s = frame["sounds"];
    return std::find(s.begin(), s.end(), id) != s.end();
}

bool HasBgm(const nlohmann::json& frame, int slot, int bgm) {
    if (!frame.contains("bgm")) return false;
    for (const auto& request : frame["bgm"])
        if (request[0] == slot && request[1] == bgm) return true;
    return false;
}

// The bat in a frame of play, by its object id; null when it is gone.
const nlohmann::json* Boss(const nlohmann::json& frame, int bossId) {
    if (!frame.contains("charas")) return nullptr;
    for (const auto& c : frame["charas"])
        if (c["id"] == bossId) return &c;
    return nullptr;
}

// The recorded fight: wait for play, close the warning with Z once its key lock is over, then
// jump and shoot near the top of each jump, turning now and then toward where the bat dives.
std::string FightKeys() {
    std::string keys =
        "wait scene 4 state 2 max 400\n"
        "20 -\n"
        "tap Z\n"
        "10 -\n";
    for (int round = 0; round < 100; ++round) {
        keys += "8 Z\n3 Z+X\n15 -\n";
        if (round % 4 == 3) keys += "2 Left\n";
        if (round % 4 == 1) keys += "2 Right\n";
    }
    return keys;
}

TEST(GameBoss, TheGiantBatFightsAndItsDefeatClearsTheTower) {
    const FightLog log = Fight(FightKeys(), 2400);
    ASSERT_FALSE(log.frames.empty());

    int bossId = -1;
    int bgmFrame = -1, messageFrame = -1, closeFrame = -1, defeatFrame = -1, stageEndFrame = -1;
    int lowestHp = kBossHp, hitSounds = 0;
    bool modalWhileMessage = false, modalAfterDefeat = false;
    for (const nlohmann::json& f : log.frames) {
        const int n = f["frame"].get<int>();
        if (bgmFrame < 0 && HasBgm(f, kStageBgmSlot, kBossBgm)) bgmFrame = n;
        if (messageFrame < 0 && HasSound(f, SE_MESSAGE_SHOWN)) messageFrame = n;
        if (messageFrame >= 0 && closeFrame < 0 && f["modal"].get<int>() > 0)
            modalWhileMessage = true;
        if (messageFrame >= 0 && closeFrame < 0 && HasSound(f, SE_MESSAGE_CLOSED)) closeFrame = n;
        hitSounds += HasSound(f, SE_HIT) ? 1 : 0;
        if (defeatFrame < 0 && HasSound(f, SE_DEFEATED)) defeatFrame = n;
        if (defeatFrame >= 0 && stageEndFrame < 0 && n > defeatFrame && f["modal"].get<int>() > 0)
            modalAfterDefeat = true;
        if (stageEndFrame < 0 && HasSound(f, SE_STAGE_END)) stageEndFrame = n;
        if (!f.contains("charas") || f["state"] != kStatePlaying) continue;
        if (bossId < 0) {
            for (const auto& c : f["charas"])
                if (c["hp"] == kBossHp && c["side"] == 1) bossId = c["id"].get<int>();
        }
        if (stageEndFrame < 0)
            if (const nlohmann::json* boss = Boss(f, bossId))
                lowestHp = std::min(lowestHp, (*boss)["hp"].get<int>());
    }

    ASSERT_GE(bossId, 0) << "the giant bat is on the tower";
    EXPECT_GE(bgmFrame, 0) << "the bat's own song starts";
    EXPECT_GE(messageFrame, 0) << "the warning opens with its sound";
    EXPECT_TRUE(modalWhileMessage) << "the warning holds the game";
    EXPECT_GT(closeFrame, messageFrame) << "the decide button closes the warning";
    EXPECT_LE(bgmFrame, messageFrame) << "the song plays before the warning shows";
    EXPECT_LT(lowestHp, kBossHp) << "the hero's shots hurt the bat";
    EXPECT_GT(hitSounds, 0);
    EXPECT_EQ(lowestHp, 0) << "the bat is shot down";
    EXPECT_GT(defeatFrame, closeFrame) << "with the defeat sound";
    EXPECT_TRUE(modalAfterDefeat) << "the game holds on the picture";
    EXPECT_GT(stageEndFrame, defeatFrame) << "then the stage clears";
    for (const std::string& line : SplitLines(log.report))
        EXPECT_EQ(line.find("err"), std::string::npos) << line;
}

}  // namespace
