#pragma once
// Small real characters with flows built in memory, an animation database of three
// animations, and the test engine host installed at a chosen step rate.
#include <gtest/gtest.h>

#include <vector>

#include "actors/chara_base.h"
#include "base/close_request.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "engine/engine_ctx.h"
#include "engine/flow_cmds.h"
#include "engine/flow_ops.h"
#include "engine/flow_setup.h"
#include "engine/flow_step.h"
#include "test_engine_host.h"

inline cEdCommand Cmd(int kind, int tenths = 0, bool parallel = false) {
    cEdCommand c;
    c.nKind = static_cast<uint8_t>(kind);
    c.params.assign(static_cast<size_t>(std::max(0, CmdParamCount(CMDSET_CHARA, kind))), 0);
    c.nTime = static_cast<int16_t>(tenths);
    c.bParallel = parallel ? 1 : 0;
    return c;
}

// "効果音の再生" of a sound entry, heard wherever the character is.
inline cEdCommand Sound(int entry, bool parallel = false) {
    cEdCommand c = Cmd(CCMD_PLAY_SOUND, 0, parallel);
    c.params = {entry};
    c.bSoundRestricted = 0;
    return c;
}

// "アレンジ": parameter `n` of the next command of `kind` changed by `op` with a variable.
inline cEdCommand Arrange(int kind, int n, int op, int varKind, int var) {
    cEdCommand a = Cmd(CCMD_ARRANGE);
    a.params = {kind, n, op, varKind, var};
    return a;
}

inline cEdCommand Loop(int repeat, int covered) {
    cEdCommand c = Cmd(CCMD_LOOP);
    c.params = {repeat, covered};
    return c;
}

inline cEdFlow FlowOf(std::vector<cEdCommand> cmds, int trigger = 0, int group = 0, int id = 0) {
    cEdFlow f;
    f.commands = std::move(cmds);
    f.nTrigger = static_cast<uint8_t>(trigger);
    f.nGroup = static_cast<uint8_t>(group);
    f.nFlowId = static_cast<uint8_t>(id);
    return f;
}

// Animation 1: three frames of one tenth, then the action frame; animation 2: one frame.
inline void InstallTestAnimations() {
    Database.Anime.assign(3, cDbAnime{});
    Database.Anime[1].Frames.assign(4, cDbAnimeFrame{});
    for (int i = 0; i < 4; ++i) {
        Database.Anime[1].Frames[i].nCell = i + 1;
        Database.Anime[1].Frames[i].nDuration = 1;
    }
    Database.Anime[1].Frames[3].bAction = 1;
    Database.Anime[1].Frames[3].nDuration = 2;
    BuildAnimeFrameTables(AnimeFrameTables, Database.Anime);
}

class EngineFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAppCloseRequest();
        savedAnime = Database.Anime;
        savedTables = AnimeFrameTables;
        InstallTestAnimations();
        host.recordEvents = false;
        chara.ch.nHp = 10;
        chara.mv.nOperator = 1;
        chara.mv.nObjId = 7;
    }
    void TearDown() override {
        Database.Anime = savedAnime;
        AnimeFrameTables = savedTables;
        EXPECT_FALSE(IsAppCloseRequested()) << "no guarded access failed";
        ResetAppCloseRequest();
    }
    // Gives the character these flows and builds their instances.
    void SetFlows(std::vector<cEdFlow> flows, cCharaBase& c) {
        SetupFlows(c, cFlowList(std::move(flows)), 0, -1);
    }
    void SetFlows(std::vector<cEdFlow> flows) { SetFlows(std::move(flows), chara); }
    cFlowInst& Flow(int i) { return chara.flow.vFlowInsts[static_cast<size_t>(i)]; }
    // The state of command k of flow i as it stands (live, kept or as set-up gives it).
    cCmdInst CmdAt(int i, int k) { return CmdState(Flow(i), k); }
    // Starts flow i and runs passes until it stops; the number of passes it took.
    int StepsToFinish(int i, int limit = 100000) {
        StartFlow(chara, Flow(i));
        for (int step = 1; step <= limit; ++step) {
            RunFlowPass(chara, 0);
            if (!Flow(i).bRunning) return step;
        }
        return -1;
    }

    TestEngineHost host;
    cCharaBase chara;
    std::vector<cDbAnime> savedAnime;
    std::vector<FrameTable> savedTables;
};
