#include "move_play.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "built_game.h"
#include "data/data_file_kinds.h"
#include "headless_game.h"
#include "play/play_scene.h"
#include "program/headless_run.h"
#include "program/wiring.h"
#include "support/temp_dir.h"

#ifndef QUORVEX_GAME_DIR
#error "QUORVEX_GAME_DIR names the built default game folder"
#endif

namespace move_play {
namespace {

namespace fs = std::filesystem;
using quorvex::test::SplitLines;
using quorvex::test::TempDir;

constexpr int kStatePlaying = 2;

const DataFileKind& StageKind() {
    const DataFileKind* kind = FindDataFileKind("stage");
    EXPECT_NE(kind, nullptr);
    return *kind;
}

Mover MoverOf(const nlohmann::json& j) {
    Mover m;
    m.id = j.at("id").get<int>();
    m.x = j.at("x").get<double>();
    m.y = j.at("y").get<double>();
    m.face = j.at("face").get<int>();
    return m;
}

nlohmann::json MoverJson(const Mover& m) {
    return {{"id", m.id}, {"x", m.x}, {"y", m.y}, {"face", m.face}};
}

}  // namespace

const Mover* PlayFrame::Find(int id) const {
    for (const Mover& m : charas)
        if (m.id == id) return &m;
    return nullptr;
}

nlohmann::json PlayFrame::ToJson() const {
    nlohmann::json charasJson = nlohmann::json::array();
    for (const Mover& m : charas) charasJson.push_back(MoverJson(m));
    return {
        {"play", playFrame}, {"hero", MoverJson(hero)}, {"charas", charasJson}, {"shots", shots}};
}

PlayFrame PlayFrame::FromJson(const nlohmann::json& line) {
    PlayFrame f;
    f.playFrame = line.at(line.contains("play") ? "play" : "playFrames").get<int>();
    f.hero = MoverOf(line.at("hero"));
    for (const nlohmann::json& c : line.at("charas")) f.charas.push_back(MoverOf(c));
    f.shots = line.at("shots").get<int>();
    return f;
}

std::vector<uint8_t> BuildStage(rec::Json stageDoc, int hitLevel) {
    rec::Json& record = stageDoc.at("record");
    record["hitLevel"] = hitLevel;
    return StageKind().build(record);
}

rec::Json DefaultStageJson(const std::string& relative) {
    const fs::path path = fs::path(QUORVEX_GAME_DIR) / "default" / relative;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    rec::Json record;
    const LoadStatus status = StageKind().dump(bytes, path.filename().string(), record);
    EXPECT_TRUE(status.Ok()) << path;
    rec::Json doc;
    doc["kind"] = "stage";
    doc["record"] = std::move(record);
    return doc;
}

std::vector<PlayFrame> Play(const std::string& name, const std::vector<uint8_t>& stageFile,
                            const std::string& keys, int frames) {
    TempDir game;
    builtgame::CopyGameFiles(game.Path());
    game.WriteFile("data/stg4/" + name,
                   std::string(reinterpret_cast<const char*>(stageFile.data()), stageFile.size()));
    headless_game::PlayStage(game, "data/stg4/" + name, keys, static_cast<uint64_t>(frames));
    std::vector<PlayFrame> played;
    for (const std::string& line : SplitLines(game.ReadFile("trace.jsonl"))) {
        const nlohmann::json frame = nlohmann::json::parse(line);
        if (!frame.contains("state") || frame["state"] != kStatePlaying) continue;
        if (!frame.contains("hero") || frame["hero"].is_null()) continue;
        played.push_back(PlayFrame::FromJson(frame));
    }
    return played;
}

}  // namespace move_play
