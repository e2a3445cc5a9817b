#include "play_flow_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/input.h"
#include "app/requests.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "app/test_hooks.h"
#include "base/path_table.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/option_data.h"
#include "data/user/ranking_set.h"
#include "data/user/user_data.h"
#include "gfx/bitmap_file.h"
#include "gfx/font_test_layer.h"
#include "platform/input_devices.h"
#include "play/play_scene.h"
#include "support/striped_bitmap.h"

namespace {

using quorvex::test::StripedBitmap;
using quorvex::test::TestColourTable;
const std::string& kGothic = quorvex::test::kGothicFace;

}  // namespace

void PlayFlowTest::SetUp() {
    ASSERT_TRUE(StartTestLayer(kLayerModes[2]));
    const std::vector<uint8_t> palette = EncodePaletteBitmap(TestColourTable());
    folder_.WriteFile("bmp/plt/Palette.bmp", std::string(palette.begin(), palette.end()));
    folder_.WriteFile("bmp/Window.bmp", StripedBitmap(640, 480, 20));
    folder_.WriteFile("bmp/Accessory.bmp", StripedBitmap(128, 224, 80));
    CreateStartFolders();
    ASSERT_TRUE(SysFont[1].Create(kGothic, 0, 16, 16, 16, 241, &FixedSurface[FS_WINDOW], 1, 240,
                                  nullptr, 0));
    SystemData = cSystemData();
    UserData.Reset();
    OptionData = cOptionData();
    RankingSet.Reset();
    SceneManager.m_nTitleChoice = TITLE_FREE;
    SceneManager.m_nGameType = GAMETYPE_FREE;
    SceneManager.m_bRanking = 1;
    if (InputDevices.empty()) InputDevices.resize(1);
    InputDevices[0] = cInput();
    platform::ReleaseAllKeys();

    ServeAppRequestsOnThisThread([this](const AppRequest& request) {
        AppAnswer answer;
        if (request.nMessage == WM_APP_PLAY_SOUND)
            sounds_.push_back(static_cast<int>(request.wParam));
        if (request.nMessage == WM_APP_RANKING_NAME) {
            ++nameRequests_;
            if (!nameAnswers_.empty()) {
                answer.nResult = 1;
                answer.strText = nameAnswers_.front();
                nameAnswers_.pop_front();
            }
        }
        return answer;
    });

    cStageData& s = LoadedStage();
    s = cStageData();
    s.nWidth = 20;
    s.nHeight = 15;
    cEdChara hero;
    hero.nCellX = 2;
    hero.nCellY = 5;
    hero.nOperator = 0;
    hero.nGraphic = 1;
    s.charas = {hero};
    SetSpeedLevel(s, s.nHitLevel);
    s.FillPlayCopy(StagePlayCopy());
}

void PlayFlowTest::TearDown() {
    if (hooks_) StopTestHooks();
    // Pictures to look at: QUORVEX_TEST_SHOTS=DIR keeps the shots a test took.
    if (const char* keep = std::getenv("QUORVEX_TEST_SHOTS")) {
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(folder_ / "shots", ignored))
            std::filesystem::copy_file(e.path(), std::filesystem::path(keep) / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, ignored);
    }
    scene_.reset();
    SetAppRequestHandler(nullptr);
    StopTestLayer();
}

cPlayScene& PlayFlowTest::Scene() {
    if (!scene_) {
        scene_ = std::make_unique<cPlayScene>();
        EXPECT_TRUE(scene_->SetStage(0, 1));
    }
    return *scene_;
}

void PlayFlowTest::StartScript(const std::string& script) {
    folder_.WriteFile("keys.txt", script);
    TestHookSettings settings;
    settings.strInputScript = folder_ / "keys.txt";
    settings.strFrameClock = "fast";
    settings.strTrace = folder_ / "trace.jsonl";
    settings.strShotDir = folder_ / "shots";
    std::string error;
    ASSERT_TRUE(StartTestHooks(settings, &error)) << error;
    hooks_ = true;
}

std::vector<std::string> PlayFlowTest::StopScript() {
    StopTestHooks();
    hooks_ = false;
    std::vector<std::string> lines;
    std::istringstream in(folder_.ReadFile("trace.jsonl"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

int PlayFlowTest::ModalFrames(const std::vector<std::string>& lines) {
    int n = 0;
    for (const std::string& line : lines)
        if (line.find("\"modal\":1") != std::string::npos) ++n;
    return n;
}

std::vector<int> PlayFlowTest::TakeSounds() {
    std::vector<int> out;
    out.swap(sounds_);
    return out;
}
