#include "frontend/option_scene.h"

#include <optional>
#include <string>

#include "app/colour_cycle.h"
#include "app/requests.h"
#include "app/scene_fade.h"
#include "app/scene_manager.h"
#include "app/system_sound.h"
#include "audio/audio_service.h"
#include "audio/bgm.h"
#include "audio/direct_sound.h"
#include "base/cp932_text.h"
#include "base/guarded_access.h"
#include "base/number_text.h"
#include "base/path_table.h"
#include "base/system_ini.h"
#include "data/system/system_data.h"
#include "data/user/option_data.h"
#include "frontend/front_draw.h"
#include "gfx/dd.h"
#include "gfx/font.h"
#include "gfx/menu_cursor.h"

namespace {

constexpr int kCursorX = 48;
constexpr int kCaptionX = 64;
constexpr int kArrowX = 192;
constexpr int kValueX = 208;
constexpr int kFirstRowY = 96;

}  // namespace

cOptionScene::~cOptionScene() {
    DDReleaseSurface(&m_Work);
}

void cOptionScene::Init() {
    if (!StartInit(3, {FS_ACCESSORY, FS_WINDOW})) return;
    m_Kinds.clear();
    for (size_t i = 0; i < SystemData.OptionMenu.size(); ++i)
        if (SystemData.OptionMenu[i].bEnabled) m_Kinds.push_back(static_cast<int>(i));
    if (m_Kinds.empty()) m_Kinds.push_back(OPTION_COLOR);
    SetupScreen();
    m_nStep = STEP_ENTRY;
}

void cOptionScene::SetupScreen() {
    if (!CreateWorkSurface(&m_Work, 640, 480)) return;
    Draw();
}

void cOptionScene::Draw() {
    m_bRedraw = false;
    Font& small = SysFont[1];
    Font& large = SysFont[2];
    large.DrawWindow(&m_Work, 1, 1, 638, 478);
    const std::string& heading = cVector::At(SystemData.TitleMenu, 5).strCaption;
    large.Draw(&m_Work, 320 - CountChars(heading) * large.CellWidth() / 2, 32, heading);
    for (size_t i = 0; i < m_Kinds.size(); ++i) {
        const int y = RowY(static_cast<int>(i));
        const int kind = m_Kinds[i];
        small.Draw(&m_Work, kCaptionX, y, cVector::At(SystemData.OptionMenu, kind).strCaption);
        switch (kind) {
            case OPTION_COLOR:
                small.Draw(&m_Work, kValueX, y,
                           NumberToString(OptionData.nColorSet, 0, false, false));
                break;
            case OPTION_SE:
                small.Draw(&m_Work, kValueX, y,
                           NumberToString(OptionData.nSeLevel, 0, false, false));
                break;
            case OPTION_BGM:
                small.Draw(&m_Work, kValueX, y, OptionData.bBgm ? "ON" : "OFF");
                break;
            case OPTION_RANKMODE:
                small.Draw(&m_Work, kValueX, y,
                           cVector::At(SystemData.RankModeNames, OptionData.nRankMode));
                break;
            case OPTION_RANKNAME:
                // A name typed by the user is plain text, never the project's symbol cells.
                small.Draw(&m_Work, kValueX, y, OptionData.strFixedName, 1);
                break;
            default:
                break;
        }
    }
}

void cOptionScene::Present() {
    if (m_bRedraw) Draw();
    DDBlt(&BackBuffer, 0, 0, 640, 480, &m_Work, 0, 0, 0);
    CyclePaletteColors();
}

void cOptionScene::RunState(int state) {
    switch (state) {
        case STATE_FADE_IN:
            FadeIn();
            break;
        case STATE_MAIN:
            StateMain();
            break;
        default:
            FadeOut();
            break;
    }
}

int cOptionScene::FadeIn() {
    Present();
    if (FadeInStep()) m_nState = STATE_MAIN;
    return 0;
}

int cOptionScene::FadeOut() {
    if (!SceneFadeOutStep()) return 0;
    DDClear(&BackBuffer, kClearColour);
    ApplyBgmSetting();
    // A write that fails keeps the old file; the report log has the reason.
    SaveOptionData(PathTable[PATH_OPTION], OptionData);
    FinishSceneFadeOut(m_nKind);
    return 0;
}

