// Replays play back exactly. A busy stage (random conditions, the code language's rand,
// spreads, summons with lifetimes, a block character, a block that appears by chance in view,
// characters dying without a death effect, game waits and messages that wait for decide) is
// built from the default game with qvdata and played for 3,000 frames of seeded random keys
// with F1 saves and the pause menu opened and closed in between; the recording played back
// without pauses and with other delays in its waits gives the same digest after every play
// frame, and again after its end. A committed replay of that stage gives a committed final
// digest in every build (QUORVEX_UPDATE_GOLDEN=1 writes both anew).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "replay_tools.h"
#include "stage_flow_scenario.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using replaytest::BuildRecord;
using replaytest::DumpRecord;
using replaytest::GameCopy;
using replaytest::Lap;
using replaytest::LastLap;
using replaytest::PlayFrames;
using replaytest::PlayFramesOf;
using replaytest::RunQvplay;
using replaytest::ToolRun;

constexpr int kHero = 1, kSlime = 2, kBat = 3, kRedSlime = 4;
constexpr int kDirt = 2, kStone = 4, kBrick = 3;
constexpr const char* kStage = "data/stg4/Busy.stg4_000";
constexpr const char* kPalette = "data/CommonPalette.cplt4";

// A command of `kind` on the pattern of `model` (every field present, as qvdata writes it).
json Command(const json& model, int kind, int time) {
    json c = model;
    c["kind"] = kind;
    c["time"] = time;
    c["move"] = nullptr;
    c["shot"] = nullptr;
    c["text"] = "";
    c["params"] = json::array();
    return c;
}

json Flow(const json& model, std::vector<json> commands, std::vector<json> conds = {}) {
    json f = model;
    f["conds"] = conds;
    f["keySteps"] = json::array();
    f["commands"] = commands;
    return f;
}

json Cond(int kind) {
    return json{{"kind", kind},    {"value", 0},      {"randMin", 0},    {"randMax", 0},
                {"leftOwner", 0},  {"leftStatus", 0}, {"leftSource", 0}, {"leftScope", 0},
                {"leftIndex", 0},  {"rightKind", 0},  {"rightOwner", 0}, {"rightStatus", 0},
                {"rightScope", 0}, {"rightIndex", 0}, {"compare", 0},    {"percent", 0},
                {"measure", 0}};
}

// A status of the character against a number drawn anew at each test.
json RandomCond(int from, int to) {
    json c = Cond(4);
    c["rightKind"] = 1;
    c["randMin"] = from;
    c["randMax"] = to;
    c["compare"] = 2;  // at least
    return c;
}

json StageVarAtLeast(int number, int value) {
    json c = Cond(2);
    c["leftIndex"] = number;
    c["value"] = value;
    c["compare"] = 2;
    return c;
}

