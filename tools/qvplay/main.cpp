// qvplay: plays one stage headless in the current game folder through the program's own
// start-up and frames, and writes the frame trace. Only the edges differ from a normal run:
// dummy video and audio drivers, the fast frame clock, keys from a script, a fixed seed.
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/frame_trace.h"
#include "app/scene_manager.h"
#include "app/test_hooks.h"
#include "base/path_helpers.h"
#include "base/path_table.h"
#include "base/state_visitors.h"
#include "data/stage/replay.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_tables.h"
#include "frontend/game_start.h"
#include "platform/error_text.h"
#include "platform/file_path.h"
#include "play/play_frame_trace.h"
#include "play/play_scene.h"
#include "play/replay_digest.h"
#include "play/replay_playback.h"
#include "play/stage_start.h"
#include "program/app_links.h"
#include "program/headless_run.h"
#include "program/wiring.h"
#include "tools/checked_number.h"
#include "tools/command_line.h"
#include "tools/file_checks.h"
#include "tools/tool_main.h"
#include "tools/tool_usage.h"

namespace {

uint32_t g_seed = 1;

uint32_t FixedSeed() {
    return g_seed;
}

std::string HeaderLine(const std::string& stage, const std::string& mode, uint32_t seed, int fps,
                       int steps) {
    state::JsonWriter json;
    json.BeginObject({});
    json.Int("qvplay", 1);
    json.Text("stage", stage);
    json.Text("mode", mode);
    json.UInt("seed", seed);
    json.Int("fps", fps);
    json.Int("steps", steps);
    json.EndObject();
    return json.Take();
}

// The longest run: an hour of play at 60 frames a second. A run that long is already a large
// trace; a count past it is a mistake (a stray digit, a negative number read as huge).
constexpr uint64_t kMaxFrames = 60 * 60 * 60;

// The exit code of a run held in a wait (the test hooks' timeout).
constexpr int kExitWaitOutlasted = 3;

constexpr char kUsage[] =
    "usage: qvplay [--frames N] [--input FILE] [--seed N] [--trace FILE] "
    "[--mode DD8|DD16|DD32|D3D16|D3D32] [--substeps] [--digest] [--no-pix] "
    "[--as direct|free] [--dump FRAME[,FILE]] "
    "[--record FILE] [--png DIR [--png-every N | --png-frames A,B,...]] STAGE\n"
    "       qvplay [options] --replay FILE\n"
    "  plays STAGE (a .stg4 file of the current game folder) headless and writes "
    "one JSON line per frame;\n"
    "  --frames N runs at most N frames, every presented frame counted, those of a message "
    "that waits too (1 to 216000, an hour at 60 frames a second; 600 unless told); --seed N (0 to "
    "4294967295) is the stages' random seed (1 unless "
    "told);\n"
    "  --input FILE takes the keys from an input script: it also answers the messages a stage "
    "waits on;\n"
    "  --as direct plays it as a stage named on the command line (the default), --as free "
    "as the title's free play;\n"
    "  --record FILE saves the last attempt's replay there at the end, also when the run ends "
    "early; --replay FILE plays a replay back as the title's replay choice does;\n"
    "  --dump writes the whole logic state at presented frame FRAME as JSON to FILE "
    "(dump-FRAME.json);\n"
    "  --digest adds the play state's digest to each line; --no-pix leaves pix at 0 "
    "(faster); --substeps adds the logic "
    "steps, the order objects step in and the hero's misses to the events;\n"
    "  --png writes presented frames as DIR/frame_NNNNN.png (every frame unless "
    "told);\n"
    "  --trace FILE takes the trace (standard output unless told; - is standard output too);\n"
    "  each option at most once; --png-every and --png-frames exclude each other, as --replay\n"
    "  and STAGE, --record or --as do; after --, every argument is a name, one that starts\n"
    "  with - too\n"
    "exit status: 0 the run ended, 1 the stage, the replay or the game folder is missing or "
    "does not load, the run ended through an error, or a file of an option cannot be read or "
    "written (or a dump or a frame asked for was not written), 2 a wrong command line, 3 the "
    "run was held in a wait (a message or a picture waiting for the decide key when the "
    "frames ran out, an input script's wait that timed out)\n";

enum class StartAs { Direct, Free, Replay };

struct Options {
    uint64_t frames = 600;
    std::string input;
    std::string trace = kTraceToStandardOutput;
    std::string mode = "D3D32";
    std::string stage;
    std::string replay;
    std::string record;
    std::string png;
    std::string pngEvery;
    std::string pngFrames;
    std::vector<uint64_t> pngFrameList;
    StartAs as = StartAs::Direct;
    bool substeps = false;
    bool digest = false;
    uint64_t dumpFrame = 0;  // 0: no dump
    std::string dumpFile;
    bool noPix = false;
    uint32_t seed = 1;
};

bool NumberOption(const char* option, const std::string& text, tools::WholeRange range,
                  uint64_t& out) {
    const std::optional<int64_t> value = tools::ParseWhole(text, range);
    if (!value) {
        std::fprintf(stderr, "qvplay: %s\n",
                     tools::WholeNumberComplaint(option, range, text).c_str());
        return false;
    }
    out = static_cast<uint64_t>(*value);
    return true;
}

constexpr tools::WholeRange kFrameRange{1, kMaxFrames};

// Each of a comma-separated list of frames.
bool FrameList(const char* option, const std::string& list, std::vector<uint64_t>& frames) {
    for (size_t at = 0; at <= list.size();) {
        const size_t comma = std::min(list.find(',', at), list.size());
        uint64_t frame = 0;
        if (!NumberOption(option, list.substr(at, comma - at), kFrameRange, frame)) return false;
        frames.push_back(frame);
        at = comma + 1;
    }
    return true;
}

// A frame an option asks for that the run cannot reach: the run presents at most --frames.
bool PastTheLastFrame(const char* option, uint64_t frame, uint64_t frames) {
    if (frame <= frames) return false;
    std::fprintf(stderr, "qvplay: %s %llu is past the run's last frame (--frames %llu)\n", option,
                 static_cast<unsigned long long>(frame), static_cast<unsigned long long>(frames));
    return true;
}

// One option of the command line: what it does with its value (none for a switch); false after
// saying what is wrong with the value.
struct OptionRow {
    const char* name;
    bool takesValue;
    bool (*take)(Options& o, const char* option, const std::string& value);
};

const OptionRow kOptions[] = {
    {"--frames", true,
     [](Options& o, const char* option, const std::string& value) {
         return NumberOption(option, value, kFrameRange, o.frames);
     }},
    {"--seed", true,
     [](Options& o, const char* option, const std::string& value) {
         uint64_t seed = 0;
         if (!NumberOption(option, value, tools::RangeOf<uint32_t>(), seed)) return false;
         o.seed = static_cast<uint32_t>(seed);
         return true;
     }},
    {"--input", true,
     [](Options& o, const char*, const std::string& value) {
         o.input = value;
         return true;
     }},
    {"--trace", true,
     [](Options& o, const char*, const std::string& value) {
         // The name of the standard output stands for the descriptor: opened by the name it
         // may be refused (a pipe or a socket given before a change of user).
         o.trace = value == "/dev/stdout" ? kTraceToStandardOutput : value;
         return true;
     }},
    {"--replay", true,
     [](Options& o, const char*, const std::string& value) {
         o.replay = value;
         o.as = StartAs::Replay;
         return true;
     }},
    {"--record", true,
     [](Options& o, const char*, const std::string& value) {
         o.record = value;
         return true;
     }},
    {"--as", true,
     [](Options& o, const char*, const std::string& value) {
         if (value != "direct" && value != "free") {
             std::fprintf(stderr, "qvplay: --as takes direct or free, not %s\n", value.c_str());
             return false;
         }
         o.as = value == "free" ? StartAs::Free : StartAs::Direct;
         return true;
     }},
    {"--substeps", false,
     [](Options& o, const char*, const std::string&) {
         o.substeps = true;
         return true;
     }},
    {"--digest", false,
     [](Options& o, const char*, const std::string&) {
         o.digest = true;
         return true;
     }},
    {"--dump", true,
     [](Options& o, const char* option, const std::string& value) {
         // FRAME or FRAME,FILE (default dump-FRAME.json)
         const size_t comma = value.find(',');
         if (!NumberOption(option, value.substr(0, comma), kFrameRange, o.dumpFrame)) return false;
         o.dumpFile = comma == std::string::npos ? "dump-" + std::to_string(o.dumpFrame) + ".json"
                                                 : value.substr(comma + 1);
         if (!o.dumpFile.empty()) return true;
         std::fprintf(stderr, "qvplay: --dump %s names no file after the comma\n", value.c_str());
         return false;
     }},
    {"--no-pix", false,
     [](Options& o, const char*, const std::string&) {
         o.noPix = true;
         return true;
     }},
    {"--mode", true,
     [](Options& o, const char*, const std::string& value) {
         o.mode = value;
         if (ParseDrawingMode(value)) return true;
         std::fprintf(stderr, "qvplay: unknown mode %s\n", value.c_str());
         return false;
     }},
    {"--png", true,
     [](Options& o, const char*, const std::string& value) {
         o.png = value;
         return true;
     }},
    {"--png-every", true,
     [](Options& o, const char* option, const std::string& value) {
         uint64_t every = 0;
         if (!NumberOption(option, value, kFrameRange, every)) return false;
         o.pngEvery = std::to_string(every);
         return true;
     }},
    {"--png-frames", true,
     [](Options& o, const char* option, const std::string& value) {
         o.pngFrames = value;
         return FrameList(option, value, o.pngFrameList);
     }},
};

// The name the stage takes among the options given, for a complaint.
constexpr char kStageName[] = "STAGE";

// Options that cannot be given together: one of the two would be dropped without a word.
struct ExclusiveRow {
    const char* first;
    const char* second;
    const char* why;
};

const ExclusiveRow kExclusive[] = {
    {"--png-every", "--png-frames", "the pictures are every N-th frame or the frames listed"},
    {"--replay", kStageName, "a replay plays its own stage"},
    {"--replay", "--record", "a replay records nothing"},
    {"--replay", "--as", "a replay starts as the title's replay choice"},
};

// An option as it was given, for a complaint: "--png-every 5", "--digest", "the stage a.stg".
std::string AsGiven(const std::string& name, const std::optional<std::string>& value) {
    if (name == kStageName) return "the stage " + value.value_or("");
    return value ? name + " " + *value : name;
}

// Reads the command line into `o`; nothing when the run goes on, else the exit status, said.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    constexpr int wrong = 2;
    std::vector<tools::OptionSpec> specs;
    for (const OptionRow& row : kOptions)
        specs.push_back(
            {row.name, row.takesValue ? tools::OptionTakes::Text : tools::OptionTakes::Nothing});
    tools::CommandLine line;
    if (const std::optional<int> stop =
            tools::ReadCommandLine("qvplay", kUsage, argc, argv, specs, line))
        return stop;
    // Every option given, with its value, the stage among them: a second stage is refused as a
    // second option is, never taken over the first.
    std::map<std::string, std::optional<std::string>> given = line.options;
    if (line.operands.size() > 1) {
        std::fprintf(stderr, "qvplay: %s given twice (%s and %s): give it once\n", kStageName,
                     line.operands[0].c_str(), line.operands[1].c_str());
        return wrong;
    }
    if (!line.operands.empty()) {
        o.stage = line.operands[0];
        given.emplace(kStageName, o.stage);
    }
    for (const OptionRow& row : kOptions)
        if (line.Has(row.name) && !row.take(o, row.name, line.Value(row.name))) return wrong;
    for (const ExclusiveRow& pair : kExclusive) {
        const auto first = given.find(pair.first), second = given.find(pair.second);
        if (first == given.end() || second == given.end()) continue;
        std::fprintf(stderr, "qvplay: %s and %s exclude each other: %s\n",
                     AsGiven(first->first, first->second).c_str(),
                     AsGiven(second->first, second->second).c_str(), pair.why);
        return wrong;
    }
    // What the run cannot do is a wrong command line, not a run that ends with nothing done.
    if (o.png.empty() && (!o.pngEvery.empty() || !o.pngFrames.empty())) {
        std::fprintf(stderr, "qvplay: %s needs --png DIR\n",
                     o.pngEvery.empty() ? "--png-frames" : "--png-every");
        return wrong;
    }
    if (o.dumpFrame != 0 && PastTheLastFrame("--dump", o.dumpFrame, o.frames)) return wrong;
    for (const uint64_t frame : o.pngFrameList)
        if (PastTheLastFrame("--png-frames", frame, o.frames)) return wrong;
    if (o.stage.empty() && o.replay.empty()) {
        std::fprintf(stderr, "qvplay: no stage given\n");
        return tools::ShowUsage(kUsage, tools::UsageFor::Error);
    }
    return std::nullopt;
}

