#include "app/scene.h"

#include "base/message_box.h"
#include "base/report_log.h"

void ReportSceneThrow(const char* text) {
    FatalErrorF("%s", text);
}

void ReportSceneOutOfMemory() {
    OutOfMemoryQuit();
}

bool cScene::BeginTick() {
    if (m_nState == -1) {
        m_bInitFailed = !RunSceneGuarded([this] { Init(); });
        m_nState = 0;
    }
    return !m_bInitFailed;
}
