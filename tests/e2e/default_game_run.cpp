#include "default_game_run.h"

#include "app/scene_manager.h"
#include "built_game.h"
#include "support/built_programs.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace default_game {

namespace fs = std::filesystem;
using quorvex::test::PlayerBinary;
using quorvex::test::SplitLines;
using quorvex::test::TempDir;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TraceFrame FrameOf(const nlohmann::json& line) {
    TraceFrame frame;
    frame.frame = line.value("frame", 0);
    frame.scene = line.value("scene", -1);
    frame.state = line.value("state", -1);
    frame.playFrames = line.value("playFrames", -1);
    if (line.contains("sounds"))
        for (const auto& sound : line["sounds"]) frame.sounds.push_back(sound.get<int>());
    if (line.contains("bgm"))
        for (const auto& bgm : line["bgm"])
            frame.bgm.emplace_back(bgm.at(0).get<int>(), bgm.at(1).get<int>());
    if (line.contains("charas"))
        for (const auto& c : line["charas"])
            frame.charas.push_back({c.value("id", 0), c.value("def", 0), c.value("side", 0),
                                    c.value("x", 0.0), c.value("y", 0.0)});
    if (line.contains("log"))
        for (const auto& text : line["log"]) frame.log.push_back(text.get<std::string>());
    return frame;
}

}  // namespace

std::vector<int> GameRun::Sounds() const {
    std::vector<int> sounds;
    for (const TraceFrame& frame : frames)
        sounds.insert(sounds.end(), frame.sounds.begin(), frame.sounds.end());
    return sounds;
}

bool GameRun::SoundsInOrder(const std::vector<int>& expected) const {
    size_t next = 0;
    for (int sound : Sounds())
        if (next < expected.size() && sound == expected[next]) ++next;
    return next == expected.size();
}

bool GameRun::HasSound(int sound) const {
    const std::vector<int> sounds = Sounds();
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

std::vector<std::pair<int, int>> GameRun::BgmRequests() const {
    std::vector<std::pair<int, int>> requests;
    for (const TraceFrame& frame : frames)
        requests.insert(requests.end(), frame.bgm.begin(), frame.bgm.end());
    return requests;
}

std::vector<std::pair<int, int>> GameRun::Steps() const {
    std::vector<std::pair<int, int>> steps;
    for (const TraceFrame& frame : frames) {
        const std::pair<int, int> step{frame.scene, frame.state};
        if (steps.empty() || steps.back() != step) steps.push_back(step);
    }
    return steps;
}

std::vector<int> GameRun::StageEndPlayFrames() const {
    constexpr int kEndState = 4;
    std::vector<int> ends;
    for (size_t i = 0; i < frames.size(); ++i) {
        const bool end = frames[i].scene == SCENE_PLAY && frames[i].state == kEndState;
        const bool before =
            i > 0 && frames[i - 1].scene == SCENE_PLAY && frames[i - 1].state == kEndState;
        if (end && !before) ends.push_back(frames[i].playFrames);
    }
    return ends;
}

DefaultGame::DefaultGame() {
    // A shipped game holds its data folder: the start asks nothing.
    builtgame::CopyGameFiles(game_.Path());
}

bool DefaultGame::LoadStorySlot(int n, cUserData* data) const {
    const std::string name = "user_data/story/Story0" + std::to_string(n) + ".dat";
    return data->LoadFromFile(game_ / name);
}

GameRun DefaultGame::Play(const std::string& script,
                          const std::optional<std::string>& answers) const {
    TempDir out(false);
    out.WriteFile("keys.qvin", script);
    if (answers) out.WriteFile("answers.txt", *answers);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(game_.Path().c_str()) != 0) ::_exit(100);
        if (!std::freopen((out / "stderr.txt").c_str(), "w", stderr)) ::_exit(101);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Music is requested and traced either way; loading a SoundFont would only cost time.
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        if (answers) {
            ::setenv("QUORVEX_DIALOG_SCRIPT", (out / "answers.txt").c_str(), 1);
        } else {
            ::unsetenv("QUORVEX_DIALOG_SCRIPT");
        }
        ::setenv("QUORVEX_INPUT_SCRIPT", (out / "keys.qvin").c_str(), 1);
        ::setenv("QUORVEX_FRAME_CLOCK", "fast", 1);
        ::setenv("QUORVEX_TRACE", (out / "trace.jsonl").c_str(), 1);
        ::setenv("QUORVEX_TRACE_PIX", "0", 1);
        ::setenv("QUORVEX_SHOT_DIR", (out / "shots").c_str(), 1);
        quorvex::test::KeepInstanceLockIn(out.Path());
        const std::string binary = PlayerBinary();
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(102);
    }
    GameRun run;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    for (const std::string& line : SplitLines(out.ReadFile("trace.jsonl"))) {
        const nlohmann::json json = nlohmann::json::parse(line);
        if (json.contains("frame")) run.frames.push_back(FrameOf(json));
    }
    run.stderrText = out.ReadFile("stderr.txt");
    run.transcript = out.ReadFile("answers.txt.transcript");
    return run;
}

std::string GameTestFile(const std::string& name) {
    // The scripts lie in game/tests of the source tree, beside the game's sources.
    const fs::path file = fs::path(QUORVEX_SOURCE_TESTS_DIR).parent_path() / "game/tests" / name;
    const std::string text = ReadText(file);
    EXPECT_FALSE(text.empty()) << file;
    return text;
}

std::vector<std::string> ReportProblems(const std::string& reportText) {
    // Where this machine has no sound card or no SoundFont the game plays on silently and says
    // so; that is the machine, not the game.
    static const std::regex machine(R"(^(BGM: MIDI music is silent|Sound: no audio))");
    static const std::regex problem(
        R"(fail|repair|cannot|can't|does not|did not|not in the|refused|out of range|stopped at|)"
        R"(ignored|error|失敗|できません|開けません|不正)",
        std::regex::icase);
    std::vector<std::string> problems;
    for (const std::string& line : SplitLines(reportText)) {
        if (std::regex_search(line, machine)) continue;
        if (std::regex_search(line, problem)) problems.push_back(line);
    }
    return problems;
}

}  // namespace default_game
