// The copy of the game the end-to-end tests start from holds the game's own files only, also
// when the folder it is taken from has been played in (README command 1 plays in the build's
// game folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "built_game.h"
#include "replay_tools.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using quorvex::test::TempDir;

// Every entry under `root` by its relative path: a file's bytes, "<folder>" for a folder.
std::map<std::string, std::string> Listing(const TempDir& root) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root.Path())) {
        const std::string relative = fs::relative(entry.path(), root.Path()).generic_string();
        entries[relative] = entry.is_directory() ? "<folder>" : root.ReadFile(relative);
    }
    return entries;
}

TEST(BuiltGame, ACopyOfAPlayedGameFolderIsTheGameAsBuilt) {
    TempDir played(false);
    builtgame::CopyGameFiles(played.Path());
    // A real play: the player makes its start folders, writes its report log, user data and
    // the trace asked for.
    const int exitCode = replaytest::RunTool(
        played.Path(), "qvplay",
        {"--frames", "30", "--no-pix", "--trace", "trace.jsonl", "data/stg4/Cave.stg4_000"}, "",
        "stderr.txt",
        {{"SDL_VIDEODRIVER", "dummy"},
         {"SDL_AUDIODRIVER", "dummy"},
         {"QUORVEX_SOUNDFONT", "/nonexistent.sf2"}});
    ASSERT_EQ(exitCode, 0) << played.ReadFile("stderr.txt");
    ASSERT_TRUE(played.Exists("Report_Game.txt"));
    ASSERT_TRUE(played.Exists("user_data/rpl4"));
    ASSERT_TRUE(played.Exists("bmp/convert"));
    // What longer plays leave besides: a save, and a file kept aside in the data folder.
    played.WriteFile("user_data/story/Story01.dat", "a save");
    played.WriteFile("data/System.dat", "changed by a play");
    played.WriteFile("data/stg4/Cave.stg4_000.bak", "kept aside");

    TempDir fromPlayed(false);
    builtgame::CopyGameFilesFrom(played.Path(), fromPlayed.Path());
    TempDir asBuilt(false);
    builtgame::CopyGameFiles(asBuilt.Path());
    EXPECT_FALSE(fromPlayed.Exists("Report_Game.txt"));
    EXPECT_FALSE(fromPlayed.Exists("user_data"));
    EXPECT_FALSE(fromPlayed.Exists("trace.jsonl"));
    EXPECT_TRUE(fromPlayed.Exists("data/System.dat"));
    const std::map<std::string, std::string> copied = Listing(fromPlayed);
    const std::map<std::string, std::string> built = Listing(asBuilt);
    EXPECT_EQ(copied.size(), built.size());
    for (const auto& [path, bytes] : built) {
        const auto found = copied.find(path);
        ASSERT_NE(found, copied.end()) << path;
        EXPECT_TRUE(found->second == bytes) << path;
    }
    for (const auto& entry : copied) EXPECT_TRUE(built.count(entry.first)) << entry.first;
}

}  // namespace
