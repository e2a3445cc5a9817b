#include "frontend/challenge_scene.h"

#include <algorithm>

#include "app/colour_cycle.h"
#include "app/ranking_draw.h"
#include "app/scene_fade.h"
#include "app/scene_manager.h"
#include "app/system_sound.h"
#include "audio/direct_sound.h"
#include "base/cp932_text.h"
#include "base/format_string.h"
#include "base/guarded_access.h"
#include "base/path_table.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/ranking_file.h"
#include "data/user/user_data.h"
#include "frontend/front_draw.h"
#include "frontend/game_start.h"
#include "frontend/stage_load.h"
#include "frontend/stage_starter.h"
#include "gfx/dd.h"
#include "gfx/font.h"
#include "gfx/menu_cursor.h"
#include "play/play_draw_surfaces.h"

namespace {

constexpr int kListX = 32;
constexpr int kListY = 160;
constexpr int kListRowHeight = 32;
constexpr int kRowsPerPage = 10;
constexpr int kRankingX = 292;
constexpr int kRankingY = 108;

bool RankingsOn() {
    return cVector::At(SystemData.RankRules, GAMETYPE_CHALLENGE).bRanking != 0;
}

// Centred on x 320 in `font`'s character cells.
void DrawCentred(Font& font, DDSURFACEDATA* dst, int y, const std::string& text) {
    font.Draw(dst, 320 - CountChars(text) * font.CellWidth() / 2, y, text);
}

}  // namespace

std::string ChallengeStageFileName(int n) {
    return StringPrintf("%s%02d-1.%s", PathTable[PATH_CHALLENGE_STAGE], n, ExtTable[EXT_STAGE]);
}

cChallengeScene::~cChallengeScene() {
    DDReleaseSurface(&m_Work);
}

void cChallengeScene::Init() {
    if (!StartInit(2, {FS_ACCESSORY, FS_WINDOW})) return;
    // The row and page the list was left on, kept inside the list as it is now.
    m_nFirst = std::max(SceneManager.m_nChallengePage, 0);
    UpdatePage();
    m_nFirst = std::clamp(m_nFirst, 0, std::max(m_nCount - 1, 0));
    UpdatePage();
    MenuCursorLevel& cursor = *MenuCursor.Top();
    cursor.row = std::clamp(SceneManager.m_nChallengeRow, 0, std::max(m_nCount - 1, 0));
    MenuCursor.MoveList(0, cMenuCursor::kAxisRow, &m_nFirst, kListY, kListRowHeight, kListX,
                        m_nRows, m_nCount, 1);
    if (m_nCount > 0) PreviewStage(cursor.row + 1);
    SetupScreen();
}

void cChallengeScene::UpdatePage() {
    const int32_t all = std::max(SystemData.nChallengeCount, 0);
    m_nCount =
        SystemData.bChallengeAllOpen != 0 ? all : std::clamp(UserData.nChallengeOpen, 0, all);
    m_nRows = m_nCount >= m_nFirst + kRowsPerPage ? kRowsPerPage : std::max(m_nCount - m_nFirst, 0);
}

void cChallengeScene::PreviewStage(int n) {
    UserData.SetNextStageName(ChallengeStageFileName(n).c_str(), 0, 0, 0);
    if (SceneManager.m_bRanking != 0)
        LoadRanking(RankingSet, SceneManager.m_nGameType, UserData.strRankName);
}

void cChallengeScene::SetupScreen() {
    if (!CreateWorkSurface(&m_Work, 640, 480)) return;
    Draw();
}

