#pragma once
// The option scene: the user's window colour set, BGM switch, sound-effect level, ranking
// registration mode and ranking name. Colour and level act while they are edited, the BGM
// switch when the scene is left; leaving always writes the options file.
#include <cstdint>
#include <vector>

#include "frontend/front_scene.h"
#include "gfx/dd_types.h"

class cOptionScene final : public cFrontScene {
public:
    enum State : int { STATE_FADE_IN = 0, STATE_MAIN = 1, STATE_FADE_OUT = 2 };
    enum Step : int { STEP_ENTRY = 0, STEP_CHOOSE = 1, STEP_EDIT = 2 };

    cOptionScene() : cFrontScene(SCENE_OPTION, kEdgesDecideCancel) {}
    ~cOptionScene() override;

    void Init() override;
    int FadeIn() override;
    int FadeOut() override;

    const std::vector<int>& Kinds() const { return m_Kinds; }

    // What leaving does to the music: the manager released when BGM was switched off, made
    // again when it was switched on; the remembered scene request is forgotten either way so
    // that the title's request plays.
    static void ApplyBgmSetting();

private:
    void RunState(int state) override;
    void StateMain();
    void Choose();
    void Edit();
    void BeginEdit(int kind);
    void Apply() const;
    void SetupScreen();
    void Draw();
    void Present();
    int RowY(int row) const { return 96 + 16 * row; }

    std::vector<int> m_Kinds;
    DDSURFACEDATA m_Work;
    bool m_bRedraw = false;
    // The value being edited, its range and its value before the edit.
    int32_t* m_pValue = nullptr;
    int m_nEditKind = 0;
    int32_t m_nMax = 0;
    int32_t m_nBefore = 0;
};
