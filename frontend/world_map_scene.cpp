#include "frontend/world_map_scene.h"

#include <algorithm>
#include <string>

#include "app/colour_cycle.h"
#include "app/ranking_draw.h"
#include "app/scene_fade.h"
#include "app/scene_manager.h"
#include "app/system_sound.h"
#include "app/text_window.h"
#include "audio/direct_sound.h"
#include "base/close_request.h"
#include "base/cp932_text.h"
#include "base/format_string.h"
#include "base/guarded_access.h"
#include "base/number_text.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/ranking_file.h"
#include "data/user/save_slots.h"
#include "data/user/user_data.h"
#include "data/worldmap/world_map.h"
#include "frontend/front_draw.h"
#include "frontend/game_start.h"
#include "frontend/stage_load.h"
#include "frontend/stage_starter.h"
#include "gfx/dd.h"
#include "gfx/font.h"
#include "gfx/menu_cursor.h"
#include "platform/text_encoding.h"
#include "play/play_draw_surfaces.h"

namespace {

constexpr int kCell = 32;
constexpr int kViewColumns = 20;
constexpr int kViewRows = 15;
constexpr int kHeroColumn = 9;  // the hero's cell of the view, drawn at (288, 224)
constexpr int kHeroRow = 7;
constexpr int kHeroX = kHeroColumn * kCell;
constexpr int kHeroY = kHeroRow * kCell;
constexpr int kConfirmY = 260;
constexpr int kConfirmCentre = 304;
constexpr int kRankingX = 367;
constexpr int kRankingY = 64;

bool RankingsOn() {
    return cVector::At(SystemData.RankRules, GAMETYPE_STORY).bRanking != 0;
}

}  // namespace

int32_t WorldMapCellIndex(int32_t x, int32_t y) {
    x = std::clamp(x, 0, std::max(WorldMap.nWidth - 1, 0));
    if (y < 0) return x;
    y = std::min(y, WorldMap.nHeight - 1);
    return x + (y << WorldMap.nPitchShift);
}

cWorldMapScene::~cWorldMapScene() {
    DDReleaseSurface(&m_Map);
    DDReleaseSurface(&m_Ranking);
}

const cWorldMapStage* cWorldMapScene::FindActiveEntry(const cWorldMapNode* node) {
    if (!node) return nullptr;
    return node->FindActiveStage(UserData.ClearFlags, UserData.Variables, UserData.nResultTotal);
}

bool cWorldMapScene::IsCleared(const cWorldMapStage* entry) {
    if (!entry) return false;
    const int32_t flag = entry->nStageNumber;
    return flag >= 0 && static_cast<size_t>(flag) < UserData.ClearFlags.size() &&
           UserData.ClearFlags[static_cast<size_t>(flag)] != 0;
}

bool cWorldMapScene::NeedsButton(const cWorldMapStage* entry) {
    return entry && (entry->bButtonOnly != 0 || IsCleared(entry));
}

void cWorldMapScene::Init() {
    // The map names its own background picture in place of the default one.
    if (!WorldMap.strBackPicture.empty())
        SurfaceFileTable[FS_WORLD_BACK].szFile = WorldMap.strBackPicture;
    if (!StartInit(1, {FS_WORLD_BACK, FS_WORLD_MAP_CHIP, FS_WORLD_EVENT, FS_ACCESSORY, FS_WINDOW}))
        return;
    if (!CreateWorkSurface(&m_Map, 640, 480)) return;
    UserData.RecalcResultTotal(WorldMap);
    m_nX = UserData.nMapX;
    m_nY = UserData.nMapY;
    SetView();
    m_nFacing = UserData.nMapFacing;
    FindEntryHere();
    m_nSavedX = m_nX;
    m_nSavedY = m_nY;
    BuildRankingSurface();
    if (StageEntryHere()) {
        PreviewEntry();
        m_nPreviewX = m_nX;
        m_nPreviewY = m_nY;
    }
    // Back from a stage with auto-save on: the progress goes to its slot at once.
    if (UserData.bAutoSave != 0 && SceneManager.m_nPrevKind == SCENE_PLAY)
        SaveStorySlot(UserData.nSlot, UserData);
    DrawMapSurface();
}

void cWorldMapScene::SetView() {
    const int viewX = m_nX - kHeroColumn, viewY = m_nY - kHeroRow;
    if (viewX != m_nViewX || viewY != m_nViewY) m_bRedrawMap = true;
    m_nViewX = viewX;
    m_nViewY = viewY;
}

void cWorldMapScene::FindEntryHere() {
    m_pNode = WorldMap.FindNodeAt(m_nX, m_nY);
    m_pEntry = FindActiveEntry(m_pNode);
}

bool cWorldMapScene::StageEntryHere() const {
    return m_pEntry && m_pEntry->nKind == WMSTAGE_WORLD;
}

