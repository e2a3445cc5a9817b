// Failures the player must see: a file the program was asked for that does not load says which
// file and why in a box, once, whether the program goes on (to the title) or ends (with a
// failure status). Played through the real program on a copy of the default game with one file
// broken or missing; the dialog script's transcript holds every box shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "default_game_run.h"

namespace default_game {
namespace {

void Put(const DefaultGame& game, const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = game.Dir() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The game's System.ini with "FreeStage=" naming `stage`.
void NameFreeStage(const DefaultGame& game, const std::string& stage) {
    const std::string ini = game.ReadFile("System.ini");
    Put(game, "System.ini",
        std::regex_replace(ini, std::regex("FreeStage=[^\r\n]*"), "FreeStage=" + stage));
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct Case {
    const char* what;
    std::function<void(const DefaultGame&)> damage;
    const char* script;
    const char* answers;  // before the box's own answer
    int exitCode;
    std::vector<const char*> box;  // parts of the one box that must name the failure
};

const char kWaitAndQuit[] = "wait scene title state 1 max 600\n10 -\nquit\n";

TEST(FailureBoxes, AFileThatDoesNotLoadIsNamedWithItsReasonInOneBox) {
    const Case cases[] = {
        {"a stage named by FreeStage that is not there",
         [](const DefaultGame& game) { NameFreeStage(game, "data\\stg4\\NotThere.stg4_000"); },
         kWaitAndQuit,
         "",
         0,
         {"「data\\stg4\\NotThere.stg4_000」の読み込みに失敗しました！", "ファイルがありません。"}},
        {"a stage named by FreeStage that does not load",
         [](const DefaultGame& game) {
             Put(game, "data/stg4/Broken.stg4_000", "not a stage at all");
             NameFreeStage(game, "data\\stg4\\Broken.stg4_000");
         },
         kWaitAndQuit,
         "",
         1,
         // The box play shows for any stage that does not load; the reason is in the log.
         {"ステージファイル data\\stg4\\Broken.stg4_000 の読み込みに失敗しました！"}},
        {"a palette picture that is no bitmap",
         [](const DefaultGame& game) { Put(game, "bmp/plt/Palette.bmp", "BM but nothing more"); },
         kWaitAndQuit,
         "",
         1,
         {"パレットファイルの読み込みに失敗しました！", "bmp\\plt\\Palette.bmp"}},
        {"a damaged replay chosen at the title",
         [](const DefaultGame& game) {
             Put(game, "user_data/rpl4/bad.rpl4_842", std::string("\x4a\x03\x00\x00\x07", 5));
         },
         // The title's fifth entry opens a replay; the title is there again after the box.
         "wait scene title state 1 max 600\ntap Down 4\ntap Z\n30 -\n"
         "wait scene title state 1 max 60\nquit\n",
         "open bad.rpl4_842\n",
         0,
         {"リプレイファイル user_data\\rpl4\\bad.rpl4_842 が読み込めません！", "bad.rpl4_842:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DefaultGame game;
        c.damage(game);
        const GameRun run = game.Play(c.script, std::string(c.answers) + "ok\n");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
        EXPECT_EQ(Count(run.transcript, "message-box"), 1u) << run.transcript;
        EXPECT_EQ(run.transcript.find("unexpected"), std::string::npos) << run.transcript;
        for (const char* part : c.box)
            EXPECT_NE(run.transcript.find(part), std::string::npos) << part << "\n"
                                                                    << run.transcript;
    }
}

}  // namespace
}  // namespace default_game
