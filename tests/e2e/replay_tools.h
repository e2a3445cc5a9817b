#pragma once
// What the replay tests share: a copy of the built default game, qvplay and qvdata run in it
// as their own processes, and the play frames of a trace.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace replaytest {

// A fresh copy of the default game, with "data\" as a shipped game has it.
class GameCopy {
public:
    GameCopy();
    const quorvex::test::TempDir& Dir() const { return dir_; }
    std::string operator/(const std::string& relative) const { return dir_ / relative; }

private:
    quorvex::test::TempDir dir_;
};

// Runs a tool of this build in `folder` with `args`; its standard output and error go to the
// files `out` and `err` there (empty: inherited); `env` variables are set first (an empty value
// unsets one); `addressSpace` bytes, when not 0, bound the tool's address space. The exit code,
// -1 when the tool did not exit.
int RunTool(const std::filesystem::path& folder, const char* name,
            const std::vector<std::string>& args, const std::string& out, const std::string& err,
            const std::vector<std::pair<std::string, std::string>>& env, uint64_t addressSpace = 0);

// What a tool said, on each of its streams, and its exit code (-1 when it did not exit).
struct ToolAnswer {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a tool of this build in `folder` with `args` as a user would with no display, no sound
// and no dialog script.
ToolAnswer RunToolHeadless(const std::filesystem::path& folder, const char* name,
                           const std::vector<std::string>& args);

struct ToolRun {
    int exitCode = -1;
    std::string trace;
    std::vector<nlohmann::json> lines;
    std::string stderrText;
};

// Whether a run's trace is parsed into ToolRun::lines or kept as text only: a crowd's trace
// of a few thousand frames is tens of MB, which a test that reads a dump has no use for.
enum class TraceLines : uint8_t { kParsed, kTextOnly };

// qvplay in the game folder with `args`; its trace goes to `traceName` there. `answers` are
// the dialog script's lines (empty: no dialog script); `addressSpace` as for RunTool.
ToolRun RunQvplay(const GameCopy& game, const std::vector<std::string>& args,
                  const std::string& traceName, const std::string& answers = {},
                  uint64_t addressSpace = 0, TraceLines lines = TraceLines::kParsed);

// qvdata in the game folder with `args`, its standard output into `out` there; its exit code.
int RunQvdata(const GameCopy& game, const std::vector<std::string>& args, const std::string& out);
// A data file of the game folder as qvdata's JSON, and back.
nlohmann::json DumpRecord(const GameCopy& game, const std::string& file);
bool BuildRecord(const GameCopy& game, const nlohmann::json& record, const std::string& file);
// Sets the game's language: the "English" line of its System.ini. False when it has none.
bool SetEnglish(const GameCopy& game, bool english);

// How many times `part` stands in `text`, overlapping ones included.
int Occurrences(const std::string& text, const std::string& part);

// The largest resident size of any program this test process has waited for, in MB.
long PeakChildMegabytes();

// The logic of each play frame, by (lap, play frame): the last line presented in play with no
// wait open. A lap starts where the play frames count from the start again (a retry, a replay
// played past its end).
using PlayFrames = std::map<std::pair<int, int64_t>, nlohmann::json>;
PlayFrames PlayFramesOf(const std::vector<nlohmann::json>& lines);
// The frames of one lap, keyed by play frame.
std::map<int64_t, nlohmann::json> Lap(const PlayFrames& frames, int lap);
int LastLap(const PlayFrames& frames);

}  // namespace replaytest
