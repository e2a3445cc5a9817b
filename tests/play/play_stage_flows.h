#pragma once
// Small stages played through the real frame with the behaviour engine running the flows: the
// hero stands on a floor along row 6 at cell (2, 5), one logic step a frame (hit level 1), and
// tests give the hero or added characters flows built from the helpers below.
#include <algorithm>
#include <functional>
#include <vector>

#include "actors/flow_runner.h"
#include "blank_stage_test.h"
#include "data/behaviour/command_kinds.h"
#include "data/behaviour/move_shot.h"
#include "data/stage/palette.h"
#include "data/stage/stage_loader.h"
#include "engine/engine_flow_runner.h"
#include "play/play_scene.h"
#include "play_flow_fixture.h"
#include "support/scoped_override.h"

inline cEdCommand Command(int set, int kind, std::vector<int32_t> params, bool parallel = false,
                          int tenths = 0) {
    cEdCommand c;
    c.nCmdSet = static_cast<uint8_t>(set);
    c.nKind = static_cast<uint8_t>(kind);
    c.params.assign(static_cast<size_t>(std::max(0, CmdParamCount(set, kind))), 0);
    std::copy_n(params.begin(), std::min(params.size(), c.params.size()), c.params.begin());
    c.bParallel = parallel ? 1 : 0;
    c.nTime = static_cast<int16_t>(tenths);
    return c;
}
inline cEdCommand Chara(int kind, std::vector<int32_t> params, bool parallel = false,
                        int tenths = 0) {
    return Command(CMDSET_CHARA, kind, std::move(params), parallel, tenths);
}
// A command that fires `rec` (a shot, or a summon).
inline cEdCommand ShotCommand(int kind, const cEdShot& rec) {
    cEdCommand c = Chara(kind, {});
    c.shot = rec;
    return c;
}
// A summon of common character `index`, one, into the cell to the summoner's right.
inline cEdCommand SummonRight(int index) {
    cEdShot rec;
    rec.nCount = 1;
    rec.nDirection = DIR_RIGHT;
    rec.nSummonPalette = 0;
    rec.nSummonIndex = static_cast<int16_t>(index);
    return ShotCommand(CCMD_SUMMON_CHARA, rec);
}
// Stage variable `n` operated on: operator 0 "＝", 1 "＋", constant `value`.
inline cEdCommand StageVar(int n, int op, int32_t value, bool parallel = false, int tenths = 0) {
    return Chara(CCMD_STATUS_OP, {1, 1, n, 0, 0, op, 0, value}, parallel, tenths);
}
// "フローの操作": operation, scope, flow ID, character.
inline cEdCommand FlowOp(int op, int scope, int id = 0, int who = 0) {
    return Chara(CCMD_FLOW_OP, {op, scope, id, who});
}
inline cEdFlow Flow(std::vector<cEdCommand> commands, int trigger = 0, int id = 0) {
    cEdFlow f;
    f.commands = std::move(commands);
    f.nTrigger = static_cast<uint8_t>(trigger);
    f.nFlowId = static_cast<uint8_t>(id);
    return f;
}
// A flow that fires once: its condition S9 = 0 is closed by its first command.
inline cEdFlow OnceFlow(std::vector<cEdCommand> commands) {
    commands.insert(commands.begin(), StageVar(9, 0, 1));
    cEdFlow f = Flow(std::move(commands));
    f.conds = {StageVarIs(9, 0)};
    return f;
}

// A computer character of side 1 on stage cell (column, row), of movement type `flight`, made
// from `hero`.
inline cEdChara Enemy(const cEdChara& hero, int column, int row, int flight = 0) {
    cEdChara c = hero;
    c.nOperator = 1;
    c.nSide = 1;
    c.nCellX = static_cast<int16_t>(column);
    c.nCellY = static_cast<int16_t>(row);
    c.nFlight = static_cast<uint8_t>(flight);
    return c;
}

class PlayStageFlows : public PlayFlowTest {
protected:
    void SetUp() override {
        PlayFlowTest::SetUp();
        cStageData& s = LoadedStage();
        s.nHitLevel = 1;
        for (int c = 0; c < 20; ++c) {  // a floor under the hero
            cEdBlock b;
            b.nCellX = static_cast<int16_t>(c);
            b.nCellY = 6;
            b.nGraphic = 1;
            b.nHit = 1;
            s.blocks.push_back(b);
        }
    }
    cEdChara& Hero() { return LoadedStage().charas.front(); }
    cPlayScene& Start() {
        cStageData& s = LoadedStage();
        SetSpeedLevel(s, s.nHitLevel);
        s.FillPlayCopy(StagePlayCopy());
        cPlayScene& scene = Scene();
        scene.m_nState = PLAY_PLAY;
        return scene;
    }
    void Play(cPlayScene& scene, int frames) {
        for (int i = 0; i < frames && scene.m_nState == PLAY_PLAY; ++i) scene.StatePlay();
    }
    int32_t S(cPlayScene& scene, int n) { return scene.StageVars()[static_cast<size_t>(n)]; }

private:
    // The engine runs the flows (without it a character's flows never start).
    quorvex::test::ScopedOverride m_engineFlows{SetFlowRunner, &EngineFlows()};
};

// The same stages with common palette characters of a test's own: the palette's are put back
// after each test.
class PlayStageCommonCharas : public PlayStageFlows {
protected:
    // Movement type: flies through walls, so no place blocks it.
    static constexpr int kFloating = 1;
    // Appearance "全範囲": acts wherever it is.
    static constexpr int kWholeMap = 3;

    void TearDown() override {
        CommonPalette().charas = m_savedCharas;
        PlayStageFlows::TearDown();
    }
    // A character that floats, acts anywhere, may be summoned and runs `flows`.
    cEdChara Floater(std::vector<cEdFlow> flows, int cellX, int cellY) {
        cEdChara c = Enemy(Hero(), cellX, cellY, kFloating);
        c.nActiveRange = kWholeMap;
        c.nSettingB0 = 1;  // a definition summons may make
        c.flows = std::move(flows);
        return c;
    }
    // Plays the stage from its start twice (a stage played again starts afresh), its one
    // placed character live: `play` takes it on from there.
    void PlayTwiceFromTheStart(const std::function<void(cPlayScene&, size_t attempt)>& play) {
        for (size_t attempt = 1; attempt <= 2; ++attempt) {
            SCOPED_TRACE(attempt);
            cPlayScene& scene = Start();
            ASSERT_TRUE(scene.SetStage(1, 1));
            scene.m_nState = PLAY_PLAY;
            ASSERT_EQ(scene.Charas().LiveCount(), 1u);
            play(scene, attempt);
            if (HasFatalFailure()) return;
        }
    }

private:
    std::vector<cEdChara> m_savedCharas = CommonPalette().charas;
};
