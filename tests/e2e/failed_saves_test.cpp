// Saves that fail in a real play session of the default game. Each file the session saves has a
// folder in the way of its temporary file, as a read-only or full user_data refuses a new file
// (a folder does so for root too): every save fails at its first step. The file saved before
// must stay byte for byte, and the player must be shown a box naming the file and the cause, in
// the game's language, for every kind of save: story slot, challenge, rankings, options,
// replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/user/option_data.h"
#include "data/user/ranking_set.h"
#include "data/user/user_data.h"
#include "default_game_run.h"

namespace default_game {
namespace {

namespace fs = std::filesystem;

void Put(const DefaultGame& game, const std::string& relative, const std::string& bytes) {
    const fs::path path = game.Dir() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void BlockSave(const DefaultGame& game, const std::string& relative) {
    fs::create_directories(game.Dir() / (relative + ".tmp"));
}

// The language of the game: the "English" line of its System.ini.
void SetEnglish(const DefaultGame& game, bool english) {
    const std::string ini = game.ReadFile("System.ini");
    const size_t at = ini.find("English=");
    ASSERT_NE(at, std::string::npos) << ini;
    std::string changed = ini;
    changed.replace(at, 9, english ? "English=1" : "English=0");  // "English=N"
    Put(game, "System.ini", changed);
}

// The boxes in the transcript, in order, each as "CAPTION: TEXT".
std::vector<std::string> Boxes(const std::string& transcript) {
    std::vector<std::string> boxes;
    const std::string head = "message-box [";
    size_t at = 0;
    while ((at = transcript.find(head, at)) != std::string::npos) {
        const size_t text = transcript.find("] ", at) + 2;
        const size_t end = transcript.find("\n-> ", text);
        boxes.push_back(transcript.substr(text, end - text));
        at = end;
    }
    return boxes;
}

// The box of a save whose temporary file has a folder in its way: the caption and the text in
// the game's language, naming the folder that is in the way.
std::string FailedSaveBox(const std::string& boxPath, bool english) {
    return english ? "Error: " + boxPath + " could not be saved!\nA folder named " + boxPath +
                         ".tmp is in the way.\nAny file saved before is left as it was."
                   : "エラー: " + boxPath + " を保存できませんでした！\n" + boxPath +
                         ".tmp という名前のフォルダーがあるため、書き込めません。\n前に保存した"
                         "ファイルは、そのまま残っています。";
}

struct SavedFile {
    const char* kind;
    const char* path;     // in the game folder
    const char* boxPath;  // as the box names it
    bool savedBefore;     // a file of an earlier session is there
};

// The files the play session of damaged_user_files.qvin saves, in the order it saves them:
// the replay (F1 on the end screen), the rankings (F3), the auto-save of the new game's slot 1
// back on the world map, the map menu's save into slot 2, the first challenge stage's clear.
// Slot 1 must be free for a new game; the replay is saved under a new name, as the dialog
// would ask before replacing one.
const SavedFile kSessionSaves[] = {
    {"replay", "user_data/rpl4/meadow.rpl4_842", "user_data\\rpl4\\meadow.rpl4_842", false},
    {"rankings", "user_data/story/Meadow.rkg", "user_data\\story\\Meadow.rkg", true},
    {"story slot (auto-save)", "user_data/story/Story01.dat", "user_data\\story\\Story01.dat",
     false},
    {"story slot (map menu)", "user_data/story/Story02.dat", "user_data\\story\\Story02.dat", true},
    {"challenge", "user_data/challenge/Challenge.dat", "user_data\\challenge\\Challenge.dat", true},
};

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A file of an earlier session, whole, as this program writes it.
std::string SavedBefore(const SavedFile& file) {
    if (std::string(file.kind) == "rankings") return Text(cRankingSet().ToFileBytes());
    cUserData progress;
    progress.nTotalScore = 4321;
    return Text(progress.ToFileBytes());
}

// From the title to the option scene (its sixth entry), straight back, and out through the
// title's last entry: the options are saved on leaving the option scene.
const std::string kOptionsAndBack =
    "wait scene 0 state 1 max 600\n"
    "tap Down 5\n"
    "tap Z\n"
    "wait scene 5 state 1 max 100\n"
    "tap X\n"
    "wait scene 0 state 1 max 100\n"
    "tap Down\n"
    "tap Z\n"
    "60 -\n";

}  // namespace

TEST(FailedSaves, EverySaveOfAPlaySessionThatFailsIsShownAndLeavesTheOldFileWhole) {
    DefaultGame game;  // the default game speaks English
    for (const SavedFile& file : kSessionSaves) {
        if (file.savedBefore) Put(game, file.path, SavedBefore(file));
        BlockSave(game, file.path);
    }
    // The dialogs in order: each failed save's box is answered (OK) before the next dialog.
    const std::string answers =
        "save meadow.rpl4_842\n"  // the replay's file dialog
        "\n"                      // its save failed
        "name QVP\n"              // the ranking entry's name
        "\n\n\n\n";               // the rankings, both slots, the challenge
    const GameRun run = game.Play(GameTestFile("damaged_user_files.qvin"), answers);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(run.transcript.find("unexpected"), std::string::npos) << run.transcript;
    EXPECT_EQ(run.StageEndPlayFrames().size(), 2u) << "the session did what saves each file";

    std::vector<std::string> expected;
    for (const SavedFile& file : kSessionSaves) {
        SCOPED_TRACE(file.kind);
        expected.push_back(FailedSaveBox(file.boxPath, true));
        if (file.savedBefore) {
            EXPECT_EQ(game.ReadFile(file.path), SavedBefore(file)) << "byte for byte";
        } else {
            EXPECT_FALSE(game.Exists(file.path));
        }
        EXPECT_TRUE(fs::is_empty(game.Dir() / (std::string(file.path) + ".tmp")));
    }
    EXPECT_EQ(Boxes(run.transcript), expected) << run.transcript;
}

// The options are saved on leaving the option scene: from the title to it (its sixth entry),
// straight back, and out through the title's last entry. In either language of the game.
TEST(FailedSaves, TheOptionsThatCannotBeSavedAreShownInTheGamesLanguage) {
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        DefaultGame game;
        SetEnglish(game, english);
        cOptionData before;
        before.nSeLevel = 3;
        const std::string old = Text(before.ToFileBytes());
        Put(game, "user_data/Option.dat", old);
        BlockSave(game, "user_data/Option.dat");
        const GameRun run = game.Play(kOptionsAndBack, "\n");
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        EXPECT_EQ(Boxes(run.transcript),
                  std::vector<std::string>{FailedSaveBox("user_data\\Option.dat", english)})
            << run.transcript;
        EXPECT_EQ(game.ReadFile("user_data/Option.dat"), old) << "byte for byte";
    }
}

namespace {

// The box of a user file whose own name a folder holds, when the file is read: the folder is in
// the way and stays.
std::string FolderToldBox(const std::string& boxPath, bool english) {
    return english ? "Error: " + boxPath + " cannot be read!\nA folder named " + boxPath +
                         " is in the way.\nThe folder is left as it is; nothing can be saved "
                         "under this name until it is moved."
                   : "エラー: " + boxPath + " が読み込めません！\n" + boxPath +
                         " という名前のフォルダーがあります。\nフォルダーはそのまま残します。移動"
                         "するまで、この名前では保存できません。";
}

// The box of a save refused because a folder holds the file's own name.
std::string FolderRefusedBox(const std::string& boxPath, bool english) {
    return english ? "Error: " + boxPath + " could not be saved!\nA folder named " + boxPath +
                         " is in the way.\nAny file saved before is left as it was."
                   : "エラー: " + boxPath + " を保存できませんでした！\n" + boxPath +
                         " という名前のフォルダーがあるため、書き込めません。\n前に保存した"
                         "ファイルは、そのまま残っています。";
}

// What a folder put at a file's name holds: it must still be there after the session.
void PutFolder(const DefaultGame& game, const std::string& relative) {
    Put(game, relative + "/mine.txt", "kept");
}

void ExpectFolderLeftAlone(const DefaultGame& game, const std::string& relative) {
    EXPECT_EQ(game.ReadFile(relative + "/mine.txt"), "kept") << relative;
    EXPECT_FALSE(game.Exists(relative + ".damaged-1")) << relative;
    EXPECT_FALSE(game.Exists(relative + ".tmp")) << relative;
}

// The index of the first box equal to `box` after `from`, or the count of boxes.
size_t FindBox(const std::vector<std::string>& boxes, const std::string& box, size_t from = 0) {
    for (size_t i = from; i < boxes.size(); ++i)
        if (boxes[i] == box) return i;
    return boxes.size();
}

}  // namespace

// A folder at a save's own name is nobody's save. In the play session each one is told once
// when its file is read (a folder in the way, left as it is), the save to its name is refused
// naming it, and the folder keeps what it holds: nothing is renamed ".damaged-1". The replay's
// file dialog refuses the folder's name, typed without the extension the dialog adds.
TEST(FailedSaves, AFolderAtASavesOwnNameIsToldInTheWayAndLeftWhereItIs) {
    DefaultGame game;  // the default game speaks English
    const SavedFile folders[] = {kSessionSaves[1], kSessionSaves[3], kSessionSaves[4]};
    for (const SavedFile& file : folders) PutFolder(game, file.path);
    PutFolder(game, kSessionSaves[0].path);
    // In order: slot 2 and the rankings told (the slot list, the Meadow's end screen), the
    // replay's dialog, the ranking name, the rankings and slot 2 refused, the challenge told and
    // refused.
    const std::string answers =
        "\n"
        "\n"
        "save meadow\n"
        "name QVP\n"
        "\n\n\n\n";
    const GameRun run = game.Play(GameTestFile("damaged_user_files.qvin"), answers);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(run.transcript.find("unexpected"), std::string::npos) << run.transcript;
    EXPECT_EQ(run.StageEndPlayFrames().size(), 2u) << "the session did what saves each file";
    EXPECT_NE(run.transcript.find("refused meadow.rpl4_842\nThis is a folder, not a file."),
              std::string::npos)
        << run.transcript;

    const std::vector<std::string> boxes = Boxes(run.transcript);
    EXPECT_EQ(boxes.size(), 2 * std::size(folders)) << run.transcript;
    for (const SavedFile& file : folders) {
        SCOPED_TRACE(file.kind);
        const size_t told = FindBox(boxes, FolderToldBox(file.boxPath, true));
        const size_t refused = FindBox(boxes, FolderRefusedBox(file.boxPath, true));
        EXPECT_LT(told, refused) << run.transcript;
        EXPECT_LT(refused, boxes.size()) << run.transcript;
        EXPECT_EQ(FindBox(boxes, boxes[std::min(told, boxes.size() - 1)], told + 1), boxes.size())
            << "told once";
        ExpectFolderLeftAlone(game, file.path);
    }
    ExpectFolderLeftAlone(game, kSessionSaves[0].path);
}

// A folder at the options' name, in either language of the game: told at the start, refused on
// leaving the option scene, left where it is.
TEST(FailedSaves, AFolderAtTheOptionsNameIsToldAndRefusedInTheGamesLanguage) {
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        DefaultGame game;
        SetEnglish(game, english);
        PutFolder(game, "user_data/Option.dat");
        const GameRun run = game.Play(kOptionsAndBack, "\n\n");
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        EXPECT_EQ(Boxes(run.transcript),
                  (std::vector<std::string>{FolderToldBox("user_data\\Option.dat", english),
                                            FolderRefusedBox("user_data\\Option.dat", english)}))
            << run.transcript;
        ExpectFolderLeftAlone(game, "user_data/Option.dat");
    }
}

}  // namespace default_game
