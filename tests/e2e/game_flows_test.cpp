// Every flow of the default game, on a character built from its definition, steps 600 logic
// steps without one report-log line: no guarded access fails, no loop is cut.
#include <gtest/gtest.h>

#include <string>

#include "actors/chara_base.h"
#include "actors/chara_effect.h"
#include "base/close_request.h"
#include "built_game.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "data/stage/palette.h"
#include "data/stage/stage_loader.h"
#include "engine/cmd_params.h"
#include "engine/engine_host.h"
#include "engine/flow_setup.h"
#include "engine/flow_step.h"
#include "support/app_folder.h"

namespace {

class GameFolder : public quorvex::test::AppFolder {
public:
    GameFolder() { builtgame::CopyGameFiles(Path()); }
};

constexpr int kSteps = 600;

// Runs every flow of a definition for kSteps steps, restarting each flow that ends; the
// number of flows run.
size_t StepEveryFlow(const cEdChara& def) {
    cCharaBase chara;
    chara.def = def;
    chara.mv.nOperator = def.nOperator;
    chara.ch.nHp = 1;
    SetupFlows(chara, def.flows, 0, -1);
    for (int step = 0; step < kSteps; ++step) {
        for (cFlowInst& flow : chara.flow.vFlowInsts)
            if (!flow.bRunning) StartFlow(chara, flow);
        RunFlowPass(chara, 0);
        chara.flow.animeReqs.clear();  // nothing draws them here
    }
    return chara.flow.vFlowInsts.size();
}

TEST(EngineGameFlows, EveryFlowStepsSixHundredStepsCleanly) {
    GameFolder folder;
    ASSERT_TRUE(Database.LoadAll());
    BuildAnimeFrameTables(AnimeFrameTables, Database.Anime);
    InitDbWorkTableA();  // the character effects a flow starts (a boss's blink)
    BuildCmdParamTable();
    ASSERT_TRUE(LoadCommonPalette("data\\CommonPalette.cplt4"));
    size_t flows = 0;
    for (const cEdChara& def : CommonPalette().charas) {
        flows += StepEveryFlow(def);
        EXPECT_FALSE(IsAppCloseRequested())
            << "after " << def.strName << ": "
            << (folder.ReportLines().empty() ? "" : folder.ReportLines().back());
    }
    for (const char* name :
         {"data\\stg4\\Meadow.stg4", "data\\stg4\\Cave.stg4", "data\\stg4\\SkyTower.stg4",
          "data\\stg4\\c01-1.stg4", "data\\stg4\\c02-1.stg4", "data\\stg4\\c03-1.stg4"}) {
        SCOPED_TRACE(name);
        cStageData play;
        cEdChara hero;
        const StageLoadResult loaded = LoadStage(name, true, &play, &hero);
        ASSERT_TRUE(loaded.Ok()) << "outcome " << static_cast<int>(loaded.outcome) << ", closing "
                                 << IsAppCloseRequested();
        for (const cEdChara& def : LoadedStage().paletteCharas) flows += StepEveryFlow(def);
        flows += StepEveryFlow(hero);
    }
    EXPECT_GT(flows, 5u) << "the default game has flows to run";
    EXPECT_FALSE(IsAppCloseRequested());
    EXPECT_TRUE(folder.ReportLines().empty()) << folder.ReportLines().front();
}

}  // namespace
