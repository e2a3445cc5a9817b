// A damaged replay file chosen at the title and played back by the whole program for a few
// hundred frames: it is refused or played, never a crash, never a wrapped integer. The first
// 16 bytes are the live keys (waits and messages of the playback close with them); the rest is
// the replay file.
#include <cstddef>
#include <cstdint>

#include "app/app_globals.h"
#include "app/scene_manager.h"
#include "data/system/system_tables.h"
#include "frontend/game_start.h"
#include "play/replay_playback.h"
#include "tests/fuzz/headless_play.h"

namespace {

constexpr size_t kKeyBytes = 16;
constexpr uint64_t kFrames = 400;
const char* const kReplay = "user_data/rpl4/fuzz.rpl4_842";

// The title's replay choice, made before the first frame.
bool ChooseReplayAtTitle() {
    SetGameType(GAMETYPE_REPLAY);
    SceneManager.m_nTitleChoice = TITLE_REPLAY;
    if (!StartReplayFile(kReplay)) return false;
    bDirectStage = 0;
    SceneManager.m_nPrevKind = SCENE_TITLE;
    SceneManager.m_nKind = SCENE_PLAY;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kKeyBytes) return 0;
    fuzz_play::GameFolder::Get().Replace(kReplay, data + kKeyBytes, size - kKeyBytes);
    fuzz_play::Play("", fuzz_play::KeyScript(data, kKeyBytes), kFrames, ChooseReplayAtTitle);
    return 0;
}
