#include "app/game_loop.h"

#include "app/app_globals.h"
#include "app/frame_rest.h"
#include "app/scene_manager.h"
#include "base/close_request.h"
#include "base/report_log.h"
#include "base/worker_thread.h"

unsigned GameLoop(void*) {
    for (;;) {
        if (cThread::QuitRequested()) {
            WriteGameLog("GameLoop WM_QUIT!");
            return 1;
        }
        if (RestWhileInactive()) continue;
        bool ok;
        {
            cThread::FrameScope frame;
            // Stopped while held at the frame's start (a close the player confirmed).
            if (cThread::QuitRequested()) continue;
            ok = SceneManager.RunFrame();
        }
        if (!ok) {
            RequestAppCloseForFailure();
            return 1;
        }
    }
}

bool StartGameThread() {
    bAppReady.store(1);
    if (thGame.Start(GameLoop, nullptr)) return true;
    WriteReport("thGame : the game thread cannot be started");
    return false;
}