// The common palette's characters made busy; the stage of 64 x 15 blocks closed by a floor and
// two walls, so that the hero (who cannot lose all its HP) plays one attempt from start to end.
void BuildBusyStage(const GameCopy& game) {
    json palette = DumpRecord(game, kPalette);
    ASSERT_TRUE(palette.contains("record"));
    json& charas = palette["record"]["charas"];
    const json cmdModel = charas[kSlime]["flows"][0]["commands"][0];
    const json flowModel = charas[kSlime]["flows"][0];
    json shotModel;
    for (const json& f : charas[kBat]["flows"])
        for (const json& c : f["commands"])
            if (c["kind"] == 11) shotModel = c["shot"];
    ASSERT_TRUE(shotModel.is_object());

    charas[kHero]["maxHp"] = 999999;
    // Animation requests of commands stay out: a pattern that ends without looping reads past
    // its end in the animation player and closes the program.
    for (json& chara : charas)
        for (json& flow : chara["flows"])
            for (json& command : flow["commands"]) command["anime"] = 0;

    // Slimes: a spread of three seeds now and then, and no death effect.
    json spread = Command(cmdModel, 11, 1);
    spread["shot"] = shotModel;
    spread["shot"]["count"] = 3;
    spread["shot"]["spread"] = 40;
    spread["shot"]["aim"] = 1;
    spread["shot"]["speed"] = 30;
    charas[kSlime]["deathEffect"] = 0;
    charas[kSlime]["flows"].push_back(
        Flow(flowModel, {spread, Command(cmdModel, 1, 40)}, {RandomCond(0, 3)}));

    // Bats: the code language draws numbers; a high draw summons a short-lived slime, a very
    // high one holds the game in a wait.
    json code = Command(cmdModel, 37, 1);
    code["text"] = "S1 = rand(1,100)";
    json code2 = Command(cmdModel, 37, 1);
    code2["text"] = "my.v1 = rand(0,3) * 10";
    charas[kBat]["flows"].push_back(Flow(flowModel, {code, code2, Command(cmdModel, 1, 15)}));
    json summon = Command(cmdModel, 14, 1);
    summon["shot"] = shotModel;
    summon["shot"]["summonPalette"] = 0;
    summon["shot"]["summonIndex"] = kSlime;
    summon["shot"]["lifeOn"] = 1;
    summon["shot"]["life"] = 90;
    summon["shot"]["offsetY"] = 32;
    charas[kBat]["flows"].push_back(
        Flow(flowModel, {summon, Command(cmdModel, 1, 30)}, {StageVarAtLeast(1, 85)}));
    json wait = Command(cmdModel, 18, 1);
    wait["params"] = {1};
    charas[kBat]["flows"].push_back(
        Flow(flowModel, {wait, Command(cmdModel, 1, 60)}, {StageVarAtLeast(1, 99)}));
    // The highest draws show a message that holds the game until decide: the recording closes
    // it after the random keys' delay, the playback after its own. The draw is spent first, so
    // one draw opens one message (the game stands still during it, and the flows of the other
    // bats and of the other steps of the frame would see it again).
    // Both act once (a command acts in every step of its time).
    json spend = Command(cmdModel, 37, 0);
    spend["text"] = "S1 = 0";
    json message = Command(cmdModel, 19, 0);
    message["text"] = "S1";
    message["params"] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    charas[kBat]["flows"].push_back(
        Flow(flowModel, {spend, message, Command(cmdModel, 1, 60)}, {StageVarAtLeast(1, 98)}));

    // Red slimes are block characters the others stand on and bump into.
    charas[kRedSlime]["blockChara"] = 1;
    charas[kRedSlime]["deathEffect"] = 0;
    ASSERT_TRUE(BuildRecord(game, palette, kPalette));

    json stage = DumpRecord(game, "data/stg4/Meadow.stg4_000");
    ASSERT_TRUE(stage.contains("record"));
    json& s = stage["record"];
    s["timeLimitOn"] = 0;
    // Ten logic steps a frame: the busiest case for the digests (the default stages run one).
    s["hitLevel"] = 10;
    const int width = s["width"];
    const json blockModel = s["blocks"][0];
    const auto block = [&](int index, int x, int y) {
        json b = blockModel;
        b["inheritIndex"] = index;
        b["cellX"] = x;
        b["cellY"] = y;
        return b;
    };
    json blocks = json::array();
    for (int x = 0; x < width; ++x) {
        blocks.push_back(block(kDirt, x, 13));
        blocks.push_back(block(kDirt, x, 14));
    }
    for (int y = 0; y < 13; ++y) {
        blocks.push_back(block(kStone, 0, y));
        blocks.push_back(block(kStone, width - 1, y));
    }
    json chance = block(kBrick, 9, 10);
    chance["conds"] = json::array({RandomCond(0, 5)});
    blocks.push_back(chance);
    s["blocks"] = blocks;

    const json charaModel = s["charas"][1];
    const auto chara = [&](int index, int x, int y) {
        json c = charaModel;
        c["inheritIndex"] = index;
        c["cellX"] = x;
        c["cellY"] = y;
        return c;
    };
    json placed = json::array();
    for (const json& c : s["charas"])
        if (c["inheritIndex"] == kHero) placed.push_back(chara(kHero, 3, 12));
    ASSERT_EQ(placed.size(), 1u);
    for (int x : {12, 20, 28, 44}) placed.push_back(chara(kSlime, x, 12));
    for (int x : {16, 34, 52}) placed.push_back(chara(kBat, x, 7));
    for (int x : {24, 40}) placed.push_back(chara(kRedSlime, x, 12));
    s["charas"] = placed;
    // Coins and gems stay; the goal would end the attempt.
    json items = json::array();
    for (const json& item : s["items"])
        if (item["inheritIndex"] != 4) items.push_back(item);
    s["items"] = items;
    ASSERT_TRUE(BuildRecord(game, stage, kStage));

    json system = DumpRecord(game, "data/System.dat");
    ASSERT_TRUE(system.contains("record"));
    system["record"]["pauseKey"] = 1;
    ASSERT_TRUE(BuildRecord(game, system, "data/System.dat"));
}