// The stage's rates for the header line: of the stage file, or of the stage a replay holds.
void StageRates(const Options& o, uint32_t& seed, int& fps, int& steps) {
    cStageData stage;
    bool read = false;
    if (o.as == StartAs::Replay) {
        cReplayFile file;
        read = file.LoadFromFile(platform::FileSystemNameToCp932(o.replay));
        if (read) {
            stage = file.stage;
            seed = static_cast<uint32_t>(file.log.nSeed);
        }
    } else {
        read = ReadStageFile(platform::FileSystemNameToCp932(o.stage), stage).Ok();
    }
    if (!read) return;
    SetSpeedLevel(stage, stage.nHitLevel);
    fps = stage.nFps;
    steps = stage.StepsPerFrame;
}

// The title's choices that lead into play, made before the first frame.
bool EnterPlay(const Options& o) {
    if (o.as == StartAs::Direct) return true;
    if (o.as == StartAs::Free) {
        SetGameType(GAMETYPE_FREE);
        SceneManager.m_nTitleChoice = TITLE_FREE;
        if (!StartStageFile(platform::FileSystemNameToCp932(o.stage), false)) {
            std::fprintf(stderr, "qvplay: %s does not load\n", o.stage.c_str());
            return false;
        }
    } else {
        SetGameType(GAMETYPE_REPLAY);
        SceneManager.m_nTitleChoice = TITLE_REPLAY;
        if (!StartReplayFile(platform::FileSystemNameToCp932(o.replay))) {
            std::fprintf(stderr, "qvplay: the replay %s does not load\n", o.replay.c_str());
            return false;
        }
    }
    bDirectStage = 0;
    SceneManager.m_nPrevKind = SCENE_TITLE;
    SceneManager.m_nKind = SCENE_PLAY;
    return true;
}

