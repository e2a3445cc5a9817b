#include "front_fixture.h"

#include <cstdint>

#include "app/input.h"
#include "app/requests.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "base/path_table.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/option_data.h"
#include "data/user/ranking_set.h"
#include "data/user/save_slots.h"
#include "data/user/user_data.h"
#include "data/worldmap/world_map.h"
#include "gfx/bitmap_file.h"
#include "gfx/font_test_layer.h"
#include "gfx/menu_cursor.h"
#include "program/wiring.h"
#include "support/striped_bitmap.h"

namespace fronttest {

namespace {

using quorvex::test::StripedBitmap;
using quorvex::test::TestColourTable;
const std::string& kGothic = quorvex::test::kGothicFace;

}  // namespace

void FrontTest::SetUp() {
    ASSERT_TRUE(StartTestLayer(kLayerModes[2]));
    const std::vector<uint8_t> palette = EncodePaletteBitmap(TestColourTable());
    folder_.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    folder_.WriteFile("bmp/Window.bmp", StripedBitmap(640, 480, 20));
    folder_.WriteFile("bmp/Title.bmp", StripedBitmap(640, 480, 40));
    folder_.WriteFile("bmp/GameMode.bmp", StripedBitmap(96, 224, 60));
    folder_.WriteFile("bmp/Accessory.bmp", StripedBitmap(128, 224, 80));
    folder_.WriteFile("bmp/WorldMapChip.bmp", StripedBitmap(160, 64, 100));
    folder_.WriteFile("bmp/WorldEvent.bmp", StripedBitmap(64, 96, 120));
    folder_.WriteFile("bmp/WorldBack.bmp", StripedBitmap(640, 480, 140));
    CreateStartFolders();
    ASSERT_TRUE(SysFont[1].Create(kGothic, 0, 16, 16, 16, 241, &FixedSurface[FS_WINDOW], 1, 240,
                                  nullptr, 0));
    ASSERT_TRUE(SysFont[2].Create(kGothic, 0, 32, 32, 32, 241, &FixedSurface[FS_WINDOW], 1, 240,
                                  nullptr, 0));

    SystemData = cSystemData();
    WorldMap = cWorldMap();
    UserData.Reset();
    OptionData = cOptionData();
    RankingSet.Reset();
    SlotList.assign(SLOT_COUNT, cSlotInfo());
    MenuCursor.Reset();
    DDResetFades();
    SceneManager.DeleteScenes();
    SceneManager.m_nKind.store(SCENE_TITLE);
    SceneManager.m_nNextKind = SCENE_TITLE;
    SceneManager.m_nPrevKind = SCENE_TITLE;
    SceneManager.m_nTitleChoice = TITLE_NEWGAME;
    SceneManager.m_nGameType = GAMETYPE_STORY;
    SceneManager.m_nChallengeRow = 0;
    SceneManager.m_nChallengePage = 0;
    SceneManager.m_bRanking = 0;
    SceneManager.m_nLastBgm = 0;
    SceneManager.m_bLastBgmLoop = 0;
    if (InputDevices.empty()) InputDevices.resize(1);
    InputDevices[0] = cInput();
    InputDevices[0].SetKeyRepeat(18, 6);

    SetRequestServerThread();
    SetAppRequestHandler([this](const AppRequest& request) {
        AppAnswer answer;
        switch (request.nMessage) {
            case WM_APP_PLAY_SOUND:
                sounds_.push_back(static_cast<int>(request.wParam));
                break;
            case WM_APP_BGM:
                bgm_.push_back(static_cast<int>(request.wParam));
                break;
            case WM_APP_OPEN_STAGE:
            case WM_APP_OPEN_REPLAY:
                if (!fileAnswers_.empty()) {
                    const std::optional<std::string> path = fileAnswers_.front();
                    fileAnswers_.pop_front();
                    answer.nResult = path ? 1 : 0;
                    if (path) answer.strText = *path;
                }
                break;
            case WM_APP_RANKING_NAME:
                if (!nameAnswers_.empty()) {
                    answer.nResult = 1;
                    answer.strText = nameAnswers_.front();
                    nameAnswers_.pop_front();
                }
                break;
            default:
                break;
        }
        return answer;
    });
    SetStageStarter(&starter_);
    InstallSceneClasses();
}

void FrontTest::TearDown() {
    SceneManager.DeleteScenes();
    for (int kind : {0, 1, 2, 3, 5}) SetSceneCreator(kind, nullptr);
    SetStageStarter(nullptr);
    SetAppRequestHandler(nullptr);
    StopTestLayer();
}

void FrontTest::Frame(int dir, int buttons) {
    cInput& pad = InputDevices[0];
    pad.m_nDir = static_cast<int16_t>(dir);
    pad.m_nButton = static_cast<int16_t>(buttons);
    SceneManager.SwitchScene(SceneManager.m_nKind.load());
    if (cScene* scene = Current()) scene->Tick();
}

void FrontTest::Tap(int dir, int buttons) {
    Frame(dir, buttons);
    Frame();
}

bool FrontTest::RunUntil(int kind, int state, int max) {
    for (int i = 0; i < max; ++i) {
        cScene* scene = Current();
        if (SceneManager.m_nKind.load() == kind && scene && scene->m_nState == state) return true;
        Frame();
    }
    return false;
}

void FrontTest::StartAt(int kind, int previous) {
    SceneManager.m_nPrevKind = previous;
    SceneManager.m_nKind.store(kind);
}

cScene* FrontTest::Current() const {
    return SceneManager.Scene(SceneManager.m_nKind.load());
}

std::vector<int> FrontTest::TakeSounds() {
    std::vector<int> out;
    out.swap(sounds_);
    return out;
}

void FrontTest::WriteSlots(int n) {
    for (int i = 0; i < n; ++i) {
        cUserData data;
        data.nMapX = i;
        ASSERT_TRUE(SaveStorySlot(i, data));
    }
}

}  // namespace fronttest