// Space opens the pause menu; after a random while X (cancel) or Z (its cursor starts on
// "resume") closes it.
std::string PauseEpisode(std::mt19937& random) {
    const int shown = std::uniform_int_distribution<int>(1, 40)(random);
    const char* close = std::uniform_int_distribution<int>(0, 1)(random) ? "X" : "Z";
    return "1 Space\n" + std::to_string(shown) + " -\n1 " + close + "\n";
}

// `frames` frames of random keys in runs of 1 to 24 frames, with F1 at `saves` random points
// and the pause menu opened and closed at `pauses` others.
std::string RandomKeys(uint32_t seed, int frames, int saves, int pauses) {
    static const char* const kKeys[] = {"-", "Right",   "Left",   "Right+Z", "Left+Z", "Z",
                                        "X", "Right+X", "Left+X", "Down",    "Up",     "Right+Z+X"};
    std::mt19937 random(seed);
    std::ostringstream script;
    script << "wait scene 4 state 2 max 600\n";
    std::vector<int> saveAt;
    for (int i = 0; i < saves; ++i)
        saveAt.push_back(std::uniform_int_distribution<int>(100, frames - 100)(random));
    std::vector<int> pauseAt;
    for (int i = 0; i < pauses; ++i)
        pauseAt.push_back(std::uniform_int_distribution<int>(100, frames - 100)(random));
    int done = 0;
    while (done < frames) {
        const int run = std::uniform_int_distribution<int>(1, 24)(random);
        const char* keys = kKeys[std::uniform_int_distribution<size_t>(0, 11)(random)];
        for (int at : saveAt)
            if (at >= done && at < done + run) script << "1 F1\n";
        for (int at : pauseAt)
            if (at >= done && at < done + run) script << PauseEpisode(random);
        script << run << ' ' << keys << '\n';
        done += run;
    }
    return script.str();
}

// Decide pressed every `period` frames: waits close after other delays than the recording's.
std::string DecideEvery(int period, int frames) {
    std::ostringstream script;
    for (int done = 0; done < frames; done += period) script << period - 1 << " -\n1 Z\n";
    return script.str();
}

std::string GoldenDir() {
    return std::string(QUORVEX_SOURCE_TESTS_DIR) + "/e2e/replay_golden";
}

