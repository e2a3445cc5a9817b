#include "app/scene_fade.h"

#include "app/scene_manager.h"
#include "gfx/dd.h"
#include "gfx/menu_cursor.h"

bool SceneFadeInStep() {
    return DDFadeIn(BasePaletteTable, 0, 255, 0, 0, 0, SceneManager.m_nFadeStep, PaletteTable,
                    false);
}

bool SceneFadeOutStep() {
    return DDFadeOut(BasePaletteTable, 0, 255, 0, 0, 0, SceneManager.m_nFadeStep, PaletteTable,
                     false);
}

void FinishSceneFadeOut(int ownKind) {
    DDClear(&BackBuffer, kClearColour);
    MenuCursor.Reset();
    SceneManager.m_nPrevKind = ownKind;
    SceneManager.m_nKind.store(SceneManager.m_nNextKind);
}

void RequestNextScene(int kind) {
    SceneManager.m_nNextKind = kind;
}
