// Failures the player must see: a file the program was asked for that does not load says which
// file and why in a box, once, whether the program goes on (to the title) or ends (with a
// failure status). Played through the real program on a copy of the default game with one file
// broken or missing; the dialog script's transcript holds every box shown, with its caption.
// The game's own texts stay as they are in either language; the boxes this player adds follow
// System.ini's "English", caption included.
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

// The game's System.ini with `key` set to `value`.
void SetIni(const DefaultGame& game, const std::string& key, const std::string& value) {
    const std::string ini = game.ReadFile("System.ini");
    Put(game, "System.ini",
        std::regex_replace(ini, std::regex(key + "=[^\r\n]*"), key + "=" + value));
}

// The boxes of a transcript, each as "CAPTION: TEXT".
std::vector<std::string> Boxes(const std::string& transcript) {
    std::vector<std::string> boxes;
    const std::string head = "message-box [OK] ";
    for (size_t at = transcript.find(head); at != std::string::npos;
         at = transcript.find(head, at)) {
        at += head.size();
        const size_t end = transcript.find("\n-> ", at);
        boxes.push_back(transcript.substr(at, end - at));
        at = end;
    }
    return boxes;
}

// A box as the player must see it: its beginning (caption and text), in each language; where
// the box goes on with the system's own words (a file's detail), only its beginning is fixed.
struct Told {
    std::string ja;
    std::string en;
    bool whole = true;
};

struct Case {
    const char* what;
    std::function<void(const DefaultGame&)> damage;
    const char* script;
    const char* answers;  // the dialogs' answers besides the boxes' OK
    int exitCode;
    std::vector<Told> boxes;
    const char* alsoNamed = "";  // a file the last box must name besides
};

const char kWaitAndQuit[] = "wait scene title state 1 max 600\n10 -\nquit\n";
// The title's fifth entry opens a replay; the title is there again after the box.
const char kOpenReplay[] =
    "wait scene title state 1 max 600\ntap Down 4\ntap Z\n30 -\n"
    "wait scene title state 1 max 60\nquit\n";
// From the title to the options (its sixth entry) and straight back: the options are saved.
// Then out through the title's last entry.
const char kOptionsAndBack[] =
    "wait scene 0 state 1 max 600\ntap Down 5\ntap Z\nwait scene 5 state 1 max 100\ntap X\n"
    "wait scene 0 state 1 max 100\ntap Down\ntap Z\n60 -\n";

