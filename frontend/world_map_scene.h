#pragma once
// The world map of story mode: the hero walks cell by cell; a node's first entry whose
// conditions hold is its active entry; stepping onto an active stage entry starts it at once
// or waits for the decide button, and a two-row confirmation hands the stage to the play
// scene. Cancel opens the world-map menu. Lives, the entry's title and best total and its
// ranking tables are shown over the map.
#include <cstdint>
#include <string>

#include "frontend/front_scene.h"
#include "gfx/dd_types.h"

struct cWorldMapNode;
struct cWorldMapStage;

// The cell index of (x, y) in the world map's grid: x kept inside the map, a row above the
// map gives x alone, a row below it the last row.
int32_t WorldMapCellIndex(int32_t x, int32_t y);

// The lives window of the map's top-right corner: one 16-dot cell for the icon and one per
// digit ("∞" for unlimited lives), its right edge at x 621.
struct LivesWindow {
    int x = 0;
    int width = 0;
    std::string text;  // CP932
};
LivesWindow LivesWindowFor(int32_t lives);

class cWorldMapScene final : public cFrontScene {
public:
    enum State : int { STATE_FADE_IN = 0, STATE_MAP = 1, STATE_CONFIRM = 2, STATE_FADE_OUT = 3 };
    // Facing of the hero on the map.
    enum Facing : int { FACE_DOWN = 0, FACE_UP = 1, FACE_LEFT = 2, FACE_RIGHT = 3 };

    cWorldMapScene() : cFrontScene(SCENE_WORLDMAP, kEdgesAllFour) {}
    ~cWorldMapScene() override;

    void Init() override;
    int FadeIn() override;
    int FadeOut() override;

    int CursorX() const { return m_nX; }
    int CursorY() const { return m_nY; }
    int Facing() const { return m_nFacing; }
    const cWorldMapStage* Entry() const { return m_pEntry; }

    // The first entry of `node` whose conditions hold for the progress, or null.
    static const cWorldMapStage* FindActiveEntry(const cWorldMapNode* node);
    static bool IsCleared(const cWorldMapStage* entry);
    static bool NeedsButton(const cWorldMapStage* entry);

private:
    void RunState(int state) override;
    void StateMap();
    void StateConfirm();
    void MoveCursor(int dirBits);
    void SetView();
    void FindEntryHere();
    // The cursor on (x, y), the progress following it, the map redrawn when the view moved.
    void PlaceCursor(int x, int y);
    bool StageEntryHere() const;
    void PreviewEntry();
    void PrepareStage(const char* loadedPath);
    void RankingButtons();
    void LeaveConfirmation();
    void BuildRankingSurface();
    void DrawRanking();
    void Draw(bool overlays);
    void DrawMapSurface();
    void DrawHero();
    void DrawLives();

    int m_nX = 0, m_nY = 0;            // cursor cell
    int m_nSavedX = 0, m_nSavedY = 0;  // the cell before the last accepted move
    int m_nViewX = 0, m_nViewY = 0;    // cell of the view's top-left corner
    int m_nFacing = FACE_DOWN;
    const cWorldMapNode* m_pNode = nullptr;
    const cWorldMapStage* m_pEntry = nullptr;
    int m_nPreviewX = -1, m_nPreviewY = -1;
    int32_t m_nBest = 0;
    bool m_bLoaded = false;
    std::string m_strLoaded;  // the file of the stage the confirmation loaded
    int m_nHeroFrame = 0;
    DDSURFACEDATA m_Map;
    DDSURFACEDATA m_Ranking;
    bool m_bRedrawMap = false;
    bool m_bRedrawRanking = false;
};
