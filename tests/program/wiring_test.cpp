// The start-up wiring: every scene kind with a class gets it, the play slot stays empty until
// the play scene exists, and characters reach the engine.
#include <gtest/gtest.h>

#include "actors/flow_runner.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "engine/engine_flow_runner.h"
#include "program/wiring.h"
#include "support/scoped_override.h"

namespace {

using quorvex::test::ScopedOverrides;

TEST(Wiring, InstallsTheSceneClassesAndTheFlowRunner) {
    ScopedOverrides seams;
    seams.Add(SetFlowRunner, nullptr);
    for (int kind = 0; kind < SCENE_KIND_COUNT; ++kind) seams.Add(SetSceneCreator, kind, nullptr);

    InstallWiring();
    EXPECT_EQ(&Flows(), &EngineFlows());
    for (int kind : {SCENE_TITLE, SCENE_WORLDMAP, SCENE_MAPMENU, SCENE_CHALLENGE, SCENE_OPTION})
        EXPECT_NE(GetSceneCreator(kind), nullptr) << kind;
    EXPECT_EQ(GetSceneCreator(SCENE_PLAY), nullptr);

    seams.Restore();
    EXPECT_NE(&Flows(), &EngineFlows());
}

}  // namespace
