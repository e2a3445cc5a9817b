// The play scene's sound requests. Ids 0..16 are the system sounds, n + 16 sound-database
// entry n; both go to the window thread through the one system-sound request.
#include "app/system_sound.h"
#include "base/report_log.h"
#include "play/play_scene.h"

void cPlayScene::PlaySystemSound(int id) {
    ::PlaySystemSound(id);
}

void cPlayScene::PlayUserSound(int number) {
    const auto entry = static_cast<int16_t>(number);
    if (entry == 0) return;
    // A negative entry would land on a system sound's id: refused.
    if (entry < 0) {
        WriteGameLogF("sound %d refused", static_cast<int>(entry));
        return;
    }
    ::PlaySystemSound(entry + 16);
}
