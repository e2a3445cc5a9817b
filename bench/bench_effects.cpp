// Full-screen effects in every drawing mode, as the screen effects run them: a 640 x 480 work
// picture drawn into the back buffer through mosaic, blur, lens and rotation.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "gfx/bitmap_file.h"
#include "gfx/dd.h"
#include "gfx/dd_effects.h"
#include "platform/video/video.h"

namespace {

struct Mode {
    int d3d;
    int depth;
};
constexpr Mode kModes[] = {{0, 8}, {0, 16}, {0, 32}, {1, 16}, {1, 32}};

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A layer in one mode with a 640 x 480 picture (a few transparent pixels) in video memory and the
// same picture in system memory (Direct3D draws that one on the CPU).
class Scene {
public:
    explicit Scene(const Mode& mode) {
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvex-bench-fx-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        std::vector<uint32_t> table(256);
        for (int i = 0; i < 256; ++i)
            table[static_cast<size_t>(i)] = static_cast<uint32_t>(i * 0x030507) & 0xFFFFFF;
        table[0] = 0xFF00FF;
        std::vector<uint8_t> swatch(16 * 24, 0);
        for (int i = 0; i < 256; ++i)
            swatch[static_cast<size_t>((8 + i / 16) * 16 + i % 16)] = static_cast<uint8_t>(i);
        WriteFile("bmp/plt/Palette.bmp", EncodeBitmap8(16, 24, table, swatch));
        std::vector<uint8_t> picture(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                picture[static_cast<size_t>(y * 640 + x)] =
                    static_cast<uint8_t>((x * 7 + y * 3) % 97 == 0 ? 0 : 1 + (x / 4 + y / 4) % 255);
        WriteFile("picture.bmp", EncodeBitmap8(640, 480, table, picture));
        platform::video::SetHeadless(true);
        ok_ = DDInit(mode.d3d, 640, 480, mode.depth, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable,
                     71) &&
              DDLoadPaletteFromFile(PaletteTable, "bmp\\plt\\Palette.bmp") &&
              DDSetTransmitFromFile("bmp\\plt\\Palette.bmp") &&
              DDCreateSurfaceFromFile(&video_, "picture.bmp", 1, mode.depth, 0, 0, 0, 0, 0, 0, 0) ==
                  0 &&
              DDCreateSurfaceFromFile(&system_, "picture.bmp", 1, mode.depth, 1, 1, 0, 0, 0, 0,
                                      0) == 0;
    }
    ~Scene() {
        DDReleaseSurface(&video_);
        DDReleaseSurface(&system_);
        DDRelease();
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    bool ok() const { return ok_; }
    DDSURFACEDATA* video() { return &video_; }
    DDSURFACEDATA* system() { return &system_; }

private:
    std::filesystem::path dir_, previous_;
    DDSURFACEDATA video_, system_;
    bool ok_ = false;
};

template <typename Draw>
void Run(benchmark::State& state, Draw draw) {
    Scene scene(kModes[state.range(0)]);
    if (!scene.ok()) {
        state.SkipWithError("layer start failed");
        return;
    }
    for (auto _ : state) {
        draw(scene);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480);
}

void BM_Mosaic8(benchmark::State& state) {
    Run(state, [](Scene& s) { DDMosaic(&BackBuffer, 0, 0, 640, 480, 8, s.video(), 0, 0, 0); });
}
void BM_Blur1(benchmark::State& state) {
    Run(state, [](Scene& s) { DDBlur(&BackBuffer, 0, 0, 640, 480, 1, 1, s.video(), 0, 0, 1); });
}
void BM_Blur6(benchmark::State& state) {
    Run(state, [](Scene& s) { DDBlur(&BackBuffer, 0, 0, 640, 480, 6, 6, s.video(), 0, 0, 1); });
}
void BM_Lens240(benchmark::State& state) {
    Run(state,
        [](Scene& s) { DDBltLens(&BackBuffer, 320, 240, 240, 120, s.video(), 320, 240, 1, 0); });
}
// Video-memory source: the device's turned quad in Direct3D, the CPU in DirectDraw.
void BM_Rotate30(benchmark::State& state) {
    Run(state, [](Scene& s) {
        DDBltRotate(&BackBuffer, 320, 240, 640, 480, 320, 240, 30, s.video(), 0, 0, 1);
    });
}
// System-memory source: the CPU mapping in every mode.
void BM_Rotate30Cpu(benchmark::State& state) {
    Run(state, [](Scene& s) {
        DDBltRotate(&BackBuffer, 320, 240, 640, 480, 320, 240, 30, s.system(), 0, 0, 1);
    });
}

void ModeArgs(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < 5; ++i) b->Arg(i);
    b->ArgName("mode(DD8,DD16,DD32,D3D16,D3D32)");
}

}  // namespace

BENCHMARK(BM_Mosaic8)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Blur1)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Blur6)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lens240)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rotate30)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rotate30Cpu)->Apply(ModeArgs)->Unit(benchmark::kMicrosecond);
