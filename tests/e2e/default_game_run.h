#pragma once
// The built default game played through the whole program, headless, as a shipped copy is
// played: a fresh copy of the game folder (its data folder beside "default"), keys from an
// input script of game/tests, dialog answers from a dialog script, the frame clock of a
// recording, and the trace read back.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/user/user_data.h"
#include "support/temp_dir.h"

namespace default_game {

// A character of a traced frame.
struct TraceChara {
    int id = 0;
    int def = 0;
    int side = 0;
    double x = 0, y = 0;  // hit box top-left, map dots
};

// One presented frame of the trace, the parts these tests read.
struct TraceFrame {
    int frame = 0;
    int scene = -1;
    int state = -1;
    int playFrames = -1;  // -1 outside play
    std::vector<int> sounds;
    std::vector<std::pair<int, int>> bgm;  // (slot, number) requests of the frame
    std::vector<std::string> log;
    std::vector<TraceChara> charas;  // in list order
};

struct GameRun {
    int exitCode = -1;
    std::vector<TraceFrame> frames;
    std::string stderrText;
    std::string transcript;  // the dialogs' questions with their answers

    // Every sound of the run, in order.
    std::vector<int> Sounds() const;
    // Whether `expected` occurs in the run's sounds in order (others may come between).
    bool SoundsInOrder(const std::vector<int>& expected) const;
    bool HasSound(int sound) const;
    // Every BGM request of the run, (slot, number), in order.
    std::vector<std::pair<int, int>> BgmRequests() const;
    // (scene, state) each time either changes.
    std::vector<std::pair<int, int>> Steps() const;
    // The play frame of every frame on which the play scene entered its end state (4).
    std::vector<int> StageEndPlayFrames() const;
};

class DefaultGame {
public:
    DefaultGame();

    const std::filesystem::path& Dir() const { return game_.Path(); }
    bool Exists(const std::string& relative) const { return game_.Exists(relative); }
    std::string ReadFile(const std::string& relative) const { return game_.ReadFile(relative); }
    // The story slot n (1..4) as the game wrote it; false when it cannot be read.
    bool LoadStorySlot(int n, cUserData* data) const;

    // Plays the input script text with the dialog answers (one a line); with no answers at all
    // (nullopt) no dialog script runs, so headless a box or dialog goes to stderr.
    GameRun Play(const std::string& script,
                 const std::optional<std::string>& answers = std::string()) const;

private:
    quorvex::test::TempDir game_{false};
};

// The text of a file of game/tests (an input script or its dialog answers).
std::string GameTestFile(const std::string& name);

// The lines of the game's report log that report a failure or a repair.
std::vector<std::string> ReportProblems(const std::string& reportText);

}  // namespace default_game
