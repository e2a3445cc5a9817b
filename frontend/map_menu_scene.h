#pragma once
// The world-map menu, opened by cancel on the world map: save the story progress into a save
// slot, switch auto-save on or off, go back to the map, or return to the title.
#include <vector>

#include "frontend/front_scene.h"
#include "frontend/slot_list_view.h"

class cMapMenuScene final : public cFrontScene {
public:
    // Menu entry kinds: positions in the project's world-map menu.
    enum EntryKind : int { ENTRY_SAVE = 0, ENTRY_AUTO_SAVE = 1, ENTRY_BACK = 2, ENTRY_TITLE = 3 };
    enum State : int {
        STATE_FADE_IN = 0,
        STATE_MENU = 1,
        STATE_SAVE = 2,
        STATE_AUTO_SAVE = 3,
        STATE_BACK_TO_MAP = 4,
        STATE_TO_TITLE = 5,
        STATE_FADE_OUT = 6,
    };

    cMapMenuScene() : cFrontScene(SCENE_MAPMENU, kEdgesDecideCancel) {}

    void Init() override;
    int FadeIn() override;
    int FadeOut() override;

    const std::vector<int>& Kinds() const { return m_Kinds; }
    const SlotListView& Slots() const { return m_Slots; }

private:
    void RunState(int state) override;
    void StateMenu();
    void StateSave();
    void StateSaveConfirm();
    void StateAutoSave();
    void StateToTitle();
    void BackToMenu();
    void Draw();
    void DrawMenu();
    void DrawTotal();

    std::vector<int> m_Kinds;
    SlotListView m_Slots;
    int m_nChosenSlot = 0;
};
