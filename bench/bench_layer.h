#pragma once
// What the drawing benchmarks share: the five drawing modes as a benchmark argument, and a scratch
// game folder with a palette bitmap in which the layer runs in one of them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "gfx/bitmap_file.h"
#include "gfx/dd.h"
#include "platform/video/video.h"

namespace bench {

struct Mode {
    int d3d;
    int depth;
};
inline constexpr Mode kModes[] = {{0, 8}, {0, 16}, {0, 32}, {1, 16}, {1, 32}};

// The benchmark's argument picks the mode from kModes.
inline void ModeArgs(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < 5; ++i) b->Arg(i);
    b->ArgName("mode(DD8,DD16,DD32,D3D16,D3D32)");
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A 256-colour table stepping by `step`; colour 0 is the magenta key.
inline std::vector<uint32_t> SteppedPalette(uint32_t step) {
    std::vector<uint32_t> table(256);
    for (int i = 0; i < 256; ++i)
        table[static_cast<size_t>(i)] = static_cast<uint32_t>(i * step) & 0xFFFFFF;
    table[0] = 0xFF00FF;
    return table;
}

// A scratch folder, current while the object lives, holding bmp/plt/Palette.bmp made from
// `table`, with the layer started headless in `mode` on that palette and its transmit colour.
// On destruction the layer is released and the folder left and removed: surfaces made in it
// must be released first (a class holding this as its first member does so in its destructor).
class LayerFolder {
public:
    LayerFolder(const std::string& name, const Mode& mode, std::vector<uint32_t> table)
        : table_(std::move(table)) {
        dir_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        WriteFile("bmp/plt/Palette.bmp", EncodePaletteBitmap(table_));
        platform::video::SetHeadless(true);
        ok_ = DDInit(mode.d3d, 640, 480, mode.depth, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable,
                     71) &&
              DDLoadPaletteFromFile(PaletteTable, "bmp\\plt\\Palette.bmp") &&
              DDSetTransmitFromFile("bmp\\plt\\Palette.bmp");
    }
    ~LayerFolder() {
        DDRelease();
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    LayerFolder(const LayerFolder&) = delete;
    LayerFolder& operator=(const LayerFolder&) = delete;

    bool ok() const { return ok_; }
    // The palette's colours, for the pictures written beside it.
    const std::vector<uint32_t>& table() const { return table_; }

private:
    std::vector<uint32_t> table_;
    std::filesystem::path dir_, previous_;
    bool ok_ = false;
};

// Runs `draw(scene)` once an iteration on a Scene made for the argument's mode; false (the run
// marked skipped) when the layer did not start.
template <typename Scene, typename Draw>
bool RunInScene(benchmark::State& state, Draw draw) {
    Scene scene(kModes[state.range(0)]);
    if (!scene.ok()) {
        state.SkipWithError("layer start failed");
        return false;
    }
    for (auto _ : state) {
        draw(scene);
        benchmark::ClobberMemory();
    }
    return true;
}

}  // namespace bench
