// Summons that summon meet the stage's ceiling on live characters, played through the real frame
// on a small stage: past the ceiling a summon makes nothing, and the report log says so once a
// stage.
#include <algorithm>
#include <string>
#include <vector>

#include "data/behaviour/move_shot.h"
#include "data/stage/palette.h"
#include "engine/vocabulary.h"
#include "play_stage_flows.h"

namespace {

const std::string kCeilingLine =
    "10000 characters are on the stage: summons of further characters make nothing";

class PlayCharaCeiling : public PlayStageCommonCharas {
protected:
    size_t CeilingLines() const {
        const std::vector<std::string> lines = folder_.ReportLines();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), kCeilingLine));
    }
};

TEST_F(PlayCharaCeiling, ASummonThatSummonsItselfStopsAtTheCeiling) {
    // Common character 0 floats through walls, acts anywhere on the map and has one flow that
    // runs in every frame: summon common character 0, one of it, to its right. The stage places
    // one at cell (1, 2), above the hero's row. Every character that acted in a frame summons
    // once; a summoned one acts from the next frame's activation pass on, so the count doubles
    // each frame: 2, 4, ..., 2^13 = 8192 after frame 13. Each new one stands a cell to the right
    // of its summoner, so the last is 13 cells right of cell 1, cell 14, still on the 20-cell
    // stage. In frame 14 the 8192 summons would make 16384; the ceiling lets 10000 - 8192 = 1808
    // of them through and refuses 6384, and the frames after add none. One report line says so
    // in each stage; a stage played again starts with its own line.
    const int kCeiling = static_cast<int>(cPlayScene::kMaxLiveCharas);
    ASSERT_EQ(kCeiling, 10000);
    const cEdChara slime = Floater({Flow({SummonRight(0)}, TRIG_ALWAYS)}, 1, 2);
    CommonPalette().charas = {slime};
    LoadedStage().charas = {Hero(), slime};

    PlayTwiceFromTheStart([&](cPlayScene& scene, size_t attempt) {
        for (int frame = 1; frame <= 13; ++frame) {
            Play(scene, 1);
            ASSERT_EQ(scene.Charas().LiveCount(), size_t{1} << frame) << "frame " << frame;
        }
        EXPECT_EQ(CeilingLines(), attempt - 1);
        Play(scene, 1);
        EXPECT_EQ(scene.Charas().LiveCount(), static_cast<size_t>(kCeiling));
        EXPECT_EQ(CeilingLines(), attempt);
        Play(scene, 3);
        EXPECT_EQ(scene.Charas().LiveCount(), static_cast<size_t>(kCeiling));
        EXPECT_EQ(CeilingLines(), attempt);
    });
}

}  // namespace
