#include "app/frame_rest.h"

#include <cstdint>

#include "app/app_globals.h"
#include "app/scene_kinds.h"
#include "base/close_request.h"
#include "base/signal_close.h"
#include "base/worker_thread.h"

namespace {

// Short enough that a frame follows the focus's return without a visible delay.
constexpr uint32_t kRestSliceMs = 5;

bool CloseOnItsWay() {
    return IsAppCloseRequested() || AppClosedBySignal() || PlaySceneQuitRequested() ||
           ModalLoopQuitRequested() || cThread::QuitRequested();
}

}  // namespace

bool FramesRest() {
    return bAppActive.load() == 0 && !CloseOnItsWay();
}

bool RestWhileInactive() {
    if (!FramesRest()) return false;
    // A modal loop rests inside its starter's frame: resting counts as parked, so a dialog of
    // the window thread (the question of a close) need not wait for a frame that is not coming.
    cThread::BlockedScope resting;
    cThread::SleepOrQuit(kRestSliceMs);
    return true;
}