// What the run needs before it starts: a game folder here, and the stage or replay it names.
// The player itself would go on to the title without a stage it cannot find, and make its
// folders and report log wherever it is started: a tool asked for one stage stops instead.
bool CheckFiles(const Options& o) {
    if (!platform::DirectoryExists(PathTable[PATH_DATA]) &&
        !platform::DirectoryExists(PathTable[PATH_DEFAULT])) {
        std::fprintf(stderr,
                     "qvplay: no game folder here: the current folder has neither a data nor a "
                     "default folder (run qvplay in a game's folder, e.g. build/game)\n");
        return false;
    }
    // A name that is there but is no file (a folder, a pipe) is said to be what it is, and one
    // that cannot be read or reached with the system's reason.
    const auto readable = [](const std::string& given, const std::string& programPath,
                             const char* what) {
        std::string problem = tools::InputFileProblem(platform::ResolvePath(programPath));
        if (problem.empty()) return true;
        if (problem == "no such file") problem = std::string("no such ") + what;
        std::fprintf(stderr, "qvplay: %s: %s\n", given.c_str(), problem.c_str());
        return false;
    };
    if (o.as == StartAs::Replay)
        return readable(o.replay, platform::FileSystemNameToCp932(o.replay), "replay file");
    // A stage name stands for its newest numbered file, as on the player's command line.
    std::string path = platform::FileSystemNameToCp932(o.stage);
    std::string numbered;
    if (FindNumberedFile(numbered, path, ExtTable[EXT_STAGE])) path = numbered;
    return readable(o.stage, path, "stage file");
}