void cChallengeScene::Draw() {
    m_bRedraw = false;
    Font& small = SysFont[1];
    Font& large = SysFont[2];
    large.DrawWindow(&m_Work, 1, 1, 638, 478);
    DrawCentred(large, &m_Work, 32, cVector::At(SystemData.TitleMenu, 2).strCaption);
    const int32_t total = UserData.nResultTotal;
    if (SystemData.bChallengeTotal != 0 && total > 0)
        DrawCentred(
            small, &m_Work, 88,
            StringPrintf("%s%d", cVector::At(SystemData.SystemTexts, SYSTEXT_TOTAL_SCORE).c_str(),
                         total));
    const bool overlay = RankingsOn() && UserData.bRankView != 0;
    if (!overlay && SystemData.bChallengeBest != 0)
        large.DrawF(&m_Work, 32, 128, "         %s",
                    cVector::At(SystemData.SystemTexts, SYSTEXT_HIGH_SCORE).c_str());
    const std::string& label = cVector::At(SystemData.SystemTexts, SYSTEXT_WORLD);
    const int markX = 32 * (CountChars(label) + 4);
    for (int i = 0; i < m_nRows; ++i) {
        const int y = kListY + kListRowHeight * i;
        const int stage = m_nFirst + i + 1;
        large.DrawF(&m_Work, 64, y, "%s%d", label.c_str(), stage);
        // One result per challenge stage: the record keeps its list as long as the count.
        const cPairData& result = cVector::At(UserData.ChallengeResults, stage - 1);
        if (result.bCleared != 0)
            DrawCell(&m_Work, markX, y, 32, 32, &FixedSurface[FS_ACCESSORY], 96, 0);
        if (SystemData.bChallengeBest != 0) large.DrawF(&m_Work, markX + 64, y, "%d", result.nBest);
    }
    if (overlay) DrawRankingTable(RankingSet, UserData.nGenre, &m_Work, kRankingX, kRankingY, -1);
}

void cChallengeScene::Present() {
    if (m_bRedraw) Draw();
    DDBlt(&BackBuffer, 0, 0, 640, 480, &m_Work, 0, 0, 0);
    CyclePaletteColors();
}

void cChallengeScene::RunState(int state) {
    switch (state) {
        case STATE_FADE_IN:
            FadeIn();
            break;
        case STATE_SELECT:
            StateSelect();
            break;
        default:
            FadeOut();
            break;
    }
}

int cChallengeScene::FadeIn() {
    Present();
    if (FadeInStep()) m_nState = STATE_SELECT;
    return 0;
}

int cChallengeScene::FadeOut() {
    FadeOutStep();
    return 0;
}

void cChallengeScene::RankingButtons() {
    if (Buttons() & kButtonThird) {
        if (RankingsOn()) {
            PlaySystemSound(SE_PAGE);
            UserData.bRankView = UserData.bRankView ? 0 : 1;
        } else {
            UserData.bRankView = 0;
        }
        m_bRedraw = true;
    }
    if ((Buttons() & kButtonFourth) && RankingsOn()) {
        if (SystemData.CountRankingGenres(GAMETYPE_CHALLENGE) >= 2) {
            PlaySystemSound(SE_PAGE);
            UserData.StepRankingGenre(GAMETYPE_CHALLENGE, 1);
        }
        m_bRedraw = true;
    }
}

void cChallengeScene::StateSelect() {
    UpdatePage();
    const bool empty = m_nCount <= 0;
    // An empty list has nothing to move over or start.
    if (!empty) {
        MenuCursor.MoveList(Dir(), cMenuCursor::kAxisRow, &m_nFirst, kListY, kListRowHeight, kListX,
                            m_nRows, m_nCount, 1);
        if (Dir() & kDirAny) {
            PlaySystemSound(SE_CURSOR);
            UpdatePage();
            PreviewStage(MenuCursor.Top()->row + 1);
            m_bRedraw = true;
        }
    }
    if (Buttons() & kButtonDecide) {
        if (empty || !PlaySceneAvailable()) {
            PlaySystemSound(SE_REFUSE);
            return;
        }
        StartStage(MenuCursor.Top()->row);
        return;
    }
    if (Buttons() & kButtonCancel) {
        PlaySystemSound(SE_CANCEL);
        RequestNextScene(SCENE_TITLE);
        m_nState = STATE_FADE_OUT;
        return;
    }
    RankingButtons();
    Present();
    if (!empty) {
        const MenuCursorLevel& cursor = *MenuCursor.Top();
        DrawBigCursor(cursor.x, cursor.y);
    }
}

void cChallengeScene::StartStage(int row) {
    std::string loaded;
    if (!LoadStageForPlay(ChallengeStageFileName(row + 1), &loaded, SE_REFUSE)) return;
    PlaySystemSound(SE_DECIDE);
    UserData.SetNextStageName(loaded.c_str(), 0, 0, 0);
    UserData.nStageIndex = row + 1;
    UserData.nStageNumber = 1;
    SetTypeLives(UserData, GAMETYPE_CHALLENGE);
    UserData.bChallengeStart = 1;
    SceneManager.m_nChallengeRow = row;
    SceneManager.m_nChallengePage = m_nFirst;
    PlaySurfaces::StartStagePrefetch();
    RequestNextScene(SCENE_PLAY);
    m_nState = STATE_FADE_OUT;
}
