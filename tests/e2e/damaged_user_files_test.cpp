// User files that are there but do not load, met in a real play session of the default game:
// a story slot cut short, a challenge save of a later version and a ranking file of random bytes.
// The session (game/tests/damaged_user_files.qvin) starts a new game on the free first slot,
// clears Starleaf Meadow and enters its result in the rankings, saves from the map menu into the
// damaged second slot, and clears the first challenge stage. Each damaged file must then lie
// whole beside the new file that took its name, and the player must have been told both that
// it could not be read and where it was kept, in boxes that name it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "default_game_run.h"
#include "platform/file_io.h"

namespace default_game {
namespace {

std::string Fixture(const std::string& name) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(
        platform::ReadWholeFile(std::string(QUORVEX_TEST_DATA_DIR) + "/damaged/" + name, bytes))
        << name;
    return std::string(bytes.begin(), bytes.end());
}

void Put(const DefaultGame& game, const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = game.Dir() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The boxes of the transcript (one entry a box: its text and the answer line).
std::vector<std::string> Boxes(const std::string& transcript) {
    std::vector<std::string> boxes;
    size_t at = 0;
    while ((at = transcript.find("message-box", at)) != std::string::npos) {
        const size_t end = transcript.find("\n-> ", at);
        boxes.push_back(transcript.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? transcript.size() : end;
    }
    return boxes;
}

struct DamagedFile {
    const char* what;
    const char* path;     // in the game folder
    const char* fixture;  // in tests/data_files/damaged
};
const DamagedFile kDamaged[] = {
    {"a story slot cut short", "user_data/story/Story02.dat", "Story02-truncated.dat"},
    {"a challenge save of a later version", "user_data/challenge/Challenge.dat",
     "Challenge-newer.dat"},
    {"a ranking file of random bytes", "user_data/story/Meadow.rkg", "Meadow-random.rkg"},
};

TEST(DamagedUserFiles, SurviveAPlaySessionBesideTheNewFilesAndAreNamedToThePlayer) {
    DefaultGame game;
    for (const DamagedFile& file : kDamaged) Put(game, file.path, Fixture(file.fixture));

    const GameRun run = game.Play(GameTestFile("damaged_user_files.qvin"),
                                  GameTestFile("damaged_user_files.answers"));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(run.transcript.find("unexpected"), std::string::npos) << run.transcript;
    // The session did what writes each file: the Meadow and the challenge stage cleared.
    EXPECT_EQ(run.StageEndPlayFrames().size(), 2u);

    const std::vector<std::string> boxes = Boxes(run.transcript);
    for (const DamagedFile& file : kDamaged) {
        SCOPED_TRACE(file.what);
        const std::string kept = std::string(file.path) + ".damaged-1";
        EXPECT_EQ(game.ReadFile(kept), Fixture(file.fixture)) << "kept whole, byte for byte";
        const std::string now = game.ReadFile(file.path);
        EXPECT_FALSE(now.empty());
        EXPECT_NE(now, Fixture(file.fixture)) << "the session wrote its own file";
        EXPECT_FALSE(game.Exists(std::string(file.path) + ".damaged-2"));

        // One box says the file could not be read, a later one where it was kept.
        const std::string leaf = std::filesystem::path(file.path).filename().string();
        size_t told = boxes.size(), keptAside = boxes.size();
        for (size_t i = 0; i < boxes.size(); ++i) {
            const bool names = boxes[i].find(leaf) != std::string::npos;
            const bool namesKept = boxes[i].find(leaf + ".damaged-1") != std::string::npos;
            if (names && !namesKept && told == boxes.size()) told = i;
            if (namesKept && keptAside == boxes.size()) keptAside = i;
        }
        ASSERT_LT(told, boxes.size()) << run.transcript;
        ASSERT_LT(keptAside, boxes.size()) << run.transcript;
        EXPECT_LT(told, keptAside) << run.transcript;
        // The default game is an English one: the boxes speak English, captions included, and
        // both name the file as the game's own boxes do.
        std::string boxPath = file.path;
        std::replace(boxPath.begin(), boxPath.end(), '/', '\\');
        EXPECT_NE(boxes[told].find("] Error: " + boxPath + " cannot be read!\n"), std::string::npos)
            << boxes[told];
        EXPECT_NE(boxes[keptAside].find("] Error: The file that could not be read was kept under "
                                        "another name.\n" +
                                        boxPath + "\nkept as " + boxPath + ".damaged-1"),
                  std::string::npos)
            << boxes[keptAside];
    }

    // The new files are whole: the slot loads, and the challenge save is this version's.
    cUserData slot;
    EXPECT_TRUE(game.LoadStorySlot(2, &slot));
    cUserData challenge;
    EXPECT_TRUE(challenge.LoadFromFile(game.Dir() / "user_data/challenge/Challenge.dat"));
    EXPECT_NE(game.ReadFile("user_data/story/Meadow.rkg").find("QVP"), std::string::npos);
}

}  // namespace
}  // namespace default_game