void cWorldMapScene::PlaceCursor(int x, int y) {
    m_nX = x;
    m_nY = y;
    SetView();
    FindEntryHere();
    // The progress follows the hero, so that a save or a return to the map finds it here.
    UserData.nMapX = m_nX;
    UserData.nMapY = m_nY;
}

void cWorldMapScene::MoveCursor(int dirBits) {
    if (!(dirBits & kDirAny)) return;
    UserData.nMapPrevX = m_nX;
    UserData.nMapPrevY = m_nY;
    const int fromX = m_nX, fromY = m_nY;
    int x = m_nX, y = m_nY, facing = m_nFacing;
    if (dirBits & kDirLeft) {
        --x;
        facing = FACE_LEFT;
    } else if (dirBits & kDirRight) {
        ++x;
        facing = FACE_RIGHT;
    } else if (dirBits & kDirUp) {
        --y;
        facing = FACE_UP;
    } else {
        ++y;
        facing = FACE_DOWN;
    }
    x = std::clamp(x, 0, std::max(WorldMap.nWidth - 1, 0));
    y = std::clamp(y, 0, std::max(WorldMap.nHeight - 1, 0));
    const cWorldMapStage* entry = FindActiveEntry(WorldMap.FindNodeAt(x, y));
    const bool wall = entry && entry->nKind == WMSTAGE_WALL;
    const bool impassable = !entry && WorldMap.ChipOf(WorldMap.CellAt(x, y)).bImpassable != 0;
    // The hero turns toward a blocked cell too; the progress keeps the facing of a move.
    m_nFacing = facing;
    if (wall || impassable) return;
    UserData.nMapFacing = facing;
    m_nSavedX = fromX;
    m_nSavedY = fromY;
    PlaceCursor(x, y);
}

void cWorldMapScene::PreviewEntry() {
    const cWorldMapStage& entry = *m_pEntry;
    UserData.SetNextStageName(entry.strStageFile.c_str(), entry.bNumbered, entry.nNumberA,
                              entry.nNumberB);
    m_nBest = UserData.GetStageResult(UserData.strRankName);
    if (SceneManager.m_bRanking != 0) {
        LoadRanking(RankingSet, SceneManager.m_nGameType, UserData.strRankName);
        UserData.StepRankingGenre(SceneManager.m_nGameType, 0);
        m_bRedrawRanking = true;
    }
}

void cWorldMapScene::PrepareStage(const char* loadedPath) {
    const cWorldMapStage& entry = *m_pEntry;
    UserData.nMapEntry = WorldMapEntryIndex(WorldMap, m_pEntry);
    UserData.SetNextStageName(loadedPath, entry.bNumbered, entry.nNumberA, entry.nNumberB);
    UserData.nStageIndex = entry.nStageNumber;
    UserData.nStageNumber = 1;
    if (cVector::At(SystemData.UnlimitedByType, GAMETYPE_STORY) != 0)
        UserData.nStartLives = UNLIMITED_LIVES;
    else if (SystemData.bLivesCarry != 0)
        UserData.nStartLives = UserData.nLives + 1;
    else
        UserData.nStartLives = cVector::At(SystemData.LivesByType, GAMETYPE_STORY);
    UserData.bChallengeStart = 0;
}

void cWorldMapScene::RunState(int state) {
    switch (state) {
        case STATE_FADE_IN:
            FadeIn();
            break;
        case STATE_MAP:
            StateMap();
            break;
        case STATE_CONFIRM:
            StateConfirm();
            break;
        default:
            FadeOut();
            break;
    }
}

int cWorldMapScene::FadeIn() {
    Draw(UserData.bMapRetreat == 0);
    if (!FadeInStep()) return 0;
    m_nState = STATE_MAP;
    if (!StageEntryHere()) return 0;
    if (UserData.bMapRetreat != 0) {
        // Back from a stage left for the map: the hero steps off an entry not cleared yet.
        UserData.bMapRetreat = 0;
        if (!IsCleared(m_pEntry)) PlaceCursor(UserData.nMapPrevX, UserData.nMapPrevY);
        return 0;
    }
    if (SceneManager.m_nPrevKind == SCENE_MAPMENU || IsCleared(m_pEntry) || NeedsButton(m_pEntry))
        return 0;
    if (!PlaySceneAvailable()) return 0;
    std::string loaded;
    if (!LoadStageForPlay(m_pEntry->strStageFile, &loaded)) {
        RequestAppCloseForFailure();
        return 0;
    }
    PrepareStage(loaded.c_str());
    UserData.nMapPrevX = m_nX;
    UserData.nMapPrevY = m_nY;
    PlaySurfaces::StartStagePrefetch();
    RequestNextScene(SCENE_PLAY);
    m_nState = STATE_FADE_OUT;
    return 0;
}

