// Entering a stage as the player meets it, through the program's own start-up and frames in a
// copy of the built default game (headless):
// - entry: from the start of the frame that makes the play scene (it loads the stage's
//   graphics and sets the stage up) to the end of that frame, the first one drawn;
// - entry after a choice: the same, for a stage chosen on the world map or the challenge list,
//   whose pictures are decoded and made into surfaces, and whose empty map is made, on a worker
//   while that scene fades out. The run waits for that work before the timed frame; prefetch_ms,
//   how long it took, is to be set against the fade's length (the direct entry above is a start
//   from the command line, with no fade and no frame shown before);
// - entry after a fade: the choice's work started as the scene before play starts its fade,
//   the fade's frames drawn and shown on a 60 Hz grid of real time meanwhile, then the entry as
//   above, with whatever of the work the fade did not cover. fade_longest_ms is the longest
//   time between two shown frames of the fade (16.7 when none is late), the mean over the
//   iterations, and fade_worst_ms the longest of all; run it on a busy machine too;
// - entry after a bare fade: the same fade with nothing prepared during it, then the entry doing
//   all the work: the fade's own pace on the same machine, to set the one above against;
// - retry: from a miss's retry (the stage set up again, as after a lost life) to the end of the
//   next drawn frame.
// Each stage of the default game, and a large stage: the first default stage with eight big
// 24-bit backgrounds. Each iteration is a fresh run of the program, so nothing stays from the
// run before, but the process stays: its memory, once taken from the system, is reused. The
// counter first_ms is the first run of the benchmark; in a process that runs one benchmark only
// (--benchmark_filter) it is the entry a player meets, with every page of the stage's surfaces
// new. Targets: entry under 50 ms, retry under 20 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/scene_fade.h"
#include "app/scene_manager.h"
#include "base/work_ahead.h"
#include "data/record/data_refs.h"
#include "data/stage/stage_loader.h"
#include "gfx/bitmap_cache.h"
#include "gfx/bitmap_file.h"
#include "gfx/dd.h"
#include "play/play_draw_surfaces.h"
#include "play/play_scene.h"
#include "program/headless_run.h"
#include "program/wiring.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kLargeStage = "data/stg4/Large.stg4_000";

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Eight 1280 x 960 backgrounds of 24-bit colour gradients.
void WriteLargeStage(const fs::path& game) {
    for (int i = 0; i < 8; ++i) {
        const int w = 1280, h = 960;
        std::vector<uint32_t> px(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y * w + x)] = static_cast<uint32_t>(
                    ((x + i * 31) & 255) << 16 | ((y * 3) & 255) << 8 | ((x ^ y) & 255));
        WriteBytes(game / "bmp" / ("big" + std::to_string(i) + ".bmp"), EncodeBitmap24(w, h, px));
    }
    // Read and written with no palette or database known: the bench runs before the program has
    // loaded the game, and the loaded (empty) common palette would repair every placed
    // character away, the hero too. Unknown tables leave the references as stored.
    const DataRefs asStored;
    ReadContext readOptions;
    readOptions.refs = &asStored;
    cStageData stage;
    if (!ReadStageFile((game / "data/stg4/Meadow.stg4_000").string(), stage, readOptions).Ok())
        return;
    stage.backgrounds.resize(8);
    for (int i = 0; i < 8; ++i) {
        cEdBackground& b = stage.backgrounds[static_cast<size_t>(i)];
        b.bEnabled = 1;
        b.nLayer = i % 2;
        b.strPicture = "bmp\\big" + std::to_string(i) + ".bmp";
    }
    WriteContext options;
    options.refs = &asStored;
    WriteBytes(game / kLargeStage, stage.ToFileBytes(options));
}

