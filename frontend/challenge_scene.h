#pragma once
// The challenge select: the numbered challenge stages with their clear marks and best
// scores, the ranking tables of the stage under the cursor on request, and the start of the
// chosen stage. The list reopens on the row and page it was left on.
#include <cstdint>
#include <string>

#include "frontend/front_scene.h"
#include "gfx/dd_types.h"

// "data\stg4\c" + two digits of stage n + "-1.stg4".
std::string ChallengeStageFileName(int n);

class cChallengeScene final : public cFrontScene {
public:
    enum State : int { STATE_FADE_IN = 0, STATE_SELECT = 1, STATE_FADE_OUT = 2 };

    cChallengeScene() : cFrontScene(SCENE_CHALLENGE, kEdgesAllFour) {}
    ~cChallengeScene() override;

    void Init() override;
    int FadeIn() override;
    int FadeOut() override;

    int First() const { return m_nFirst; }
    int Count() const { return m_nCount; }
    int Rows() const { return m_nRows; }

private:
    void RunState(int state) override;
    void StateSelect();
    void StartStage(int row);
    void UpdatePage();
    void PreviewStage(int n);
    void RankingButtons();
    void SetupScreen();
    void Draw();
    void Present();

    int m_nFirst = 0;
    int m_nCount = 0;
    int m_nRows = 0;
    DDSURFACEDATA m_Work;
    bool m_bRedraw = false;
};