TEST(ReplayDeterminism, RecordedBusyStagePlaysBackWithEqualDigestsEveryPlayFrame) {
    GameCopy game;
    BuildBusyStage(game);
    if (HasFatalFailure()) return;
    // The waits and the pauses take their frames from the script too: more keys than play
    // frames, and more frames than play frames (the frame limit counts the frames of a wait).
    // Decide now and then after them, so the script does not run out while a wait is open.
    game.Dir().WriteFile("keys.txt", RandomKeys(20261214, 4600, 3, 6) + DecideEvery(7, 3000));
    const ToolRun live =
        RunQvplay(game,
                  {"--frames", "4000", "--input", "keys.txt", "--digest", "--no-pix", "--seed",
                   "4242", "--record", "busy.rpl4_842", kStage},
                  "live.jsonl", "save1.rpl4_842\nsave2.rpl4_842\nsave3.rpl4_842\n");
    ASSERT_EQ(live.exitCode, 0) << live.stderrText;
    const PlayFrames recorded = PlayFramesOf(live.lines);
    // The attempt the file holds is the last one (the hero can neither fall out of the stage,
    // nor run out of time or HP, so it is nearly always the only one).
    const std::map<int64_t, json> attempt = Lap(recorded, LastLap(recorded));
    ASSERT_GT(attempt.size(), 2500u);
    int saves = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(game / "user_data/rpl4"))
        saves += e.path().filename().string().rfind("save", 0) == 0;
    EXPECT_EQ(saves, 3);

    // The stage was busy: summons, spreads and code draws all happened.
    int64_t mostCharas = 0, mostShots = 0;
    bool drew = false;
    for (const auto& [n, logic] : attempt) {
        mostCharas = std::max<int64_t>(mostCharas, static_cast<int64_t>(logic["charas"].size()));
        mostShots = std::max<int64_t>(mostShots, logic["shots"].get<int64_t>());
        drew = drew || logic["stageVars"].contains("1");
    }
    EXPECT_GT(mostCharas, 9) << "a summon joined the nine placed characters";
    EXPECT_GE(mostShots, 3) << "a spread flew";
    EXPECT_TRUE(drew) << "the code language drew S1";
    // The recording paused and held waits (game waits and messages) that decide closed.
    const stageflow::FlowSummary liveFlow = stageflow::Summarise(live.lines);
    EXPECT_GE(liveFlow.pauses, 4) << testing::PrintToString(liveFlow.states);
    std::vector<int> liveWaits;
    for (const stageflow::ModalStretch& w : liveFlow.waits) liveWaits.push_back(w.frames);
    EXPECT_GE(liveWaits.size(), 1u);

    // The log's frames, the banners of two laps and the waits (counted among the run's
    // frames: as many again, at most), then 300 frames of lap 2; keys to decide until the end
    // (a script's frames pass at every poll of the keys, which is not always a presented frame).
    const int64_t runFrames = 2 * attempt.rbegin()->first + 2 * 79 + 300 + 400;
    game.Dir().WriteFile("decide.txt", DecideEvery(7, 3 * static_cast<int>(runFrames)));
    const std::string frames = std::to_string(runFrames);
    const ToolRun replay = RunQvplay(game,
                                     {"--frames", frames, "--input", "decide.txt", "--digest",
                                      "--no-pix", "--replay", "busy.rpl4_842"},
                                     "replay.jsonl");
    ASSERT_EQ(replay.exitCode, 0) << replay.stderrText;
    // The playback neither paused nor waited as long as the recording did.
    const stageflow::FlowSummary replayFlow = stageflow::Summarise(replay.lines);
    EXPECT_EQ(replayFlow.pauseFrames, 0);
    std::vector<int> replayWaits;
    for (const stageflow::ModalStretch& w : replayFlow.waits) replayWaits.push_back(w.frames);
    ASSERT_GE(replayWaits.size(), liveWaits.size());
    replayWaits.resize(liveWaits.size());
    EXPECT_NE(replayWaits, liveWaits);
    const PlayFrames played = PlayFramesOf(replay.lines);
    const std::map<int64_t, json> first = Lap(played, 0);
    for (const auto& [n, logic] : attempt) {
        const auto other = first.find(n);
        ASSERT_NE(other, first.end()) << "play frame " << n << " was not replayed";
        ASSERT_EQ(logic["digest"], other->second["digest"])
            << "play frame " << n << "\nlive:   " << logic.dump()
            << "\nreplay: " << other->second.dump();
    }
    // Past the log's end the stage starts again: the second lap repeats the first.
    const std::map<int64_t, json> second = Lap(played, 1);
    ASSERT_GT(second.size(), 250u);
    for (const auto& [n, logic] : second)
        ASSERT_EQ(logic["digest"], first.at(n)["digest"]) << "lap 2, play frame " << n;

    if (std::getenv("QUORVEX_UPDATE_GOLDEN")) {
        fs::create_directories(GoldenDir());
        fs::copy_file(game / "busy.rpl4_842", GoldenDir() + "/busy.rpl4_842",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(game / kPalette, GoldenDir() + "/CommonPalette.cplt4",
                      fs::copy_options::overwrite_existing);
        std::ofstream(GoldenDir() + "/final_digest.txt")
            << attempt.rbegin()->first << ' '
            << attempt.rbegin()->second["digest"].get<std::string>() << '\n';
    }
}

TEST(ReplayDeterminism, GoldenReplayEndsOnItsCommittedDigest) {
    std::ifstream expected(GoldenDir() + "/final_digest.txt");
    ASSERT_TRUE(expected) << "no golden replay: run with QUORVEX_UPDATE_GOLDEN=1";
    int64_t lastFrame = 0;
    std::string digest;
    expected >> lastFrame >> digest;
    GameCopy game;
    fs::copy_file(GoldenDir() + "/CommonPalette.cplt4", game / kPalette,
                  fs::copy_options::overwrite_existing);
    fs::copy_file(GoldenDir() + "/busy.rpl4_842", game / "golden.rpl4_842");
    // The replay's waits take frames of the run too: room for twice its play frames, and keys
    // to decide until the end (a script's frames pass at every poll of the keys, which is not
    // always a presented frame).
    const int64_t runFrames = 2 * lastFrame + 400;
    game.Dir().WriteFile("decide.txt", DecideEvery(5, 3 * static_cast<int>(runFrames)));
    const ToolRun replay =
        RunQvplay(game,
                  {"--frames", std::to_string(runFrames), "--input", "decide.txt", "--digest",
                   "--no-pix", "--replay", "golden.rpl4_842"},
                  "golden.jsonl");
    ASSERT_EQ(replay.exitCode, 0) << replay.stderrText;
    const std::map<int64_t, json> lap = Lap(PlayFramesOf(replay.lines), 0);
    ASSERT_TRUE(lap.count(lastFrame)) << "the replay ended before play frame " << lastFrame;
    EXPECT_EQ(lap.at(lastFrame)["digest"], digest);
}

}  // namespace
