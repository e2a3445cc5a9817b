#include "frontend/title_scene.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/colour_cycle.h"
#include "app/input.h"
#include "app/requests.h"
#include "app/scene_fade.h"
#include "app/scene_manager.h"
#include "app/system_sound.h"
#include "audio/direct_sound.h"
#include "base/box_path.h"
#include "base/close_request.h"
#include "base/cp932_text.h"
#include "base/guarded_access.h"
#include "base/message_box.h"
#include "data/system/system_data.h"
#include "data/user/save_slots.h"
#include "data/user/user_data.h"
#include "frontend/front_draw.h"
#include "frontend/game_start.h"
#include "frontend/stage_starter.h"
#include "gfx/dd.h"
#include "gfx/font.h"
#include "gfx/menu_cursor.h"
#include "platform/text_encoding.h"
#include "play/play_draw_surfaces.h"

namespace {

constexpr int kMenuY = 240;
constexpr int kMenuTextX = 192;
constexpr int kRowHeight = 32;
constexpr int kContinueSlotsX = 160;
constexpr int kContinueSlotsY = 160;

bool PictureMode() {
    return SystemData.bTitlePictures != 0;
}

}  // namespace

cTitleScene::~cTitleScene() {
    DDReleaseSurface(&m_Menu);
}

void cTitleScene::Init() {
    if (!StartInit(0, {FS_TITLE, FS_GAME_MODE, FS_ACCESSORY, FS_WINDOW})) return;
    m_Kinds.clear();
    for (size_t i = 0; i < SystemData.TitleMenu.size(); ++i)
        if (SystemData.TitleMenu[i].bEnabled) m_Kinds.push_back(static_cast<int>(i));
    if (m_Kinds.empty()) m_Kinds.push_back(TITLE_NEWGAME);

    // The cursor returns to the entry chosen last; an entry no longer shown puts it on the
    // first row, so that a decide press always names a shown entry.
    const int rows = static_cast<int>(m_Kinds.size());
    const auto found = std::find(m_Kinds.begin(), m_Kinds.end(), SceneManager.m_nTitleChoice);
    int row = found != m_Kinds.end() ? static_cast<int>(found - m_Kinds.begin())
                                     : SceneManager.m_nTitleChoice;
    if (row < 0 || row >= rows) row = 0;

    m_nMenuX = PictureMode() ? 288 - FixedSurface[FS_GAME_MODE].nWidth / 2 : kMenuTextX;
    MenuCursorLevel& cursor = *MenuCursor.Top();
    cursor.row = row;
    cursor.x = m_nMenuX;
    cursor.y = kMenuY + kRowHeight * row;
    BuildMenuSurface();
}

void cTitleScene::BuildMenuSurface() {
    int width = 0;
    if (PictureMode()) {
        width = FixedSurface[FS_GAME_MODE].nWidth + 32;
    } else {
        int widest = 0;
        for (int kind : m_Kinds)
            widest =
                std::max(widest, CountChars(cVector::At(SystemData.TitleMenu, kind).strCaption));
        width = 32 * widest + 34;
    }
    const int height = kRowHeight * static_cast<int>(m_Kinds.size()) + 2;
    if (!CreateWorkSurface(&m_Menu, width, height)) return;
    DrawMenu();
}

void cTitleScene::DrawMenu() {
    m_bRedrawMenu = false;
    const int w = m_Menu.nWidth, h = m_Menu.nHeight;
    if (PictureMode()) {
        DDClear(&m_Menu, 0);
        DDSURFACEDATA* captions = &FixedSurface[FS_GAME_MODE];
        for (size_t i = 0; i < m_Kinds.size(); ++i)
            DrawCell(&m_Menu, 32, kRowHeight * static_cast<int>(i), captions->nWidth, kRowHeight,
                     captions, 0, m_Kinds[i] * kRowHeight);
        return;
    }
    DDBlt(&m_Menu, 1, 1, w - 2, h - 2, &FixedSurface[FS_WINDOW], 0, 0, 0);
    DDDrawFrame(&m_Menu, 0, 0, w, h, 1, 240);
    for (size_t i = 0; i < m_Kinds.size(); ++i)
        SysFont[2].Draw(&m_Menu, 32, kRowHeight * static_cast<int>(i),
                        cVector::At(SystemData.TitleMenu, m_Kinds[i]).strCaption);
}

void cTitleScene::Draw() {
    DDBlt(&BackBuffer, 0, 0, 640, 480, &FixedSurface[FS_TITLE], 0, 0, 0);
    if (m_bRedrawMenu) DrawMenu();
    DDBlt(&BackBuffer, m_nMenuX, kMenuY, m_Menu.nWidth, m_Menu.nHeight, &m_Menu, 0, 0, 1);
    CyclePaletteColors();
}

void cTitleScene::RunState(int state) {
    switch (state) {
        case STATE_FADE_IN:
            FadeIn();
            break;
        case STATE_MENU:
            StateMenu();
            break;
        case STATE_NEW_GAME:
            StateNewGame();
            break;
        case STATE_CONTINUE:
            StateContinue();
            break;
        default:
            FadeOut();
            break;
    }
}

