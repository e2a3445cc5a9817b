#include "frontend/map_menu_scene.h"

#include <algorithm>
#include <string>

#include "app/colour_cycle.h"
#include "app/scene_fade.h"
#include "app/scene_manager.h"
#include "app/system_sound.h"
#include "app/text_window.h"
#include "audio/direct_sound.h"
#include "base/cp932_text.h"
#include "base/guarded_access.h"
#include "base/number_text.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/save_slots.h"
#include "data/user/user_data.h"
#include "frontend/front_draw.h"
#include "gfx/dd.h"
#include "gfx/font.h"
#include "gfx/menu_cursor.h"

namespace {

constexpr int kMenuX = 264;
constexpr int kMenuY = 192;
constexpr int kSaveSlotsX = 152;
constexpr int kSaveSlotsY = 160;
constexpr int kSaveConfirmY = 400;
constexpr int kAutoSaveY = 224;
constexpr int kNoSlotY = 232;
constexpr int kToTitleY = 224;
constexpr int kTotalY = 260;
constexpr int kCentre = 320;

// System texts of the sub-screens.

// Steps of the save and auto-save states.
enum : int { STEP_ENTRY = 0, STEP_LIST = 1, STEP_CONFIRM = 2 };

}  // namespace

void cMapMenuScene::Init() {
    if (!StartInit(1, {FS_WINDOW, FS_ACCESSORY})) return;
    m_Kinds.clear();
    for (size_t i = 0; i < SystemData.MapMenu.size(); ++i)
        if (SystemData.MapMenu[i].bEnabled) m_Kinds.push_back(static_cast<int>(i));
    if (m_Kinds.empty()) m_Kinds.push_back(ENTRY_SAVE);
    MenuCursor.Move(0, kMenuX, kMenuY, 0, 16, 1, static_cast<int>(m_Kinds.size()));
}

void cMapMenuScene::DrawMenu() {
    int widest = 0;
    for (int kind : m_Kinds)
        widest = std::max(widest, CountChars(cVector::At(SystemData.MapMenu, kind).strCaption));
    const int rows = static_cast<int>(m_Kinds.size());
    DDBltFramed(&BackBuffer, kMenuX, kMenuY, (widest + 1) * 16, rows * 16, &FixedSurface[FS_WINDOW],
                1, 240);
    for (int i = 0; i < rows; ++i)
        SysFont[1].Draw(
            &BackBuffer, kMenuX + 16, kMenuY + 16 * i,
            cVector::At(SystemData.MapMenu, m_Kinds[static_cast<size_t>(i)]).strCaption);
}

void cMapMenuScene::DrawTotal() {
    const int32_t total = UserData.nResultTotal;
    if (SystemData.bMenuShowTotal == 0 || total <= 0) return;
    const std::string& label = cVector::At(SystemData.SystemTexts, SYSTEXT_TOTAL_SCORE);
    const int width = (CountChars(label) + CountDigits(total) + 1) * 16;
    SysFont[1].DrawBoxF(&BackBuffer, kCentre - width / 2, kTotalY, width, 16, "%s%d", label.c_str(),
                        total);
}

void cMapMenuScene::Draw() {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 16);
    DrawMenu();
    DrawTotal();
    CyclePaletteColors();
}

void cMapMenuScene::RunState(int state) {
    switch (state) {
        case STATE_FADE_IN:
            FadeIn();
            break;
        case STATE_MENU:
            StateMenu();
            break;
        case STATE_SAVE:
            StateSave();
            break;
        case STATE_AUTO_SAVE:
            StateAutoSave();
            break;
        case STATE_BACK_TO_MAP:
            RequestNextScene(SCENE_WORLDMAP);
            m_nState = STATE_FADE_OUT;
            break;
        case STATE_TO_TITLE:
            StateToTitle();
            break;
        default:
            FadeOut();
            break;
    }
}

int cMapMenuScene::FadeIn() {
    Draw();
    DrawListCursor(kMenuX, kMenuY);
    if (FadeInStep()) m_nState = STATE_MENU;
    return 0;
}

int cMapMenuScene::FadeOut() {
    // The menu opens afresh every time: its Init runs again on the next visit.
    if (FadeOutStep()) m_nState = -1;
    return 0;
}

void cMapMenuScene::BackToMenu() {
    MenuCursor.Pop(cMenuCursor::kPopKeep);
    m_nStep = STEP_ENTRY;
    m_nState = STATE_MENU;
}

void cMapMenuScene::StateMenu() {
    MenuCursor.Move(Dir(), kMenuX, kMenuY, 0, 16, 1, static_cast<int>(m_Kinds.size()));
    PlayCursorSound(Dir(), 2);
    if (Buttons() & kButtonDecide) {
        PlaySystemSound(SE_DECIDE);
        const int kind = cVector::At(m_Kinds, MenuCursor.Top()->row);
        MenuCursor.Push(0);
        m_nStep = STEP_ENTRY;
        m_nState = kind + 2;
        return;
    }
    if (Buttons() & kButtonCancel) {
        PlaySystemSound(SE_CANCEL);
        m_nState = STATE_BACK_TO_MAP;
        return;
    }
    Draw();
    const MenuCursorLevel& cursor = *MenuCursor.Top();
    DrawListCursor(cursor.x, cursor.y);
}

