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
    // Title menu entry kinds: positions in the project's title menu.
    enum EntryKind : int {
        ENTRY_NEW_GAME = 0,
        ENTRY_CONTINUE = 1,
        ENTRY_CHALLENGE = 2,
        ENTRY_FREE_PLAY = 3,
        ENTRY_REPLAY = 4,
        ENTRY_OPTION = 5,
        ENTRY_QUIT = 6,
    };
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
    int MenuX() const { return m_nMenuX; }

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
