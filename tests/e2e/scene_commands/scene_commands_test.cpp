// A stage whose characters and items use every character and item command kind, played
// headless through the program's own frames with a key script: the frame trace is committed
// beside the stage and every run reproduces it byte for byte. It was written by
//   qvplay --frames 667 --input SceneCommands.keys --trace SceneCommands.trace.jsonl STAGE
// in a game folder holding the built stage (667 presented frames: the 600 the tool once counted,
// which left out the 67 its waits and messages present; its last line says 667 since);
// QUORVEX_UPDATE_FIXTURES=1 writes it anew from this test (without qvplay's header line) after a
// deliberate change of behaviour: read the diff.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/behaviour/command_kinds.h"
#include "data/data_file_kinds.h"
#include "e2e/built_game.h"
#include "play/play_scene.h"
#include "program/headless_run.h"
#include "program/wiring.h"
#include "support/temp_dir.h"
#include "tools/qvgame/record_source.h"

namespace {

namespace fs = std::filesystem;
using quorvex::test::SplitLines;
using quorvex::test::TempDir;

const fs::path kFixtures = fs::path(QUORVEX_SOURCE_TESTS_DIR) / "e2e/scene_commands/fixtures";
const char* const kStage = "data/stg4/SceneCommands.stg4_000";
// Every presented frame counts, those of the stage's waits and messages too.
constexpr uint64_t kFrames = 667;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json ExpandedStageSource() {
    nlohmann::json source =
        nlohmann::json::parse(ReadText(kFixtures / "SceneCommands.stg4_000.json"));
    std::string error;
    EXPECT_TRUE(qvgame::ExpandRecordSource(source, error)) << error;
    return source;
}

// Command kinds of a command list and of the flows nested in its commands.
void CollectKinds(const nlohmann::json& commands, std::set<int>& chara, std::set<int>& item) {
    for (const nlohmann::json& c : commands) {
        const bool isItem = c.value("cmdSet", 0) == CMDSET_ITEM;
        (isItem ? item : chara).insert(c.value("kind", 0));
        if (c.contains("flows"))
            for (const nlohmann::json& f : c["flows"]) CollectKinds(f["commands"], chara, item);
    }
}

struct PlayedRun {
    std::vector<nlohmann::json> frames;
    std::string trace;
    std::string report;
};

PlayedRun PlayFixture() {
    TempDir game;
    builtgame::CopyGameFiles(game.Path());
    const nlohmann::json source = ExpandedStageSource();
    const DataFileKind* kind = DataFileKindForFile(kStage);
    EXPECT_NE(kind, nullptr);
    if (!kind) return {};
    const std::vector<uint8_t> bytes = kind->build(source["record"]);
    game.WriteFile(kStage, std::string(bytes.begin(), bytes.end()));
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
    ::setenv("QUORVEX_FRAME_CLOCK", "fast", 1);
    ::setenv("QUORVEX_TRACE", (game / "trace.jsonl").c_str(), 1);
    ::setenv("QUORVEX_INPUT_SCRIPT", (kFixtures / "SceneCommands.keys").c_str(), 1);
    InstallWiring();
    SetStageSeedSource([]() -> uint32_t { return 1; });
    RunPlayerHeadless(kStage, kFrames);
    PlayedRun run;
    run.trace = game.ReadFile("trace.jsonl");
    run.report = game.ReadFile("Report_Game.txt");
    for (const std::string& line : SplitLines(run.trace))
        run.frames.push_back(nlohmann::json::parse(line));
    return run;
}

TEST(SceneCommands, TheStageUsesEveryCommandKind) {
    const nlohmann::json source = ExpandedStageSource();
    const nlohmann::json& stage = source["record"];
    std::set<int> chara, item;
    for (const char* list : {"paletteCharas", "charas"})
        for (const nlohmann::json& c : stage[list])
            if (c.contains("flows"))
                for (const nlohmann::json& f : c["flows"]) CollectKinds(f["commands"], chara, item);
    for (const char* list : {"paletteItems", "items"})
        for (const nlohmann::json& i : stage[list])
            if (i.contains("commands")) CollectKinds(i["commands"], chara, item);
    for (int k = 0; k < kCharaCmdKindCount; ++k)
        EXPECT_TRUE(chara.count(k)) << "character kind " << k;
    for (int k = 0; k < kItemCmdKindCount; ++k) EXPECT_TRUE(item.count(k)) << "item kind " << k;
}

TEST(SceneCommands, PlayingItReproducesTheCommittedTrace) {
    const PlayedRun run = PlayFixture();
    ASSERT_FALSE(run.frames.empty());
    const fs::path committed = kFixtures / "SceneCommands.trace.jsonl";
    if (const char* update = std::getenv("QUORVEX_UPDATE_FIXTURES"); update && *update == '1') {
        std::ofstream(committed, std::ios::binary) << run.trace;
    }
    // The committed trace is qvplay's: its header line describes the run and is not a frame.
    std::vector<std::string> expected = SplitLines(ReadText(committed));
    if (!expected.empty() && expected.front().rfind("{\"qvplay\"", 0) == 0)
        expected.erase(expected.begin());
    const std::vector<std::string> actual = SplitLines(run.trace);
    ASSERT_FALSE(expected.empty()) << committed << " is missing";
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "first difference in line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size());
    // The report log holds the start-up lines; a guarded access ("err V[...]"), a failed
    // load or a stopped expansion would add a line of its own.
    for (const std::string& line : SplitLines(run.report)) {
        EXPECT_NE(line.rfind("err ", 0), 0u) << line;
        for (const char* bad : {"rror", "ERR", "stopped", "失敗"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
    }
}

}  // namespace