// The files the run reads and writes beside the stage, each named by its option: a run whose
// trace, dump, recording or pictures could not be written would end as if it had done its work.
bool CheckOptionFiles(const Options& o) {
    const auto fine = [](const char* option, const std::string& path, const char* use,
                         const std::string& problem) {
        if (problem.empty()) return true;
        std::fprintf(stderr, "qvplay: %s %s: %s: %s\n", option, path.c_str(), use, problem.c_str());
        return false;
    };
    const auto writable = [&](const char* option, const std::string& path, tools::WriteKind kind) {
        return path.empty() ||
               fine(option, path, "cannot be written", tools::OutputFileProblem(path, kind));
    };
    const auto traceWritable = [&] {
        if (o.trace != kTraceToStandardOutput)
            return writable("--trace", o.trace, tools::WriteKind::InPlace);
        // The descriptor the process was given, whatever it is.
        const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
        const char* problem = flags < 0                         ? "it is closed"
                              : (flags & O_ACCMODE) == O_RDONLY ? "it is open for reading only"
                                                                : nullptr;
        if (!problem) return true;
        std::fprintf(stderr, "qvplay: the trace goes to standard output: cannot be written: %s\n",
                     problem);
        return false;
    };
    return (o.input.empty() ||
            fine("--input", o.input, "cannot be read", tools::InputFileProblem(o.input))) &&
           traceWritable() && writable("--record", o.record, tools::WriteKind::Beside) &&
           (o.dumpFrame == 0 || writable("--dump", o.dumpFile, tools::WriteKind::Beside)) &&
           (o.png.empty() ||
            fine("--png", o.png, "cannot take the frames", tools::MakeOutputFolder(o.png)));
}

