// The default game's records against its assets: every picture number a record uses shows a
// drawn cell of its sheet, every sound, music, picture and stage file a record names is in the
// built folder, and the stages and the world map hold together (one hero, nodes on passable
// cells, stages that exist).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/file_io.h"
#include "tools/qvgame/record_source.h"

#ifndef QUORVEX_GAME_DIR
#error "QUORVEX_GAME_DIR names the built default game folder"
#endif

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The story stages and the challenge stages.
const char* const kStages[] = {"Meadow", "Cave", "SkyTower", "c01-1", "c02-1", "c03-1"};

json LoadSource(const std::string& relative) {
    std::ifstream in(std::string(QUORVEX_GAME_SOURCE_DIR) + "/default/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    json source = json::parse(text.str(), nullptr, false, true);
    EXPECT_FALSE(source.is_discarded()) << relative;
    std::string error;
    EXPECT_TRUE(qvgame::ExpandRecordSource(source, error)) << error;
    return source["record"];
}

// A built 8-bit sheet: true when the w x h cell at (x, y) has a pixel that is not index 0.
class Sheet {
public:
    explicit Sheet(const std::string& relative) : name_(relative) {
        std::string error;
        EXPECT_TRUE(
            platform::ReadWholeFile(std::string(QUORVEX_GAME_DIR) + "/" + relative, bytes_, &error))
            << error;
        if (bytes_.size() < 54) return;
        std::memcpy(&offset_, &bytes_[10], 4);
        std::memcpy(&width_, &bytes_[18], 4);
        std::memcpy(&height_, &bytes_[22], 4);
    }
    bool Drawn(int x, int y, int w, int h) const {
        const int stride = (width_ + 3) & ~3;
        if (x < 0 || y < 0 || x + w > width_ || y + h > height_) return false;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (bytes_[size_t(offset_) + size_t(height_ - 1 - j) * size_t(stride) +
                           size_t(i)] != 0)
                    return true;
        return false;
    }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::vector<uint8_t> bytes_;
    uint32_t offset_ = 0;
    int32_t width_ = 0, height_ = 0;
};

bool GameFileExists(std::string windowsPath) {
    for (char& c : windowsPath)
        if (c == '\\') c = '/';
    return fs::is_regular_file(fs::path(QUORVEX_GAME_DIR) / windowsPath);
}

int Int(const json& record, const char* key, int fallback = 0) {
    return record.contains(key) ? record[key].get<int>() : fallback;
}

// Every command of a list of flows or commands, nested flows included.
constexpr int kStageClear = 17;      // character command "ステージクリア"
constexpr int kDedicatedBitmap = 4;  // graphic kind "専用bmp"

void CollectCommands(const json& flowsOrCommands, bool areFlows, std::vector<json>& out) {
    for (const json& entry : flowsOrCommands) {
        const json& commands =
            areFlows ? entry.value("commands", json::array()) : json::array({entry});
        for (const json& c : commands) {
            out.push_back(c);
            if (c.contains("flows")) CollectCommands(c["flows"], true, out);
        }
    }
}

TEST(GameContent, PictureNumbersShowDrawnCells) {
    const json palette = LoadSource("CommonPalette.cplt4.json");
    const json animeSets = LoadSource("database/AnimeSet.dat.json")["entries"];
    const json animes = LoadSource("database/Anime.dat.json")["entries"];
    const Sheet blocks("bmp/Block.bmp"), items("bmp/Item.bmp"), mini("bmp/Item_Mini.bmp"),
        shots("bmp/Shot.bmp");

    for (size_t n = 1; n < palette["blocks"].size(); ++n) {
        const int g = Int(palette["blocks"][n], "graphic");
        EXPECT_TRUE(blocks.Drawn((g / 15) * 32, (g % 15) * 32, 32, 32))
            << "block " << n << " graphic " << g;
    }
    for (size_t n = 1; n < palette["items"].size(); ++n) {
        const int g = Int(palette["items"][n], "graphic");
        EXPECT_TRUE(items.Drawn((g / 15) * 64, (g % 15) * 32, 32, 32)) << "item " << n;
        EXPECT_TRUE(mini.Drawn((g / 15) * 32, (g % 15) * 16, 16, 16)) << "item icon " << n;
    }
    std::vector<json> commands;
    for (size_t n = 1; n < palette["charas"].size(); ++n) {
        const json& chara = palette["charas"][n];
        const int g = Int(chara, "graphic");
        // A dedicated bitmap holds its own cells, checked with the other named files.
        if (Int(chara, "graphicKind", 1) == kDedicatedBitmap) continue;
        const Sheet page("bmp/Character" + std::to_string(g / 15 + 1) + ".bmp");
        // Every cell the character's base animations and its commands' animations show.
        std::set<int> cells;
        for (const json& motion : animeSets.at(size_t(Int(chara, "animeSet")))["motions"])
            for (const json& frame : motion["frames"]) cells.insert(Int(frame, "cell"));
        std::vector<json> own;
        CollectCommands(chara.value("flows", json::array()), true, own);
        for (const json& c : own) {
            const int anime = Int(c, "anime");
            if (anime > 1)
                for (const json& frame : animes.at(size_t(anime))["frames"])
                    cells.insert(Int(frame, "cell"));
        }
        for (int cell : cells)
            EXPECT_TRUE(page.Drawn(cell * 32, (g % 15) * 32, 32, 32))
                << chara.value("name", "") << " cell " << cell << " of " << page.Name();
        commands.insert(commands.end(), own.begin(), own.end());
    }
    for (const json& c : commands) {
        if (!c.contains("shot")) continue;
        const int g = Int(c["shot"], "graphic");
        EXPECT_TRUE(shots.Drawn((g / 30) * 32, (g % 30) * 16, 16, 16)) << "shot graphic " << g;
    }
}

TEST(GameContent, NamedFilesAndDatabaseEntriesExist) {
    const json system = LoadSource("System.dat.json");
    ASSERT_EQ(system["systemSoundNames"].size(), 17u);
    for (const json& name : system["systemSoundNames"])
        EXPECT_TRUE(GameFileExists(name.get<std::string>())) << name;

    struct Db {
        const char* source;
        const char* key;
    } dbs[] = {{"Sound.dat.json", "wave"},
               {"Bgm.dat.json", "music"},
               {"Picture.dat.json", "bitmap"},
               {"Effect.dat.json", "bitmap"},
               {"Bmp_CharaExc.dat.json", "bitmap"}};
    for (const Db& db : dbs) {
        const json entries = LoadSource(std::string("database/") + db.source)["entries"];
        for (size_t n = 1; n < entries.size(); ++n)
            EXPECT_TRUE(GameFileExists(entries[n][db.key].get<std::string>()))
                << db.source << " entry " << n;
    }
    const json sword = LoadSource("database/SwordType.dat.json")["entries"][0];
    EXPECT_TRUE(GameFileExists(sword["bitmapLeft"].get<std::string>()));
    EXPECT_TRUE(GameFileExists(sword["bitmapRight"].get<std::string>()));

    // References into the databases stay inside them.
    const size_t sounds = LoadSource("database/Sound.dat.json")["entries"].size();
    const size_t bgms = LoadSource("database/Bgm.dat.json")["entries"].size();
    for (const json& n : system["sceneBgm"]) EXPECT_LT(n.get<size_t>(), bgms);
    const json palette = LoadSource("CommonPalette.cplt4.json");
    std::vector<json> commands;
    for (const json& chara : palette["charas"])
        CollectCommands(chara.value("flows", json::array()), true, commands);
    for (const json& item : palette["items"]) {
        EXPECT_LT(size_t(Int(item, "sound")), sounds);
        CollectCommands(item.value("commands", json::array()), false, commands);
    }
    for (const json& c : commands) EXPECT_LT(size_t(Int(c, "sound")), sounds);
    for (const char* stage : kStages) {
        const json s = LoadSource(std::string("stg4/") + stage + ".stg4_000.json");
        EXPECT_LT(size_t(Int(s, "bgm")), bgms) << stage;
        for (const json& b : s["backgrounds"])
            EXPECT_TRUE(GameFileExists(b["picture"].get<std::string>())) << stage;
    }
}

TEST(GameContent, StagesAndWorldMapHoldTogether) {
    const json palette = LoadSource("CommonPalette.cplt4.json");
    for (const char* stage : kStages) {
        SCOPED_TRACE(stage);
        const json s = LoadSource(std::string("stg4/") + stage + ".stg4_000.json");
        const int w = Int(s, "width"), h = Int(s, "height");
        // Exactly one player-operated character: the hero.
        int heroes = 0;
        for (const json& c : s["charas"]) {
            EXPECT_LT(Int(c, "cellX"), w);
            EXPECT_LT(Int(c, "cellY"), h);
            const json& def = palette["charas"].at(size_t(Int(c, "inheritIndex")));
            if (Int(def, "operator", 1) == 0) ++heroes;
        }
        EXPECT_EQ(heroes, 1);
        // A way to end the stage: a goal flag, or a character whose flows clear it (a boss).
        bool goal = false;
        for (const json& item : s["items"])
            goal = goal ||
                   palette["items"].at(size_t(Int(item, "inheritIndex")))["name"] == "Goal flag";
        for (const json& c : s["charas"]) {
            std::vector<json> commands;
            CollectCommands(
                palette["charas"].at(size_t(Int(c, "inheritIndex"))).value("flows", json::array()),
                true, commands);
            for (const json& command : commands)
                goal = goal || (Int(command, "cmdSet") == 0 && Int(command, "kind") == kStageClear);
        }
        EXPECT_TRUE(goal);
        std::set<std::pair<int, int>> cells;
        for (const json& b : s["blocks"]) {
            EXPECT_TRUE(cells.insert({Int(b, "cellX"), Int(b, "cellY")}).second)
                << "two blocks in one cell";
            EXPECT_LT(size_t(Int(b, "inheritIndex")), palette["blocks"].size());
        }
    }

    const json map = LoadSource("WorldMap.dat.json");
    const int pitch = Int(map, "pitch"), width = Int(map, "width");
    EXPECT_EQ(pitch, 32);
    ASSERT_EQ(map["cells"].size(), size_t(Int(map, "height") * pitch));
    auto passable = [&](int x, int y) {
        return Int(map["chips"].at(map["cells"].at(size_t(x + y * pitch)).get<size_t>()),
                   "impassable") == 0;
    };
    EXPECT_TRUE(passable(Int(map, "startX"), Int(map, "startY")));
    std::set<int> numbers;
    for (const json& node : map["nodes"]) {
        EXPECT_LT(Int(node, "x"), width);
        EXPECT_TRUE(passable(Int(node, "x"), Int(node, "y"))) << node["x"] << "," << node["y"];
        for (const json& entry : node["stages"]) {
            if (Int(entry, "kind") != 0) continue;
            numbers.insert(Int(entry, "stageNumber"));
            std::string file = entry["stageFile"].get<std::string>();  // "data\stg4\Name.stg4"
            ASSERT_EQ(file.rfind("data\\", 0), 0u);
            EXPECT_TRUE(GameFileExists("default\\" + file.substr(5) + "_000") ||
                        fs::exists(std::string(QUORVEX_GAME_SOURCE_DIR) + "/default/stg4/" +
                                   file.substr(10) + "_000.json"))
                << file;
        }
    }
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3}));
}