void cMapMenuScene::StateSave() {
    if (m_nStep == STEP_ENTRY) {
        // A game without a slot yet opens the list at its first slot.
        m_Slots.Open(std::max(UserData.nSlot, 0), kSaveSlotsX, kSaveSlotsY);
        m_nStep = STEP_LIST;
    }
    if (m_nStep == STEP_CONFIRM) {
        StateSaveConfirm();
        return;
    }
    if (m_Slots.Move(Dir())) PlaySystemSound(SE_CURSOR);
    if (Buttons() & kButtonDecide) {
        PlaySystemSound(SE_DECIDE);
        m_nChosenSlot = m_Slots.Row();
        MenuCursor.Push(0);
        MenuCursor.Top()->row = 1;
        m_nStep = STEP_CONFIRM;
        return;
    }
    if (Buttons() & kButtonCancel) {
        PlaySystemSound(SE_CANCEL);
        BackToMenu();
        return;
    }
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 16);
    m_Slots.Draw();
}

void cMapMenuScene::StateSaveConfirm() {
    const int x = SystemData.GetTextWindowX(kCentre, SYSTEXT_SAVE_FIRST, 2, 1);
    MenuCursor.Move(Dir(), x, kSaveConfirmY, 0, 16, 1, 2);
    PlayCursorSound(Dir(), 2);
    const int buttons = Buttons();
    if (buttons & (kButtonDecide | kButtonCancel)) {
        if (!(buttons & kButtonDecide)) {
            PlaySystemSound(SE_CANCEL);
        } else if (MenuCursor.Top()->row == 0) {
            // Saving makes the chosen slot the current one: later auto-saves go there.
            UserData.nSlot = m_nChosenSlot;
            PlaySystemSound(SaveStorySlot(m_nChosenSlot, UserData) ? SE_SAVE : SE_REFUSE);
        } else {
            PlaySystemSound(SE_DECIDE);
        }
        MenuCursor.Pop(cMenuCursor::kPopKeep);
        m_nStep = STEP_LIST;
        return;
    }
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 16);
    const MenuCursorLevel& cursor = *MenuCursor.Top();
    const MenuCursorLevel* list = MenuCursor.Below();
    m_Slots.DrawList();
    DrawTextWindow(&BackBuffer, x, kSaveConfirmY, SYSTEXT_SAVE_FIRST, 2, 1);
    if (list) DrawSelectionMark(list->x, list->y);
    DrawListCursor(cursor.x, cursor.y);
}

void cMapMenuScene::StateAutoSave() {
    if (m_nStep == STEP_ENTRY) {
        MenuCursor.Top()->row = UserData.bAutoSave != 0 ? 0 : 1;
        m_nStep = UserData.nSlot == -1 ? STEP_CONFIRM : STEP_LIST;
    }
    const int buttons = Buttons();
    if (m_nStep == STEP_CONFIRM) {
        // No slot chosen in this game yet: a one-line message, no cursor.
        if (buttons & (kButtonDecide | kButtonCancel)) {
            PlaySystemSound((buttons & kButtonDecide) ? SE_DECIDE : SE_CANCEL);
            BackToMenu();
            return;
        }
        Draw();
        const int x = SystemData.GetTextWindowX(kCentre, SYSTEXT_NO_SLOT, 1, 0);
        DrawTextWindow(&BackBuffer, x, kNoSlotY, SYSTEXT_NO_SLOT, 1, 0);
        return;
    }
    const int x = SystemData.GetTextWindowX(kCentre, SYSTEXT_AUTOSAVE_FIRST, 2, 1);
    MenuCursor.Move(Dir(), x, kAutoSaveY, 0, 16, 1, 2);
    PlayCursorSound(Dir(), 2);
    if (buttons & kButtonDecide) {
        PlaySystemSound(SE_DECIDE);
        if (MenuCursor.Top()->row == 0) {
            // The flag first: the slot written now must continue with auto-save on.
            UserData.bAutoSave = 1;
            SaveStorySlot(UserData.nSlot, UserData);
        } else {
            UserData.bAutoSave = 0;
        }
        BackToMenu();
        return;
    }
    if (buttons & kButtonCancel) {
        PlaySystemSound(SE_CANCEL);
        BackToMenu();
        return;
    }
    Draw();
    DrawTextWindow(&BackBuffer, x, kAutoSaveY, SYSTEXT_AUTOSAVE_FIRST, 2, 1);
    const MenuCursorLevel& cursor = *MenuCursor.Top();
    DrawListCursor(cursor.x, cursor.y);
}

void cMapMenuScene::StateToTitle() {
    if (m_nStep == STEP_ENTRY) {
        MenuCursor.Top()->row = 1;
        m_nStep = STEP_LIST;
    }
    const int x = SystemData.GetTextWindowX(kCentre, SYSTEXT_TO_TITLE_FIRST, 2, 1);
    MenuCursor.Move(Dir(), x, kToTitleY, 0, 16, 1, 2);
    PlayCursorSound(Dir(), 2);
    const int buttons = Buttons();
    if ((buttons & kButtonDecide) && MenuCursor.Top()->row == 0) {
        PlaySystemSound(SE_DECIDE);
        RequestNextScene(SCENE_TITLE);
        m_nState = STATE_FADE_OUT;
        return;
    }
    if (buttons & (kButtonDecide | kButtonCancel)) {
        PlaySystemSound((buttons & kButtonDecide) ? SE_DECIDE : SE_CANCEL);
        BackToMenu();
        return;
    }
    Draw();
    DrawTextWindow(&BackBuffer, x, kToTitleY, SYSTEXT_TO_TITLE_FIRST, 2, 1);
    const MenuCursorLevel& cursor = *MenuCursor.Top();
    DrawListCursor(cursor.x, cursor.y);
}