void cOptionScene::StateMain() {
    if (m_nStep == STEP_ENTRY) {
        *MenuCursor.Top() = MenuCursorLevel{};
        m_nStep = STEP_CHOOSE;
    }
    if (m_nStep == STEP_CHOOSE)
        Choose();
    else
        Edit();
}

void cOptionScene::Choose() {
    MenuCursor.Move(Dir(), kCursorX, kFirstRowY, 0, 16, 1, static_cast<int>(m_Kinds.size()));
    PlayCursorSound(Dir(), 2);
    if (Buttons() & kButtonDecide) {
        PlaySystemSound(SE_DECIDE);
        const int kind = cVector::At(m_Kinds, MenuCursor.Top()->row);
        if (kind == OPTION_RANKNAME) {
            // The window thread asks for the name; a dialog cancelled or nobody answered keeps
            // the old one.
            if (const std::optional<std::string> name = RequestRankingName()) {
                OptionData.strFixedName = *name;
                OptionData.Clamp();
            }
            m_bRedraw = true;
        } else if (kind == OPTION_BACK) {
            RequestNextScene(SCENE_TITLE);
            m_nState = STATE_FADE_OUT;
        } else {
            BeginEdit(kind);
        }
        return;
    }
    if (Buttons() & kButtonCancel) {
        PlaySystemSound(SE_CANCEL);
        RequestNextScene(SCENE_TITLE);
        m_nState = STATE_FADE_OUT;
        return;
    }
    Present();
    const MenuCursorLevel& cursor = *MenuCursor.Top();
    DrawListCursor(cursor.x, cursor.y);
}

void cOptionScene::BeginEdit(int kind) {
    switch (kind) {
        case OPTION_COLOR:
            m_pValue = &OptionData.nColorSet;
            m_nMax = COLOR_SET_COUNT - 1;
            break;
        case OPTION_BGM:
            m_pValue = &OptionData.bBgm;
            m_nMax = 1;
            break;
        case OPTION_SE:
            m_pValue = &OptionData.nSeLevel;
            m_nMax = SE_LEVEL_COUNT - 1;
            break;
        default:
            m_pValue = &OptionData.nRankMode;
            m_nMax = 3;
            break;
    }
    m_nEditKind = kind;
    m_nBefore = *m_pValue;
    MenuCursor.Push(1);
    m_nStep = STEP_EDIT;
}

void cOptionScene::Apply() const {
    if (m_nEditKind == OPTION_COLOR) {
        LoadHbtPalette(OptionData.nColorSet);
    } else if (m_nEditKind == OPTION_SE) {
        const int volume = SeVolumeForLevel(OptionData.nSeLevel);
        for (DSSOUNDDATA& entry : SoundEntries) DS_SetVolume(entry, 0, volume, 0);
    }
}

void cOptionScene::Edit() {
    const int dir = Dir();
    if (dir & (kDirUp | kDirDown)) {
        int32_t value = *m_pValue + ((dir & kDirUp) ? 1 : -1);
        if (value > m_nMax) value = 0;
        if (value < 0) value = m_nMax;
        *m_pValue = value;
        Apply();
        m_bRedraw = true;
        PlaySystemSound(SE_CURSOR);
    }
    if (Buttons() & kButtonDecide) {
        PlaySystemSound(SE_DECIDE);
        MenuCursor.Pop(cMenuCursor::kPopKeep);
        m_nStep = STEP_CHOOSE;
        return;
    }
    if (Buttons() & kButtonCancel) {
        PlaySystemSound(SE_CANCEL);
        *m_pValue = m_nBefore;
        Apply();
        MenuCursor.Pop(cMenuCursor::kPopKeep);
        m_nStep = STEP_CHOOSE;
        m_bRedraw = true;
        return;
    }
    Present();
    const MenuCursorLevel& cursor = *MenuCursor.Top();
    DrawSelectionMark(cursor.x, cursor.y);
    DrawListCursor(kArrowX, cursor.y);
}

void cOptionScene::ApplyBgmSetting() {
    const bool running = g_Bgm.IsInitialized();
    const bool wanted = OptionData.bBgm != 0;
    if (running == wanted) return;
    g_Bgm.Release();
    if (wanted) StartBgmManager(SystemSettings.nMidiDirectMusic);
    SceneManager.m_nLastBgm = 0;
    SceneManager.m_bLastBgmLoop = 0;
}