// The dump asked for, when the run did not write it: why not.
int CheckDump(const Options& o, const HeadlessResult& result) {
    std::string why;
    const LogicDumpOutcome outcome = LogicDumpResult(&why);
    if (o.dumpFrame == 0 || outcome == LogicDumpOutcome::Written) return 0;
    const auto frame = static_cast<unsigned long long>(o.dumpFrame);
    if (outcome == LogicDumpOutcome::Failed) {
        std::fprintf(stderr, "qvplay: --dump %s: cannot be written: %s\n", o.dumpFile.c_str(),
                     why.c_str());
    } else if (result.presented < o.dumpFrame) {
        std::fprintf(stderr,
                     "qvplay: --dump %llu: nothing written to %s: the run ended at frame %llu\n",
                     frame, o.dumpFile.c_str(), static_cast<unsigned long long>(result.presented));
    } else {
        std::fprintf(stderr,
                     "qvplay: --dump %llu: nothing written to %s: frame %llu was not in play "
                     "(the dump is of the play scene's state)\n",
                     frame, o.dumpFile.c_str(), frame);
    }
    return 1;
}

// A file the run wrote frame by frame that did not take its bytes, named by the option that
// asked for it.
int CheckRunOutput(const Options& o) {
    const std::optional<TestHookOutputFailure> failed = TestHooksOutputFailure();
    if (!failed) return 0;
    std::string asker = failed->hook;  // a variable of the environment qvplay was given
    if (failed->hook == "QUORVEX_TRACE")
        asker = o.trace == kTraceToStandardOutput ? "the trace on standard output"
                                                  : "--trace " + o.trace;
    else if (failed->hook == "QUORVEX_PNG_DIR")
        asker = "--png " + o.png;
    std::string file = failed->path + ": ";
    if (failed->hook == "QUORVEX_TRACE") file.clear();  // the option names it
    std::fprintf(stderr, "qvplay: %s: %scannot be written: %s\n", asker.c_str(), file.c_str(),
                 failed->why.c_str());
    return 1;
}

