#include "play/replay_save_key.h"

#include <utility>

#include "base/report_log.h"
#include "data/stage/replay.h"
#include "data/system/system_sounds.h"
#include "platform/input_devices.h"

namespace {

ReplaySaveKeyPort g_port;
int g_emptyCountdown = 0;

constexpr int kVkF1 = 0x70;
constexpr int kVkF2 = 0x71;

}  // namespace

ReplaySaveKeyPort SetReplaySaveKeyPort(ReplaySaveKeyPort port) {
    g_emptyCountdown = 0;
    return std::exchange(g_port, port);
}

int CheckReplaySaveKey() {
    if ((g_port.playingReplay && g_port.playingReplay()) ||
        (g_port.replaysOn && !g_port.replaysOn())) {
        return 0;
    }
    if (g_emptyCountdown > 0) --g_emptyCountdown;
    int buffer;
    if (platform::GetAsyncKeyState(kVkF1) & 0x8000) {
        buffer = 0;
    } else if (platform::GetAsyncKeyState(kVkF2) & 0x8000) {
        buffer = 1;
    } else {
        return 0;
    }
    if (ReplayBuffer(buffer).Empty()) {
        if (g_emptyCountdown <= 0) {
            if (g_port.playSystemSound) g_port.playSystemSound(SE_REFUSE);
            g_emptyCountdown = 60;
        }
        return 0;
    }
    if (g_port.playSystemSound) g_port.playSystemSound(SE_DECIDE);
    if (g_port.requestSave) {
        g_port.requestSave(buffer);
    } else {
        WriteReport("replay %d: no play scene saves replays", buffer);
    }
    return 1;
}
