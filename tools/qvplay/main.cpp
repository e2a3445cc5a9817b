// qvplay: plays one stage headless in the current game folder through the program's own
// start-up and frames, and writes the frame trace. Only the edges differ from a normal run:
// dummy video and audio drivers, the fast frame clock, keys from a script, a fixed seed.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/frame_trace.h"
#include "app/scene_manager.h"
#include "app/test_hooks.h"
#include "base/state_visitors.h"
#include "data/stage/replay.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_tables.h"
#include "frontend/game_start.h"
#include "play/play_frame_trace.h"
#include "play/play_scene.h"
#include "play/replay_digest.h"
#include "play/replay_playback.h"
#include "play/stage_start.h"
#include "program/app_links.h"
#include "program/headless_run.h"
#include "program/wiring.h"

namespace {

uint32_t g_seed = 1;

uint32_t FixedSeed() {
    return g_seed;
}

constexpr int kTitleChoiceFreePlay = 3;
constexpr int kTitleChoiceReplay = 4;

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

int Usage() {
    std::fprintf(
        stderr,
        "usage: qvplay [--frames N] [--input FILE] [--seed N] [--trace FILE] "
        "[--mode DD8|DD16|DD32|D3D16|D3D32] [--substeps] [--digest] [--no-pix] "
        "[--as direct|free] [--dump FRAME[,FILE]] "
        "[--record FILE] [--png DIR [--png-every N | --png-frames A,B,...]] STAGE\n"
        "       qvplay [options] --replay FILE\n"
        "  plays STAGE (a .stg4 file of the current game folder) headless and writes "
        "one JSON line per frame;\n"
        "  --as direct plays it as a stage named on the command line (the default), --as free "
        "as the title's free play;\n"
        "  --record FILE saves the last attempt's replay there at the end; --replay FILE plays "
        "a replay back as the title's replay choice does;\n"
        "  --dump writes the whole logic state at presented frame FRAME as JSON to FILE "
        "(dump-FRAME.json);\n"
        "  --digest adds the play state's digest to each line; --no-pix leaves pix at 0 "
        "(faster); --substeps adds the logic "
        "steps, the order objects step in and the hero's misses to the events;\n"
        "  --png writes presented frames as DIR/frame_NNNNN.png (every frame unless "
        "told)\n");
    return 2;
}

enum class StartAs { Direct, Free, Replay };

struct Options {
    uint64_t frames = 600;
    std::string input;
    std::string trace = "/dev/stdout";
    std::string mode = "D3D32";
    std::string stage;
    std::string replay;
    std::string record;
    std::string png;
    std::string pngEvery;
    std::string pngFrames;
    StartAs as = StartAs::Direct;
    bool substeps = false;
    bool digest = false;
    uint64_t dumpFrame = 0;  // 0: no dump
    std::string dumpFile;
    bool noPix = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const auto text = [&](std::string& out) {
            const char* v = value();
            if (v) out = v;
            return v != nullptr;
        };
        if (a == "--frames") {
            const char* v = value();
            if (!v) return false;
            o.frames = std::strtoull(v, nullptr, 10);
        } else if (a == "--seed") {
            const char* v = value();
            if (!v) return false;
            g_seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        } else if (a == "--input") {
            if (!text(o.input)) return false;
        } else if (a == "--trace") {
            if (!text(o.trace)) return false;
        } else if (a == "--replay") {
            if (!text(o.replay)) return false;
            o.as = StartAs::Replay;
        } else if (a == "--record") {
            if (!text(o.record)) return false;
        } else if (a == "--as") {
            std::string how;
            if (!text(how)) return false;
            if (how == "direct") {
                o.as = StartAs::Direct;
            } else if (how == "free") {
                o.as = StartAs::Free;
            } else {
                std::fprintf(stderr, "qvplay: --as takes direct or free, not %s\n", how.c_str());
                return false;
            }
        } else if (a == "--substeps") {
            o.substeps = true;
        } else if (a == "--digest") {
            o.digest = true;
        } else if (a == "--dump") {
            // FRAME or FRAME,FILE (default dump-FRAME.json)
            std::string spec;
            if (!text(spec)) return false;
            const size_t comma = spec.find(',');
            o.dumpFrame = std::strtoull(spec.c_str(), nullptr, 10);
            o.dumpFile = comma == std::string::npos
                             ? "dump-" + std::to_string(o.dumpFrame) + ".json"
                             : spec.substr(comma + 1);
            if (o.dumpFrame == 0 || o.dumpFile.empty()) return false;
        } else if (a == "--no-pix") {
            o.noPix = true;
        } else if (a == "--mode") {
            if (!text(o.mode)) return false;
            if (!ParseDrawingMode(o.mode)) {
                std::fprintf(stderr, "qvplay: unknown mode %s\n", o.mode.c_str());
                return false;
            }
        } else if (a == "--png") {
            if (!text(o.png)) return false;
        } else if (a == "--png-every") {
            if (!text(o.pngEvery)) return false;
        } else if (a == "--png-frames") {
            if (!text(o.pngFrames)) return false;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "qvplay: unknown option %s\n", a.c_str());
            return false;
        } else {
            o.stage = a;
        }
    }
    if (!o.replay.empty()) {
        if (!o.stage.empty() || !o.record.empty()) {
            std::fprintf(stderr, "qvplay: --replay plays its own stage and records nothing\n");
            return false;
        }
        if (o.as != StartAs::Replay) {
            std::fprintf(stderr, "qvplay: --as and --replay exclude each other\n");
            return false;
        }
        return true;
    }
    return !o.stage.empty();
}

// The stage's rates for the header line: of the stage file, or of the stage a replay holds.
void StageRates(const Options& o, uint32_t& seed, int& fps, int& steps) {
    cStageData stage;
    bool read = false;
    if (o.as == StartAs::Replay) {
        cReplayFile file;
        read = file.LoadFromFile(o.replay);
        if (read) {
            stage = file.stage;
            seed = static_cast<uint32_t>(file.log.nSeed);
        }
    } else {
        read = ReadStageFile(o.stage, stage).Ok();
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
        SceneManager.m_nTitleChoice = kTitleChoiceFreePlay;
        if (!StartStageFile(o.stage, false)) {
            std::fprintf(stderr, "qvplay: %s does not load\n", o.stage.c_str());
            return false;
        }
    } else {
        SetGameType(GAMETYPE_REPLAY);
        SceneManager.m_nTitleChoice = kTitleChoiceReplay;
        if (!StartReplayFile(o.replay)) {
            std::fprintf(stderr, "qvplay: the replay %s does not load\n", o.replay.c_str());
            return false;
        }
    }
    bDirectStage = 0;
    SceneManager.m_nPrevKind = SCENE_TITLE;
    SceneManager.m_nKind = SCENE_PLAY;
    return true;
}

// The attempt in play when the run ended, as a replay file.
int SaveRecording(const std::string& path) {
    if (ReplayBuffer(0).Empty()) {
        std::fprintf(stderr, "qvplay: nothing to record (no play frame, or replays are off)\n");
        return 1;
    }
    if (!SaveReplayBuffer(0, path)) {
        std::fprintf(stderr, "qvplay: %s cannot be written\n", path.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return Usage();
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
    const std::string commandLine = o.as == StartAs::Direct ? o.stage : std::string();
    const HeadlessResult result =
        RunPlayerHeadless(commandLine, o.frames, header, [&] { return EnterPlay(o); });
    if (!o.record.empty() && result.exitCode == 0) return SaveRecording(o.record);
    return result.exitCode;
}
