#include "built_game.h"

#ifndef QUORVEX_GAME_DIR
#error "QUORVEX_GAME_DIR names the built default game folder"
#endif

namespace builtgame {

namespace fs = std::filesystem;

namespace {

// What the build writes into the game folder: qvgame's bitmaps, sounds, music and System.ini,
// and the record files. Only files are taken: the empty folders a start makes are not the game's.
const char* const kGameEntries[] = {"System.ini", "bmp", "wave", "bgm", "default"};

void CopyFiles(const fs::path& from, const fs::path& to) {
    if (fs::is_regular_file(from)) {
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        return;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        const fs::path target = to / fs::relative(entry.path(), from);
        fs::create_directories(target.parent_path());
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
}

}  // namespace

void CopyGameFiles(const fs::path& folder) {
    CopyGameFilesFrom(QUORVEX_GAME_DIR, folder);
}

void CopyGameFilesFrom(const fs::path& built, const fs::path& folder) {
    fs::create_directories(folder);
    for (const char* entry : kGameEntries) CopyFiles(built / entry, folder / entry);
    // The player's data folder starts as a copy of default/ (the build's own copy may hold what
    // a play saved into it).
    fs::remove_all(folder / "data");
    CopyFiles(built / "default", folder / "data");
}

}  // namespace builtgame
