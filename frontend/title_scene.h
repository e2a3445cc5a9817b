#pragma once
// The title scene: the project's title menu, which starts every mode of play (a new or a
// saved story game over the save-slot list, the challenge select, free play of a stage file,
// a replay, the options) or ends the program.
#include <vector>

#include "frontend/front_scene.h"
#include "frontend/slot_list_view.h"
#include "gfx/dd_types.h"

class cTitleScene final : public cFrontScene {
public:
    enum State : int {
        STATE_FADE_IN = 0,
        STATE_MENU = 1,
        STATE_NEW_GAME = 2,
        STATE_CONTINUE = 3,
        STATE_FADE_OUT = 4,
    };

    cTitleScene() : cFrontScene(SCENE_TITLE, kEdgesDecideCancel) {}
    ~cTitleScene() override;

    void Init() override;
    int FadeIn() override;
    int FadeOut() override;

    // The kinds of the visible entries, in menu order.
    const std::vector<int>& Kinds() const { return m_Kinds; }
    const SlotListView& Slots() const { return m_Slots; }

private:
    void RunState(int state) override;
    void StateMenu();
    void StateNewGame();
    void StateContinue();
    // The slot-list states' shared part: the list opened on entry, moves, cancel, drawing.
    // Returns the chosen slot on a decide press, else -1.
    int RunSlotList();
    void Decide(int kind);
    void Draw();
    void BuildMenuSurface();
    void DrawMenu();

    std::vector<int> m_Kinds;
    int m_nMenuX = 192;
    SlotListView m_Slots;
    DDSURFACEDATA m_Menu;
    bool m_bRedrawMenu = false;
};
