// The banners state 1 shows before play starts, cut from the word sheet and drawn over the
// frozen stage.
#include "app/app_globals.h"
#include "app/scene_manager.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "gfx/dd.h"
#include "play/play_scene.h"
#include "play/stage_flags.h"

namespace {

// A cell of the word sheet and where it goes on the screen.
struct BannerCell {
    int sx, sy, w, h, x, y;
};
constexpr BannerCell kReplayCell{0, 32, 128, 32, 256, 224};
constexpr BannerCell kStageCell{0, 0, 128, 32, 256, 224};
constexpr BannerCell kStartCell{160, 0, 80, 32, 280, 224};
// The stage counter follows "STAGE" in 32 x 32 digits of the sheet's row at y 128.
constexpr int kCounterX = 384;
constexpr int kCounterY = 224;
constexpr int kDigitSize = 32;
constexpr int kDigitRow = 128;

void Blit(const BannerCell& c) {
    DDBlt(&BackBuffer, c.x, c.y, c.w, c.h, &FixedSurface[FS_WORD], c.sx, c.sy, 1);
}

}  // namespace

StartBanner cPlayScene::DueStartBanner() {
    // A game the authoring tool started on a stage of its own plays at once.
    if (bFromTool.load() && bDirectStage) return StartBanner::None;
    const cStageData& stage = LoadedStage();
    if (SceneManager.m_nTitleChoice == TITLE_REPLAY)
        return m_banners.nCounter++ < kBannerFrames ? StartBanner::Replay : StartBanner::None;
    // The stage banner counts once more in the frame it runs out; the start banner follows
    // in that same frame.
    if (ShowStageBanner(stage) && m_banners.nCounter < kBannerFrames + 1) {
        if (m_banners.nCounter++ < kBannerFrames) return StartBanner::Stage;
    }
    if (ShowStartBanner(stage) && m_banners.nCounter2++ < kBannerFrames) return StartBanner::Start;
    return StartBanner::None;
}

void cPlayScene::DrawStartBanner(StartBanner banner) {
    switch (banner) {
        case StartBanner::Replay:
            Blit(kReplayCell);
            break;
        case StartBanner::Stage:
            Blit(kStageCell);
            DDDrawNumber(&BackBuffer, kCounterX, kCounterY, kDigitSize, kDigitSize,
                         &FixedSurface[FS_WORD], 0, kDigitRow, 1, UserData.nStageNumber, 1, 0);
            break;
        case StartBanner::Start:
            Blit(kStartCell);
            break;
        case StartBanner::None:
            break;
    }
}