int cWorldMapScene::FadeOut() {
    Draw(true);
    FadeOutStep();
    return 0;
}

void cWorldMapScene::RankingButtons() {
    if (Buttons() & kButtonThird) {
        if (RankingsOn()) {
            PlaySystemSound(SE_PAGE);
            UserData.bRankView = UserData.bRankView ? 0 : 1;
            m_bRedrawRanking = true;
        } else if (UserData.bRankView != 0) {
            UserData.bRankView = 0;
            m_bRedrawRanking = true;
        }
    }
    if ((Buttons() & kButtonFourth) && RankingsOn()) {
        if (SystemData.CountRankingGenres(GAMETYPE_STORY) >= 2) {
            PlaySystemSound(SE_PAGE);
            UserData.StepRankingGenre(GAMETYPE_STORY, 1);
        }
        m_bRedrawRanking = true;
    }
}

void cWorldMapScene::StateMap() {
    MoveCursor(Dir());
    if (Dir() & kDirAny) PlaySystemSound(SE_CURSOR);
    FindEntryHere();
    if (StageEntryHere()) {
        if (m_nX != m_nPreviewX || m_nY != m_nPreviewY) {
            PreviewEntry();
            m_nPreviewX = m_nX;
            m_nPreviewY = m_nY;
        }
        bool confirm = !NeedsButton(m_pEntry);
        if (!confirm && (Buttons() & kButtonDecide)) {
            // A cleared entry that cannot be entered again ignores the press, this frame
            // draws nothing.
            if (IsCleared(m_pEntry) && m_pEntry->bReenter == 0) return;
            confirm = true;
        }
        if (confirm) {
            // Stepping onto an entry wins over a cancel pressed in the same frame.
            MenuCursor.Push(0);
            m_nStep = 0;
            m_nState = STATE_CONFIRM;
            return;
        }
        RankingButtons();
    }
    if (Buttons() & kButtonCancel) {
        PlaySystemSound(SE_MENU);
        RequestNextScene(SCENE_MAPMENU);
        m_nState = STATE_FADE_OUT;
        return;
    }
    Draw(true);
}

void cWorldMapScene::LeaveConfirmation() {
    PlaySurfaces::DropStagePrefetch();
    MenuCursor.Pop(cMenuCursor::kPopKeep);
    // An entry that started by stepping on it puts the hero back on the cell it came from,
    // or the confirmation would open again at once.
    if (!NeedsButton(m_pEntry)) PlaceCursor(m_nSavedX, m_nSavedY);
    m_nState = STATE_MAP;
}

void cWorldMapScene::StateConfirm() {
    if (m_nStep == 0) {
        PlaySystemSound(SE_DECIDE);
        m_bLoaded = LoadStageForPlay(m_pEntry->strStageFile, &m_strLoaded);
        // Prepared while the player answers, so the fade after a yes finds it mostly done.
        if (m_bLoaded && GetStageStarter().CanPlay()) PlaySurfaces::StartStagePrefetch();
        MenuCursor.Top()->row = 1;
        m_nStep = 1;
    }
    const int x = SystemData.GetTextWindowX(kConfirmCentre, SYSTEXT_CHALLENGE_FIRST, 2, 1);
    MenuCursor.Move(Dir(), x, kConfirmY, 0, 16, 1, 2);
    PlayCursorSound(Dir(), 2);
    if (Buttons() & kButtonDecide) {
        PlaySystemSound(SE_DECIDE);
        if (MenuCursor.Top()->row == 0 && m_bLoaded && PlaySceneAvailable()) {
            UserData.nMapFacing = m_nFacing;
            PrepareStage(m_strLoaded.c_str());
            PlaySurfaces::StartStagePrefetch();
            RequestNextScene(SCENE_PLAY);
            m_nState = STATE_FADE_OUT;
            return;
        }
        LeaveConfirmation();
        return;
    }
    if (Buttons() & kButtonCancel) {
        PlaySystemSound(SE_CANCEL);
        LeaveConfirmation();
        return;
    }
    RankingButtons();
    Draw(true);
    DrawTextWindow(&BackBuffer, x, kConfirmY, SYSTEXT_CHALLENGE_FIRST, 2, 1);
    const MenuCursorLevel& cursor = *MenuCursor.Top();
    DrawListCursor(cursor.x, cursor.y);
}

void cWorldMapScene::BuildRankingSurface() {
    if (!CreateWorkSurface(&m_Ranking, 272, 352)) return;
    DrawRanking();
}

void cWorldMapScene::DrawRanking() {
    m_bRedrawRanking = false;
    DDClear(&m_Ranking, 0);
    DrawRankingTable(RankingSet, UserData.nGenre, &m_Ranking, 0, 0, -1);
}