TEST(GameContent, PauseIsOnAndOnlyTheStoryCountsLives) {
    const json system = LoadSource("System.dat.json");
    EXPECT_EQ(Int(system, "pauseKey"), 1);
    // Story, challenge, free play: the story's five lives make extra lives, the continue menu
    // and the game over reachable; the other two never run out.
    EXPECT_EQ(system["livesByType"][0], 5);
    EXPECT_EQ(system["unlimitedByType"][0], 0);
    EXPECT_EQ(system["unlimitedByType"][1], 1);
    EXPECT_EQ(system["unlimitedByType"][2], 1);
    EXPECT_EQ(Int(system, "extraLife"), 1);
}

TEST(GameContent, FourEnemyKindsWithFlowsOfTheirOwnArePlaced) {
    const json palette = LoadSource("CommonPalette.cplt4.json");
    std::set<int> enemies;
    for (const char* stage : kStages) {
        const json s = LoadSource(std::string("stg4/") + stage + ".stg4_000.json");
        for (const json& c : s["charas"]) {
            const int index = Int(c, "inheritIndex");
            const json& def = palette["charas"].at(size_t(index));
            if (Int(def, "operator", 1) == 1 && Int(def, "side") != 0) enemies.insert(index);
        }
    }
    EXPECT_GE(enemies.size(), 4u);
    std::set<std::string> flowSets;
    for (int index : enemies) {
        const json& def = palette["charas"].at(size_t(index));
        SCOPED_TRACE(def["name"].get<std::string>());
        ASSERT_TRUE(def.contains("flows"));
        EXPECT_FALSE(def["flows"].empty());
        EXPECT_TRUE(flowSets.insert(def["flows"].dump()).second) << "flows shared with another";
    }
}

TEST(GameContent, TheFirstStageShowsTheControlsAndWaitsForTheKey) {
    const json palette = LoadSource("CommonPalette.cplt4.json");
    const json meadow = LoadSource("stg4/Meadow.stg4_000.json");
    int shown = 0;
    for (const json& c : meadow["charas"]) {
        std::vector<json> commands;
        CollectCommands(palette["charas"].at(size_t(Int(c, "inheritIndex")))["flows"], true,
                        commands);
        for (const json& cmd : commands) {
            if (Int(cmd, "kind") != 19) continue;
            const std::string text = cmd["text"].get<std::string>();
            for (const char* word : {"walk", "jump", "shoot", "pause"})
                EXPECT_NE(text.find(word), std::string::npos) << word;
            EXPECT_EQ(cmd["params"][6], 0) << "shown until the advance key";
            EXPECT_EQ(cmd["params"][8], 1) << "the game waits for it";
            ++shown;
        }
    }
    EXPECT_EQ(shown, 1);
}

}  // namespace
