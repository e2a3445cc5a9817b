#include "front_project.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "built_game.h"
#include "support/built_programs.h"
#include "tools/qvgame/record_source.h"

namespace fronte2e {

namespace fs = std::filesystem;
using quorvex::test::SplitLines;
using quorvex::test::TempDir;

namespace {

std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void RunTool(const std::string& arguments) {
    const std::string command = Quote(DataToolBinary()) + " " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void BuildFromJson(const nlohmann::json& json, const fs::path& target) {
    TempDir scratch(false);
    const std::string file = scratch / "record.json";
    std::ofstream(file, std::ios::binary) << json.dump(1);
    fs::create_directories(target.parent_path());
    RunTool("build " + Quote(file) + " " + Quote(target.string()));
}

}  // namespace

std::string DataToolBinary() {
    return quorvex::test::ToolBinary("qvdata");
}

std::string PlayerBinary() {
    return quorvex::test::PlayerBinary();
}

bool FrontRun::Reached(int scene, int state) const {
    return std::any_of(steps.begin(), steps.end(), [&](const std::pair<int, int>& step) {
        return step.first == scene && (state == -1 || step.second == state);
    });
}

bool FrontRun::SoundsInOrder(const std::vector<int>& expected) const {
    size_t next = 0;
    for (int sound : sounds)
        if (next < expected.size() && sound == expected[next]) ++next;
    return next == expected.size();
}

FrontProject::FrontProject() {
    builtgame::CopyGameFiles(game_.Path());
}

void FrontProject::Edit(const std::string& relative,
                        const std::function<void(nlohmann::json&)>& change) {
    const std::string file = game_ / relative;
    TempDir scratch(false);
    const std::string dumped = scratch / "dump.json";
    RunTool("dump " + Quote(file) + " > " + Quote(dumped));
    nlohmann::json json = nlohmann::json::parse(ReadText(dumped));
    change(json["record"]);
    BuildFromJson(json, file);
}

void FrontProject::Build(const std::string& source, const std::string& relative,
                         const std::function<void(nlohmann::json&)>& change) {
    // The sources lie beside this file.
    const fs::path folder = fs::path(QUORVEX_SOURCE_TESTS_DIR) / "e2e/front_project";
    nlohmann::json json = nlohmann::json::parse(ReadText(folder / source));
    std::string error;
    ASSERT_TRUE(qvgame::ExpandRecordSource(json, error)) << error;
    if (change) change(json["record"]);
    BuildFromJson(json, game_.Path() / relative);
}

void FrontProject::PutEntryOnStartCell(const std::string& stageFile, bool needsButton) {
    Edit("data/WorldMap.dat", [&](nlohmann::json& map) {
        const int x = map["startX"], y = map["startY"];
        nlohmann::json entry = {{"kind", 0},
                                {"iconRow", 0},
                                {"stageNumber", 1},
                                {"buttonOnly", needsButton ? 1 : 0},
                                {"reenter", 1},
                                {"prerequisite", 0},
                                {"title", "Front end run"},
                                {"stageFile", stageFile}};
        for (nlohmann::json& node : map["nodes"]) {
            if (node["x"] == x && node["y"] == y) {
                node["stages"] = nlohmann::json::array({entry});
                return;
            }
        }
        map["nodes"].push_back({{"x", x}, {"y", y}, {"stages", nlohmann::json::array({entry})}});
    });
}

FrontRun FrontProject::Play(const std::string& script, const std::string& answers) const {
    TempDir out(false);
    out.WriteFile("keys.txt", script);
    out.WriteFile("answers.txt", answers);
    std::string shots = out / "shots";
    if (const char* dir = std::getenv("QUORVEX_SCREENSHOT_DIR"); dir && *dir) shots = dir;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(game_.Path().c_str()) != 0) ::_exit(100);
        if (!std::freopen((out / "stderr.txt").c_str(), "w", stderr)) ::_exit(101);
        // Screenshots need a display; every other run is headless.
        if (!std::getenv("QUORVEX_SCREENSHOT_DIR")) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        ::setenv("QUORVEX_DIALOG_SCRIPT", (out / "answers.txt").c_str(), 1);
        ::setenv("QUORVEX_INPUT_SCRIPT", (out / "keys.txt").c_str(), 1);
        ::setenv("QUORVEX_FRAME_CLOCK", "fast", 1);
        ::setenv("QUORVEX_TRACE", (out / "trace.jsonl").c_str(), 1);
        ::setenv("QUORVEX_SHOT_DIR", shots.c_str(), 1);
        quorvex::test::KeepInstanceLockIn(out.Path());
        const std::string binary = PlayerBinary();
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(102);
    }
    FrontRun run;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    for (const std::string& line : SplitLines(out.ReadFile("trace.jsonl"))) {
        nlohmann::json frame = nlohmann::json::parse(line);
        if (frame.contains("sounds"))
            for (const auto& sound : frame["sounds"]) run.sounds.push_back(sound.get<int>());
        if (frame.contains("scene") && frame.contains("state")) {
            const std::pair<int, int> step{frame["scene"].get<int>(), frame["state"].get<int>()};
            if (run.steps.empty() || run.steps.back() != step) run.steps.push_back(step);
        }
        run.frames.push_back(std::move(frame));
    }
    run.stderrText = out.ReadFile("stderr.txt");
    run.transcript = out.ReadFile("answers.txt.transcript");
    run.shotDir = shots;
    return run;
}

}  // namespace fronte2e
