#include "replay_tools.h"
#include "built_game.h"
#include "support/built_programs.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace replaytest {

namespace fs = std::filesystem;
using nlohmann::json;
using quorvex::test::ToolBinary;

namespace {

// The environment of a tool run with no display, no sound and `dialogScript` (empty: none).
std::vector<std::pair<std::string, std::string>> Headless(const std::string& dialogScript) {
    return {{"SDL_VIDEODRIVER", "dummy"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"QUORVEX_SOUNDFONT", "/nonexistent.sf2"},
            {"QUORVEX_DIALOG_SCRIPT", dialogScript}};
}

}  // namespace

int RunTool(const fs::path& folder, const char* name, const std::vector<std::string>& args,
            const std::string& out, const std::string& err,
            const std::vector<std::pair<std::string, std::string>>& env, uint64_t addressSpace) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(100);
        if (addressSpace != 0) {
            const rlimit limit{addressSpace, addressSpace};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(103);
        }
        if (!out.empty() && !std::freopen(out.c_str(), "w", stdout)) ::_exit(101);
        if (!err.empty() && !std::freopen(err.c_str(), "w", stderr)) ::_exit(101);
        for (const auto& [key, value] : env) {
            if (value.empty())
                ::unsetenv(key.c_str());
            else
                ::setenv(key.c_str(), value.c_str(), 1);
        }
        std::vector<std::string> all = {name};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string binary = ToolBinary(name);
        ::execv(binary.c_str(), argv.data());
        ::_exit(102);
    }
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        return WEXITSTATUS(status);
    return -1;
}

ToolAnswer RunToolHeadless(const fs::path& folder, const char* name,
                           const std::vector<std::string>& args) {
    const quorvex::test::TempDir streams(false);
    ToolAnswer answer;
    answer.exitCode =
        RunTool(folder, name, args, streams / "out.txt", streams / "err.txt", Headless(""));
    answer.out = streams.ReadFile("out.txt");
    answer.err = streams.ReadFile("err.txt");
    return answer;
}

GameCopy::GameCopy() : dir_(false) {
    builtgame::CopyGameFiles(dir_.Path());
}

ToolRun RunQvplay(const GameCopy& game, const std::vector<std::string>& args,
                  const std::string& traceName, const std::string& answers, uint64_t addressSpace,
                  TraceLines lines) {
    if (!answers.empty()) game.Dir().WriteFile(traceName + ".answers", answers);
    std::vector<std::string> all = {"--trace", traceName};
    all.insert(all.end(), args.begin(), args.end());
    ToolRun run;
    run.exitCode = RunTool(game.Dir().Path(), "qvplay", all, "", traceName + ".stderr",
                           Headless(answers.empty() ? "" : traceName + ".answers"), addressSpace);
    run.trace = game.Dir().ReadFile(traceName);
    if (lines == TraceLines::kParsed)
        for (const std::string& line : quorvex::test::SplitLines(run.trace))
            run.lines.push_back(json::parse(line));
    run.stderrText = game.Dir().ReadFile(traceName + ".stderr");
    return run;
}

int RunQvdata(const GameCopy& game, const std::vector<std::string>& args, const std::string& out) {
    return RunTool(game.Dir().Path(), "qvdata", args, out, "", {});
}

json DumpRecord(const GameCopy& game, const std::string& file) {
    if (RunQvdata(game, {"dump", file}, "dump.json") != 0) return json();
    return json::parse(game.Dir().ReadFile("dump.json"));
}

bool BuildRecord(const GameCopy& game, const json& record, const std::string& file) {
    game.Dir().WriteFile("build.json", record.dump());
    return RunQvdata(game, {"build", "build.json", file}, "build.txt") == 0;
}

PlayFrames PlayFramesOf(const std::vector<json>& lines) {
    static const char* const kLogic[] = {
        "playFrames", "playTime", "time",  "lives", "score",     "total",      "end", "cam",
        "hero",       "charas",   "items", "shots", "stageVars", "commonVars", "rng", "digest"};
    PlayFrames frames;
    int lap = 0;
    int64_t last = -1;
    for (const json& line : lines) {
        if (!line.contains("playFrames") || line["scene"] != 4 || line["state"] != 2 ||
            line["modal"] != 0)
            continue;
        const int64_t n = line["playFrames"];
        if (n == 0) continue;  // nothing played yet in this lap
        if (n < last) ++lap;
        last = n;
        json logic;
        for (const char* key : kLogic)
            if (line.contains(key)) logic[key] = line[key];
        frames[{lap, n}] = logic;
    }
    return frames;
}

std::map<int64_t, json> Lap(const PlayFrames& frames, int lap) {
    std::map<int64_t, json> out;
    for (const auto& [key, logic] : frames)
        if (key.first == lap) out[key.second] = logic;
    return out;
}

int LastLap(const PlayFrames& frames) {
    return frames.empty() ? -1 : frames.rbegin()->first.first;
}

bool SetEnglish(const GameCopy& game, bool english) {
    std::string ini = game.Dir().ReadFile("System.ini");
    const size_t at = ini.find("English=");
    if (at == std::string::npos) return false;
    ini.replace(at, 9, english ? "English=1" : "English=0");  // "English=N"
    game.Dir().WriteFile("System.ini", ini);
    return true;
}

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

long PeakChildMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;  // Linux counts kilobytes
}

}  // namespace replaytest