// The frames --png asked for that the run did not reach: it ended before them.
int CheckPictures(const Options& o, const HeadlessResult& result) {
    if (o.png.empty() || TestHooksOutputFailure()) return 0;
    std::string option;  // as the command line asked for the frames not written
    if (!o.pngFrameList.empty()) {
        for (const uint64_t frame : o.pngFrameList)
            if (frame > result.presented)
                option += (option.empty() ? "--png-frames " : ",") + std::to_string(frame);
    } else if (TestHooksPngFramesWritten() == 0) {
        option = o.pngEvery.empty() ? "--png" : "--png-every " + o.pngEvery;
    }
    if (option.empty()) return 0;
    std::fprintf(stderr, "qvplay: %s: nothing written to %s: the run ended at frame %llu\n",
                 option.c_str(), o.png.c_str(), static_cast<unsigned long long>(result.presented));
    return 1;
}

// The attempt in play when the run ended, as a replay file.
int SaveRecording(const std::string& path) {
    if (ReplayBuffer(0).Empty()) {
        std::fprintf(stderr, "qvplay: nothing to record (no play frame, or replays are off)\n");
        return 1;
    }
    if (!SaveReplayBuffer(0, path)) {
        const int error = errno;
        std::string why = tools::OutputFileProblem(path, tools::WriteKind::Beside);
        if (why.empty()) why = error != 0 ? platform::ErrorText(error) : "the write failed";
        std::fprintf(stderr, "qvplay: --record %s: cannot be written: %s\n", path.c_str(),
                     why.c_str());
        return 1;
    }
    return 0;
}

int Main(int argc, char** argv) {
    Options o;
    if (const std::optional<int> stop = Parse(argc, argv, o)) return *stop;
    g_seed = o.seed;
    if (!CheckFiles(o) || !CheckOptionFiles(o)) return 1;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QUORVEX_FRAME_CLOCK", "fast", 1);
    setenv("QUORVEX_TRACE", o.trace.c_str(), 1);
    setenv("QUORVEX_MODE", o.mode.c_str(), 1);
    const auto setOrClear = [](const char* name, const std::string& value) {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    };
    setOrClear("QUORVEX_PNG_DIR", o.png);
    setOrClear("QUORVEX_PNG_EVERY", o.pngEvery);
    setOrClear("QUORVEX_PNG_FRAMES", o.pngFrames);
    setOrClear("QUORVEX_INPUT_SCRIPT", o.input);
    setOrClear("QUORVEX_TRACE_PIX", o.noPix ? "0" : "");

    InstallWiring();
    SetSubStepTrace(o.substeps);
    SetDigestTrace(o.digest);
    SetLogicDump(o.dumpFrame, o.dumpFile);
    SetStageSeedSource(&FixedSeed);

    const auto header = [&] {
        uint32_t seed = g_seed;
        int fps = 60, steps = 0;
        StageRates(o, seed, fps, steps);
        const std::string& name = o.as == StartAs::Replay ? o.replay : o.stage;
        GetFrameTrace().WriteLine(HeaderLine(name, o.mode, seed, fps, steps));
    };
    // Only a stage named on the command line starts by itself; the others as the title would.
    // The names are the file system's bytes, read as the player reads its command line.
    const std::string commandLine =
        o.as == StartAs::Direct ? platform::FileSystemNameToCp932(o.stage) : std::string();
    const HeadlessResult result =
        RunPlayerHeadless(commandLine, o.frames, header, [&] { return EnterPlay(o); });
    const std::string heldIn = TestHooksHeldIn();
    if (result.exitCode == kExitWaitOutlasted && !heldIn.empty() && o.input.empty()) {
        std::fprintf(stderr,
                     "qvplay: the run was held where %s waited for the decide key; give the keys "
                     "that answer it in an input script (--input FILE)\n",
                     heldIn.c_str());
    }
    // A run that ended early, held in a wait or through an error, still keeps what it recorded.
    const bool ran = result.frames > 0;
    // A file asked for and not written is the answer that matters most: 1.
    int exitCode = result.exitCode;
    if (CheckRunOutput(o) != 0) exitCode = 1;
    if (!o.record.empty() && ran && SaveRecording(o.record) != 0) exitCode = 1;
    if (ran && CheckDump(o, result) != 0) exitCode = 1;
    if (ran && CheckPictures(o, result) != 0) exitCode = 1;
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunToolMain("qvplay", argc, argv, &Main);
}