TEST(FailureBoxes, EachBoxNamesTheFileAndWhyInTheGamesLanguage) {
    const Case cases[] = {
        // The path as typed loses its ".\\" and takes backslashes (a System.ini value ends at
        // a "/": an ini names paths with backslashes).
        {"a stage named by FreeStage that is not there",
         [](const DefaultGame& game) {
             SetIni(game, "FreeStage", ".\\data\\stg4\\NotThere.stg4_000");
         },
         kWaitAndQuit,
         "",
         0,
         {{"エラー: "
           "「data\\stg4\\NotThere.stg4_000」の読み込みに失敗しました！\nファイルがありません。",
           "Error: data\\stg4\\NotThere.stg4_000 could not be loaded!\nThe file does not exist."}}},
        // The game's own text, in either language: a text's first int32 is above 842, so the
        // read refuses it and the stage did not load.
        {"a stage named by FreeStage that is a text",
         [](const DefaultGame& game) {
             Put(game, "data/stg4/Broken.stg4_000", "not a stage at all");
             SetIni(game, "FreeStage", "data\\stg4\\Broken.stg4_000");
         },
         kWaitAndQuit,
         "",
         1,
         {{"エラー: ステージファイル data\\stg4\\Broken.stg4_000 の読み込みに失敗しました！",
           "エラー: ステージファイル data\\stg4\\Broken.stg4_000 の読み込みに失敗しました！"}}},
        {"a palette picture that is no bitmap",
         [](const DefaultGame& game) { Put(game, "bmp/plt/Palette.bmp", "BM but nothing more"); },
         kWaitAndQuit,
         "",
         1,
         {{"エラー: パレットファイルの読み込みに失敗しました！\n",
           "Error: The palette file could not be loaded!\n", false}},
         "bmp\\plt\\Palette.bmp"},
        {"a damaged replay chosen at the title",
         [](const DefaultGame& game) {
             Put(game, "user_data/rpl4/bad.rpl4_842", std::string("\x4a\x03\x00\x00\x07", 5));
         },
         kOpenReplay,
         "open bad.rpl4_842\n",
         0,
         {{"エラー: リプレイファイル user_data\\rpl4\\bad.rpl4_842 が読み込めません！\n",
           "Error: Replay file user_data\\rpl4\\bad.rpl4_842 cannot be read!\n", false}},
         "bad.rpl4_842:"},
        // Version 842 (4A 03 00 00), then a count cut short: told at the start; the save on
        // leaving the options keeps it aside first, and says where.
        {"damaged options, saved again",
         [](const DefaultGame& game) {
             Put(game, "user_data/Option.dat", std::string("\x4a\x03\x00\x00\x07", 5));
         },
         kOptionsAndBack,
         "",
         0,
         {{"エラー: user_data\\Option.dat が読み込めません！\nファイルが破損しています。\n"
           "このファイルは上書きせずに、別の名前で残します。",
           "Error: user_data\\Option.dat cannot be read!\nThe file is damaged.\n"
           "The file will not be overwritten; it will be kept under another name."},
          {"エラー: 読み込めなかったファイルを、別の名前で残しました。\nuser_data\\Option.dat\n→ "
           "user_data\\Option.dat.damaged-1",
           "Error: The file that could not be read was kept under another name.\n"
           "user_data\\Option.dat\nkept as user_data\\Option.dat.damaged-1"}}},
        // A folder holds the temporary file's name: the box names that folder.
        {"options that cannot be saved",
         [](const DefaultGame& game) {
             std::filesystem::create_directories(game.Dir() / "user_data/Option.dat.tmp");
         },
         kOptionsAndBack,
         "",
         0,
         {{"エラー: user_data\\Option.dat を保存できませんでした！\nuser_data\\Option.dat.tmp "
           "という名前のフォルダーがあるため、書き込めません。\n前に保存したファイルは、そのまま"
           "残っています。",
           "Error: user_data\\Option.dat could not be saved!\nA folder named "
           "user_data\\Option.dat.tmp is in the way.\nAny file saved before is left as it "
           "was."}}},
    };
    for (const Case& c : cases) {
        for (const bool english : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (english ? ", English game" : ", Japanese game"));
            DefaultGame game;
            SetIni(game, "English", english ? "1" : "0");
            c.damage(game);
            std::string answers = c.answers;
            for (size_t i = 0; i < c.boxes.size(); ++i) answers += "ok\n";
            const GameRun run = game.Play(c.script, answers);
            EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
            EXPECT_EQ(run.transcript.find("unexpected"), std::string::npos) << run.transcript;
            const std::vector<std::string> boxes = Boxes(run.transcript);
            ASSERT_EQ(boxes.size(), c.boxes.size()) << run.transcript;
            for (size_t i = 0; i < boxes.size(); ++i) {
                const Told& told = c.boxes[i];
                const std::string& expected = english ? told.en : told.ja;
                if (told.whole) {
                    EXPECT_EQ(boxes[i], expected);
                } else {
                    EXPECT_EQ(boxes[i].substr(0, expected.size()), expected) << boxes[i];
                }
            }
            EXPECT_NE(boxes.back().find(c.alsoNamed), std::string::npos) << boxes.back();
        }
    }
}

// A name given for a replay that is a folder is not a missing file: the dialog script's answer
// is refused, saying it is a folder, and the title stays.
TEST(FailureBoxes, AReplayNameThatIsAFolderIsToldItIsAFolder) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English game" : "Japanese game");
        DefaultGame game;
        SetIni(game, "English", english ? "1" : "0");
        std::filesystem::create_directories(game.Dir() / "user_data/rpl4/old.rpl4_842");
        const GameRun run = game.Play(kOpenReplay, "open old.rpl4_842\n");
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        EXPECT_TRUE(Boxes(run.transcript).empty()) << run.transcript;
        const std::string refused =
            english ? "refused old.rpl4_842\nThis is a folder, not a file.\nChoose a file."
                    : "refused old.rpl4_842\nファイルではなく、フォルダーです。\nファイルを選んで"
                      "ください。";
        EXPECT_NE(run.transcript.find(refused), std::string::npos) << run.transcript;
        EXPECT_EQ(run.transcript.find("File not found"), std::string::npos) << run.transcript;
    }
}

}  // namespace
}  // namespace default_game
