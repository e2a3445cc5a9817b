#pragma once
// What the fuzz targets that play share: a copy of the built default game in a scratch folder,
// made once; one input's files written into it (and put back before the next input); the
// input's keys as an input script; the whole program run headless in that folder for a few
// hundred frames, as qvplay runs it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "play/play_scene.h"
#include "program/headless_run.h"
#include "program/wiring.h"

#ifndef QUORVEX_GAME_DIR
#error "QUORVEX_GAME_DIR names the built default game folder"
#endif

namespace fuzz_play {

namespace fs = std::filesystem;

inline uint32_t SeedOne() {
    return 1;
}

class GameFolder {
public:
    static GameFolder& Get() {
        static GameFolder folder;
        return folder;
    }
    const fs::path& Path() const { return dir_; }

    // Writes `size` bytes over the game's file `relative` (with '/'); the first write of a file
    // keeps its shipped bytes for Restore.
    void Replace(const std::string& relative, const uint8_t* data, size_t size) {
        const fs::path path = dir_ / relative;
        if (!saved_.count(relative)) saved_[relative] = Read(path);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The shipped files back, and nothing left of what the last run wrote for the user.
    void Restore() {
        for (const auto& [relative, bytes] : saved_) {
            const fs::path path = dir_ / relative;
            if (bytes.existed)
                std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.text;
            else
                fs::remove(path);
        }
        saved_.clear();
        std::error_code ignored;
        fs::remove_all(dir_ / "user_data", ignored);
    }

private:
    struct Saved {
        bool existed = false;
        std::string text;
    };
    static Saved Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return {};
        return {true, std::string(std::istreambuf_iterator<char>(in), {})};
    }

    // One folder per process in the system temporary folder, removed at exit (a run ended by a
    // crash leaves it for the finding to be looked at).
    GameFolder()
        : dir_(fs::temp_directory_path() / ("quorvex-fuzz-play-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::copy(QUORVEX_GAME_DIR, dir_, fs::copy_options::recursive);
        fs::copy(dir_ / "default", dir_ / "data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ~GameFolder() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
    std::map<std::string, Saved> saved_;
};

// One input script line per byte: held for 1..8 frames, any of the arrows and the four
// action keys (nothing at all now and then).
inline std::string KeyScript(const uint8_t* data, size_t size) {
    static const char* const kKeys[] = {"Left", "Right", "Up", "Down", "Z", "X", "C", "V"};
    std::string script;
    for (size_t i = 0; i < size; ++i) {
        const int frames = 1 + (data[i] & 7);
        std::string keys;
        const int held = data[i] >> 3;  // five bits: two keys of eight, or none
        if (held >= 2) {
            keys = kKeys[held & 7];
            if (held & 0x10) keys += std::string("+") + kKeys[(held >> 1) & 7];
        }
        script += std::to_string(frames) + " " + (keys.empty() ? "-" : keys) + "\n";
    }
    return script;
}

// Runs the program in the game folder for at most `frames` frames with the input script
// `keys`, then restores the folder. `commandLine` names a stage to start directly; `afterInit`
// chooses the scene to begin with (as qvplay does).
inline HeadlessResult Play(const std::string& commandLine, const std::string& keys, uint64_t frames,
                           const std::function<bool()>& afterInit = {}) {
    GameFolder& game = GameFolder::Get();
    const fs::path dir = game.Path();
    {
        std::ofstream(dir / "keys.qvin", std::ios::trunc) << keys;
        // Every box and dialog is answered with its default.
        std::ofstream(dir / "answers.txt", std::ios::trunc);
    }
    static const bool once = [&] {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        ::setenv("QUORVEX_FRAME_CLOCK", "fast", 1);
        ::setenv("QUORVEX_TRACE_PIX", "0", 1);
        ::setenv("QUORVEX_INSTANCE_LOCK", (dir / "instance.lock").c_str(), 1);
        ::setenv("QUORVEX_INPUT_SCRIPT", (dir / "keys.qvin").c_str(), 1);
        ::setenv("QUORVEX_DIALOG_SCRIPT", (dir / "answers.txt").c_str(), 1);
        ::unsetenv("QUORVEX_TRACE");
        if (::chdir(dir.c_str()) != 0) std::abort();
        InstallWiring();
        SetStageSeedSource(&SeedOne);
        return true;
    }();
    (void)once;
    const HeadlessResult result = RunPlayerHeadless(commandLine, frames, {}, afterInit);
    game.Restore();
    return result;
}

}  // namespace fuzz_play
