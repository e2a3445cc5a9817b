// qvplay: plays one stage headless in the current game folder through the program's own
// start-up and frames, and writes the frame trace. Only the edges differ from a normal run:
// dummy video and audio drivers, the fast frame clock, keys from a script, a fixed seed.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame_trace.h"
#include "app/test_hooks.h"
#include "base/state_visitors.h"
#include "data/stage/stage_loader.h"
#include "play/play_frame_trace.h"
#include "play/play_scene.h"
#include "program/app_links.h"
#include "program/headless_run.h"
#include "program/wiring.h"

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

int Usage() {
    std::fprintf(stderr,
                 "usage: qvplay [--frames N] [--input FILE] [--seed N] [--trace FILE] "
                 "[--mode DD8|DD16|DD32|D3D16|D3D32] [--substeps] [--png DIR [--png-every N | "
                 "--png-frames A,B,...]] STAGE\n"
                 "  plays STAGE (a .stg4 file of the current game folder) headless and writes "
                 "one JSON line per frame;\n"
                 "  --substeps adds the logic steps, the order objects step in and the hero's "
                 "misses to the events;\n"
                 "  --png writes presented frames as DIR/frame_NNNNN.png (every frame unless "
                 "told)\n");
    return 2;
}

struct Options {
    uint64_t frames = 600;
    std::string input;
    std::string trace = "/dev/stdout";
    std::string mode = "D3D32";
    std::string stage;
    std::string png;
    std::string pngEvery;
    std::string pngFrames;
    bool substeps = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--frames") {
            const char* v = value();
            if (!v) return false;
            o.frames = std::strtoull(v, nullptr, 10);
        } else if (a == "--input") {
            const char* v = value();
            if (!v) return false;
            o.input = v;
        } else if (a == "--seed") {
            const char* v = value();
            if (!v) return false;
            g_seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        } else if (a == "--trace") {
            const char* v = value();
            if (!v) return false;
            o.trace = v;
        } else if (a == "--substeps") {
            o.substeps = true;
        } else if (a == "--mode") {
            const char* v = value();
            if (!v) return false;
            o.mode = v;
            if (!ParseDrawingMode(o.mode)) {
                std::fprintf(stderr, "qvplay: unknown mode %s\n", v);
                return false;
            }
        } else if (a == "--png") {
            const char* v = value();
            if (!v) return false;
            o.png = v;
        } else if (a == "--png-every") {
            const char* v = value();
            if (!v) return false;
            o.pngEvery = v;
        } else if (a == "--png-frames") {
            const char* v = value();
            if (!v) return false;
            o.pngFrames = v;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "qvplay: unknown option %s\n", a.c_str());
            return false;
        } else {
            o.stage = a;
        }
    }
    return !o.stage.empty();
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
    if (!o.input.empty())
        setenv("QUORVEX_INPUT_SCRIPT", o.input.c_str(), 1);
    else
        unsetenv("QUORVEX_INPUT_SCRIPT");

    InstallWiring();
    SetSubStepTrace(o.substeps);
    SetStageSeedSource(&FixedSeed);

    const auto header = [&] {
        cStageData stage;
        int fps = 60, steps = 0;
        if (ReadStageFile(o.stage, stage).Ok()) {
            SetSpeedLevel(stage, stage.nHitLevel);
            fps = stage.nFps;
            steps = stage.StepsPerFrame;
        }
        GetFrameTrace().WriteLine(HeaderLine(o.stage, o.mode, g_seed, fps, steps));
    };
    const HeadlessResult result = RunPlayerHeadless(o.stage, o.frames, header);
    return result.exitCode;
}