// A copy of the built game with its first start's copy made, removed at exit.
struct GameFolder {
    fs::path dir =
        fs::temp_directory_path() / ("quorvex-bench-entry-" + std::to_string(::getpid()));
    GameFolder() {
        fs::remove_all(dir);
        fs::copy(QUORVEX_GAME_DIR, dir, fs::copy_options::recursive);
        fs::copy(dir / "default", dir / "data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        WriteLargeStage(dir);
    }
    ~GameFolder() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

const fs::path& GameCopy() {
    static const GameFolder folder;
    return folder.dir;
}

uint32_t SeedOne() {
    return 1;
}

enum class Entry { First, AfterChoice, AfterFade, AfterBareFade, Retry };

// The scene before play fading out while the chosen stage is prepared: frames on a 60 Hz grid
// of real time, each drawing the scene and its fade step and showing it. Returns the longest
// time between two shown frames.
double RunFadeFrames() {
    constexpr auto kFrame = std::chrono::microseconds(16667);
    DDResetFades();
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    double longest = 0;
    for (int n = 0;; ++n) {
        std::this_thread::sleep_until(start + n * kFrame);
        bool done;
        {
            cFrameWorkScope making;  // as the program's frame marks it
            DDClear(&BackBuffer, 0);
            done = SceneFadeOutStep();
            SceneManager.PresentFrame();
        }
        const Clock::time_point now = Clock::now();
        if (n > 0)
            longest =
                std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        if (done) return longest;
    }
}

// Runs the program on `stage` and times the first frame or, a few frames into play, the retry
// and the frame after it. After a choice, `prefetchMs` is how long the decoding took.
double TimeOneRun(const std::string& stage, Entry entry, double* prefetchMs, double* fadeMs) {
    const bool retry = entry == Entry::Retry;
    // Stands for the scene before play, which holds the cache through its fade.
    std::unique_ptr<cBitmapCacheHold> fading;
    constexpr uint64_t kRetryAt = 5;
    Clock::time_point start;
    double ms = -1;
    const auto afterInit = [&] {
        if (entry == Entry::AfterChoice) {
            // The scene before play has drawn and shown frames all through its fade: the back
            // buffer and the window's frame are in use when the play scene starts.
            for (int frame = 0; frame < 2; ++frame) {
                DDClear(&BackBuffer, 0);
                SceneManager.PresentFrame();
            }
            fading = std::make_unique<cBitmapCacheHold>();
            const Clock::time_point chosen = Clock::now();
            PlaySurfaces::StartStagePrefetch();
            PlaySurfaces::FinishStagePrefetch();
            *prefetchMs = std::chrono::duration<double, std::milli>(Clock::now() - chosen).count();
        }
        if (entry == Entry::AfterFade || entry == Entry::AfterBareFade) {
            fading = std::make_unique<cBitmapCacheHold>();
            if (entry == Entry::AfterFade) PlaySurfaces::StartStagePrefetch();
            *fadeMs = RunFadeFrames();
        }
        start = Clock::now();
        return true;
    };
    const auto afterFrame = [&](uint64_t frames) {
        if (!retry) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            return false;
        }
        if (frames == kRetryAt) {
            auto* play = dynamic_cast<cPlayScene*>(SceneManager.Scene(SCENE_PLAY));
            if (!play) return false;
            // The retry after a lost life: the stage set up again and its start state.
            start = Clock::now();
            play->SetStage(1, 0);
            play->m_nState = PLAY_START;
            play->m_nStep = 0;
            return true;
        }
        if (frames == kRetryAt + 1) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            return false;
        }
        return true;
    };
    RunPlayerHeadless(stage, kRetryAt + 2, {}, afterInit, afterFrame);
    return ms;
}

void StageEntry(benchmark::State& state, const std::string& stage, Entry entry) {
    const fs::path previous = fs::current_path();
    fs::current_path(GameCopy());
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
    ::setenv("QUORVEX_FRAME_CLOCK", "fast", 1);
    InstallWiring();
    SetStageSeedSource(&SeedOne);
    double first = -1, prefetch = 0, prefetchSum = 0, fade = 0, fadeSum = 0, fadeWorst = 0;
    for (auto _ : state) {
        const double ms = TimeOneRun(stage, entry, &prefetch, &fade);
        if (ms < 0) {
            state.SkipWithError("the stage did not start");
            break;
        }
        if (first < 0) first = ms;
        prefetchSum += prefetch;
        fadeSum += fade;
        fadeWorst = std::max(fadeWorst, fade);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["first_ms"] = first;
    if (entry == Entry::AfterChoice)
        state.counters["prefetch_ms"] = prefetchSum / static_cast<double>(state.iterations());
    if (entry == Entry::AfterFade || entry == Entry::AfterBareFade) {
        state.counters["fade_longest_ms"] = fadeSum / static_cast<double>(state.iterations());
        state.counters["fade_worst_ms"] = fadeWorst;
    }
    fs::current_path(previous);
}

void Register() {
    const std::vector<std::string> stages = {"data/stg4/Meadow.stg4_000", "data/stg4/Cave.stg4_000",
                                             "data/stg4/SkyTower.stg4_000", kLargeStage};
    const std::pair<Entry, std::string> kinds[] = {
        {Entry::First, "BM_StageEntry/"},
        {Entry::AfterChoice, "BM_StageEntryAfterChoice/"},
        {Entry::AfterFade, "BM_StageEntryAfterFade/"},
        {Entry::AfterBareFade, "BM_StageEntryAfterBareFade/"},
        {Entry::Retry, "BM_StageRetry/"}};
    for (const std::string& stage : stages) {
        const std::string name = fs::path(stage).stem().string();
        for (const auto& [entry, kind] : kinds) {
            benchmark::RegisterBenchmark(
                (kind + name).c_str(),
                [stage, entry = entry](benchmark::State& s) { StageEntry(s, stage, entry); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(8);
        }
    }
}

const int kRegistered = (Register(), 0);

}  // namespace