void cWorldMapScene::DrawMapSurface() {
    m_bRedrawMap = false;
    DDFillRect(&m_Map, 0, 0, 640, 480, static_cast<uint32_t>(WorldMap.nBackColor));
    if (WorldMap.bBackPicture != 0) {
        // A view left of or above the map moves the picture instead of reading before it.
        const int sx = m_nViewX * kCell, sy = m_nViewY * kCell;
        DrawCell(&m_Map, std::max(-sx, 0), std::max(-sy, 0), 640, 480, &FixedSurface[FS_WORLD_BACK],
                 std::max(sx, 0), std::max(sy, 0));
    }
    DDSURFACEDATA* chips = &FixedSurface[FS_WORLD_MAP_CHIP];
    for (int row = 0; row < kViewRows; ++row) {
        for (int column = 0; column < kViewColumns; ++column) {
            const int x = m_nViewX + column, y = m_nViewY + row;
            if (x < 0 || y < 0 || x >= WorldMap.nWidth || y >= WorldMap.nHeight) continue;
            const int c = WorldMap.ChipOf(WorldMap.CellAt(x, y)).nPictureCell;
            DrawCell(&m_Map, column * kCell, row * kCell, kCell, kCell, chips, (c % 5) * kCell,
                     (c / 5) * kCell);
        }
    }
    DDSURFACEDATA* icons = &FixedSurface[FS_WORLD_EVENT];
    for (const cWorldMapNode& node : WorldMap.Nodes) {
        const cWorldMapStage* entry = FindActiveEntry(&node);
        if (!entry) continue;
        DrawCell(&m_Map, (node.nX - m_nViewX) * kCell, (node.nY - m_nViewY) * kCell, kCell, kCell,
                 icons, IsCleared(entry) ? kCell : 0, entry->nIconRow * kCell);
    }
}

void cWorldMapScene::DrawHero() {
    static constexpr int kSource[4][2] = {{0, 64}, {64, 64}, {64, 96}, {0, 96}};
    const int facing = std::clamp(m_nFacing, 0, 3);
    // Two steps of 40 frames each.
    const int step = ++m_nHeroFrame > 40 ? kCell : 0;
    if (m_nHeroFrame >= 80) m_nHeroFrame = 0;
    DrawCell(&BackBuffer, kHeroX, kHeroY, kCell, kCell, &FixedSurface[FS_ACCESSORY],
             kSource[facing][0] + step, kSource[facing][1]);
}

LivesWindow LivesWindowFor(int32_t lives) {
    LivesWindow window;
    const bool unlimited = lives == UNLIMITED_LIVES;
    window.width = ((unlimited ? 1 : CountDigits(lives)) + 1) * 16;
    window.x = 621 - window.width;
    window.text = unlimited ? SJ("∞") : std::to_string(lives);
    return window;
}

void cWorldMapScene::DrawLives() {
    const LivesWindow window = LivesWindowFor(UserData.nLives);
    Font& font = SysFont[1];
    font.DrawWindow(&BackBuffer, window.x, 17, window.width, 20);
    DrawCell(&BackBuffer, window.x, 19, 16, 16, &FixedSurface[FS_ACCESSORY], 0, 48);
    font.Draw(&BackBuffer, window.x + 16, 19, window.text);
}

void cWorldMapScene::Draw(bool overlays) {
    if (m_bRedrawMap) DrawMapSurface();
    DDBlt(&BackBuffer, 0, 0, 640, 480, &m_Map, 0, 0, 0);
    DrawHero();
    if (SystemData.bMapShowLives != 0) DrawLives();
    if (overlays && StageEntryHere()) {
        if (RankingsOn() && UserData.bRankView != 0) {
            if (m_bRedrawRanking) DrawRanking();
            DDBlt(&BackBuffer, kRankingX, kRankingY, m_Ranking.nWidth, m_Ranking.nHeight,
                  &m_Ranking, 0, 0, 1);
        }
        const bool best = SystemData.bMapShowTotal != 0 && m_nBest > 0;
        const int y = best ? 184 : 204;
        Font& font = SysFont[1];
        const std::string& title = m_pEntry->strTitle;
        if (!title.empty()) {
            const int chars = CountChars(title);
            font.DrawBox(&BackBuffer, kConfirmCentre - chars * 8, y, chars * 16, 16, title);
        }
        if (best) {
            std::string text;
            FormatString(text, "%s%d", cVector::At(SystemData.SystemTexts, SYSTEXT_SCORE).c_str(),
                         m_nBest);
            const int chars = CountChars(text);
            font.DrawBox(&BackBuffer, kConfirmCentre - chars * 8, y + 20, chars * 16, 16, text);
        }
    }
    CyclePaletteColors();
}
