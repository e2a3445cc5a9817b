// The start-up wiring: every scene kind gets its class, characters reach the engine, and the
// play scene answers the frame, the block conditions and the front end's stage starts.
#include <gtest/gtest.h>

#include "actors/flow_runner.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "data/stage/definition.h"
#include "engine/engine_flow_runner.h"
#include "frontend/stage_starter.h"
#include "program/wiring.h"
#include "support/scoped_override.h"

namespace {

using quorvex::test::ScopedOverrides;

TEST(Wiring, InstallsTheSceneClassesAndTheFlowRunner) {
    // Whatever an earlier start in this process installed comes back at the end.
    FlowRunner* const before = &Flows();
    ScopedOverrides seams;
    seams.Add(SetFlowRunner, nullptr);
    seams.Add(SetPlaySceneHooks, nullptr);
    seams.Add(SetStageStarter, nullptr);
    seams.Add(SetBlockCondEvaluator, nullptr);
    seams.Add(SetBlockIconDrawer, nullptr);
    for (int kind = 0; kind < SCENE_KIND_COUNT; ++kind) seams.Add(SetSceneCreator, kind, nullptr);
    ASSERT_NE(&Flows(), &EngineFlows());  // the default runner

    InstallWiring();
    EXPECT_EQ(&Flows(), &EngineFlows());
    for (int kind = 0; kind < SCENE_KIND_COUNT; ++kind)
        EXPECT_NE(GetSceneCreator(kind), nullptr) << kind;
    EXPECT_NE(SetPlaySceneHooks(nullptr), nullptr);
    EXPECT_TRUE(GetStageStarter().CanPlay());

    seams.Restore();
    EXPECT_EQ(&Flows(), before);
}

}  // namespace
