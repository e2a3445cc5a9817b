// Ground walkers on small stages played through the real frame and the engine's flows: the
// horizontal block tests and the solid characters record the bump, so a walker turns round at
// a wall or a block character, not only at a ledge.
#include <algorithm>

#include "actors/chara.h"
#include "data/behaviour/command_kinds.h"
#include "engine/engine_flow_runner.h"
#include "play_frame_fixture.h"
#include "support/scoped_override.h"

namespace {

class PlayBlocksWall : public PlayFrameTest {
protected:
    // A computer-operated walker with one "常時" flow: a ground-turn move at `speedTenths`
    // tenths of a dot per frame, long enough for the whole test.
    static cEdChara Walker(int column, int row, int facing, int speedTenths) {
        cEdChara c = Placement(column, row, 1);
        c.nFacing = static_cast<int8_t>(facing);
        c.bFacingLock = 0;
        cEdCommand move;
        move.nKind = CCMD_GROUND_TURN_MOVE;
        move.nTime = 30000;
        move.move = cEdMove{};
        move.move->nSpeed = static_cast<int16_t>(speedTenths);
        move.params.assign(
            static_cast<size_t>(std::max(0, CmdParamCount(CMDSET_CHARA, CCMD_GROUND_TURN_MOVE))),
            0);
        cEdFlow flow;
        flow.nTrigger = 0;
        flow.commands = {move};
        c.flows = {flow};
        return c;
    }

private:
    // The engine runs the flows (without it a character's flows never start).
    quorvex::test::ScopedOverride m_engineFlows{SetFlowRunner, &EngineFlows()};
};

struct WallCase {
    const char* name;
    bool blockCharacter;  // the right wall is a solid character rather than map cells
};

TEST_F(PlayBlocksWall, WalkerTurnsAtAWallOnEachSideAndWalksBack) {
    const WallCase cases[] = {{"cells", false}, {"block character", true}};
    for (const WallCase& wc : cases) {
        for (const int level : {1, 3}) {
            cStageData& s = LoadedStage();
            s.blocks.clear();
            s.nHitLevel = level;
            // The hero stands far off so it meets nobody.
            s.charas = {Placement(18, 5, 0), Walker(8, 5, 1, 40)};
            AddFloor(6);
            AddBlock(4, 5, 1);
            AddBlock(4, 4, 1);
            if (wc.blockCharacter) {
                cEdChara wall = Placement(12, 5, 1);
                wall.bBlockChara = 1;
                wall.nFlight = 1;  // floats: it stays where it was placed
                s.charas.push_back(wall);
            } else {
                AddBlock(12, 5, 1);
                AddBlock(12, 4, 1);
            }
            cPlayScene scene;
            Start(scene);
            cCharaBase* walker = scene.Charas().At(0);
            ASSERT_NE(walker, nullptr);
            ASSERT_EQ(walker->def.bBlockChara, 0);
            const double start = walker->mv.dX;
            double maxRight = walker->mv.dRight, minX = walker->mv.dX;
            bool backPastStart = false;
            int turnsRight = 0;
            int lastFacing = walker->mv.nFacing;
            for (int frame = 0; frame < 600; ++frame) {
                Play(scene, 1);
                ASSERT_EQ(scene.Charas().At(0), walker) << wc.name << " f=" << level;
                maxRight = std::max(maxRight, walker->mv.dRight);
                minX = std::min(minX, walker->mv.dX);
                if (maxRight > start + 32 && walker->mv.dX < start - 8) backPastStart = true;
                if (walker->mv.nFacing == 1 && lastFacing == 0) ++turnsRight;
                lastFacing = walker->mv.nFacing;
            }
            // Never inside either wall, and both walls reached. A walker whose top is lower
            // than the solid character's meets it as a head contact in the step it enters,
            // which leaves it inside by less than that step's move until the next step.
            EXPECT_LT(maxRight, CellDot(12) + (wc.blockCharacter ? 1 : 0))
                << wc.name << " f=" << level;
            EXPECT_GT(maxRight, CellDot(12) - 6) << wc.name << " f=" << level;
            EXPECT_GE(minX, CellDot(5)) << wc.name << " f=" << level;
            EXPECT_LT(minX, CellDot(5) + 6) << wc.name << " f=" << level;
            EXPECT_TRUE(backPastStart) << wc.name << " f=" << level;
            EXPECT_GE(turnsRight, 1) << wc.name << " f=" << level;
            EXPECT_TRUE(Misses().empty());
            events.clear();
        }
    }
}

TEST_F(PlayBlocksWall, HorizontalTestRecordsTheSideAndTheBumpOfTheWall) {
    LoadedStage().charas = {Placement(18, 5, 0), Placement(8, 5, 1)};
    AddFloor(6);
    AddBlock(7, 5, 1);
    AddBlock(9, 5, 1);
    cPlayScene scene;
    Start(scene);
    cCharaBase& c = *scene.Charas().At(0);
    struct Side {
        double x;  // 4 dots into the wall on that side
        int wallSide;
    };
    ASSERT_LE(c.mv.nHitW, 32);
    for (const Side side : {Side{CellDot(8) - 4, 0}, Side{CellDot(9) - c.mv.nHitW + 4, 1}}) {
        c.mv.dX = side.x;
        c.BoundX();
        c.ch.bWallBump = 0;
        c.ch.nBumpedId = 77;
        c.ch.nLastWallSide = -1;
        scene.TestBlocksX(c);
        EXPECT_EQ(c.ch.nLastWallSide, side.wallSide);
        EXPECT_EQ(c.ch.bWallBump, 1);
        EXPECT_EQ(c.ch.nBumpedId, -1);  // a block, not a character to follow
        EXPECT_GE(c.mv.dX, CellDot(8));
        EXPECT_LT(c.mv.dRight, CellDot(9));
    }
}

}  // namespace