int cTitleScene::FadeIn() {
    Draw();
    if (FadeInStep()) m_nState = STATE_MENU;
    return 0;
}

int cTitleScene::FadeOut() {
    FadeOutStep();
    return 0;
}

void cTitleScene::StateMenu() {
    const int rows = static_cast<int>(m_Kinds.size());
    MenuCursor.Move(Dir(), m_nMenuX, kMenuY, 0, kRowHeight, 1, rows);
    PlayCursorSound(Dir(), 2);
    if (!(Buttons() & kButtonDecide)) {
        Draw();
        const MenuCursorLevel& cursor = *MenuCursor.Top();
        DrawBigCursor(cursor.x, cursor.y);
        return;
    }
    PlaySystemSound(SE_DECIDE);
    const int kind = cVector::At(m_Kinds, MenuCursor.Top()->row);
    SceneManager.m_nTitleChoice = kind;
    Decide(kind);
}

void cTitleScene::Decide(int kind) {
    switch (kind) {
        case TITLE_NEWGAME:
        case TITLE_CONTINUE:
            SetGameType(GAMETYPE_STORY);
            MenuCursor.Push(0);
            m_nStep = 0;
            m_nState = kind == TITLE_NEWGAME ? STATE_NEW_GAME : STATE_CONTINUE;
            break;
        case TITLE_CHALLENGE:
            SetGameType(GAMETYPE_CHALLENGE);
            if (!LoadChallengeData(UserData)) ResetChallengeProgress(UserData);
            RequestNextScene(SCENE_CHALLENGE);
            m_nState = STATE_FADE_OUT;
            break;
        case TITLE_FREE: {
            SetGameType(GAMETYPE_FREE);
            // The dialog only names the file; a file that does not load keeps the title, and
            // the player is told which one it was.
            const std::optional<std::string> path = RequestOpenStageFile();
            if (!path) break;
            StageStarter& starter = GetStageStarter();
            if (starter.StartStageFile(*path, false)) {
                PlaySurfaces::StartStagePrefetch();
                RequestNextScene(SCENE_PLAY);
                m_nState = STATE_FADE_OUT;
            } else if (starter.CanPlay()) {
                ErrorBoxF(SJ("ステージファイル %s が読み込めません！").c_str(),
                          BoxPath(*path).c_str());
            }
            break;
        }
        case TITLE_REPLAY: {
            SetGameType(GAMETYPE_REPLAY);
            const std::optional<std::string> path = RequestOpenReplayFile();
            if (path && GetStageStarter().StartReplayFile(*path)) {
                PlaySurfaces::StartStagePrefetch();
                RequestNextScene(SCENE_PLAY);
                m_nState = STATE_FADE_OUT;
            }
            break;
        }
        case TITLE_OPTION:
            RequestNextScene(SCENE_OPTION);
            m_nState = STATE_FADE_OUT;
            break;
        default:
            // At the title the program ends without asking.
            RequestAppClose(CloseReason::User);
            break;
    }
}

int cTitleScene::RunSlotList() {
    if (m_nStep == 0) {
        m_Slots.Open(0, kContinueSlotsX, kContinueSlotsY);
        m_nStep = 1;
    }
    if (m_Slots.Move(Dir())) PlaySystemSound(SE_CURSOR);
    if (Buttons() & kButtonDecide) return m_Slots.Row();
    if (Buttons() & kButtonCancel) {
        PlaySystemSound(SE_CANCEL);
        MenuCursor.Pop(cMenuCursor::kPopKeep);
        m_nStep = 0;
        m_nState = STATE_MENU;
        return -1;
    }
    DDBlt(&BackBuffer, 0, 0, 640, 480, &FixedSurface[FS_TITLE], 0, 0, 0);
    CyclePaletteColors();
    m_Slots.Draw();
    return -1;
}

void cTitleScene::StateNewGame() {
    if (SystemData.bSaveSlots == 0) {
        ResetGameProgress(UserData);
        RequestNextScene(SCENE_WORLDMAP);
        m_nState = STATE_FADE_OUT;
        return;
    }
    const int slot = RunSlotList();
    if (slot < 0) return;
    if (cVector::At(SlotList, slot).bUsed != 0) {
        PlaySystemSound(SE_REFUSE);
        return;
    }
    PlaySystemSound(SE_DECIDE);
    ResetGameProgress(UserData);
    UserData.bAutoSave = 1;
    UserData.nSlot = slot;
    RequestNextScene(SCENE_WORLDMAP);
    m_nState = STATE_FADE_OUT;
}

void cTitleScene::StateContinue() {
    const int slot = RunSlotList();
    if (slot < 0) return;
    // A slot that is empty, or listed but unreadable, is refused; the record stays as it was.
    if (cVector::At(SlotList, slot).bUsed == 0 || !LoadStorySlot(slot, UserData)) {
        PlaySystemSound(SE_REFUSE);
        return;
    }
    PlaySystemSound(SE_DECIDE);
    // The slot chosen is the one auto-save writes, whatever slot the file was copied from.
    UserData.nSlot = slot;
    RequestNextScene(SCENE_WORLDMAP);
    m_nState = STATE_FADE_OUT;
}
