#include "frontend/front_scene.h"

#include <vector>

#include "app/input.h"
#include "app/scene_fade.h"
#include "app/scene_manager.h"
#include "base/close_request.h"
#include "base/guarded_access.h"
#include "data/system/system_data.h"
#include "gfx/dd.h"
#include "gfx/menu_cursor.h"

int cFrontScene::Tick() {
    cInput& pad = Pad();
    pad.UpdateKeyRepeat();
    pad.UpdateKeyEdges(m_nEdgeMask);
    if (!BeginTick()) return 0;
    RunState(m_nState);
    return 0;
}

bool cFrontScene::StartInit(int bgmSlot, std::initializer_list<int> surfaces) {
    SceneManager.RequestSceneBgm(cVector::At(SystemData.SceneBgm, bgmSlot),
                                 cVector::At(SystemData.SceneBgmLoop, bgmSlot), bgmSlot);
    const std::vector<int> entries(surfaces);
    const bool loaded =
        DDLoadSurfaces(FixedSurface, entries.data(), static_cast<int>(entries.size()));
    MenuCursor.Reset();
    if (!loaded) RequestAppCloseForFailure();
    return loaded;
}

bool cFrontScene::FadeInStep() {
    return SceneFadeInStep();
}

bool cFrontScene::FadeOutStep() {
    if (!SceneFadeOutStep()) return false;
    FinishSceneFadeOut(m_nKind);
    return true;
}

cInput& cFrontScene::Pad() {
    return cVector::At(InputDevices, 0);
}

int cFrontScene::Dir() {
    return Pad().m_nDir;
}

int cFrontScene::Buttons() {
    return Pad().m_nButton;
}

bool CreateWorkSurface(DDSURFACEDATA* sd, int width, int height) {
    DDReleaseSurface(sd);
    if (DDCreateSurface(sd, width, height, 1, DDMEMORY_SYSTEM, DTMEMORYTYPE_VIDEO_RT, 0, 0))
        return true;
    RequestAppCloseForFailure();
    return false;
}
