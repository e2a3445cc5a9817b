// The start-up wiring: every scene kind gets its class, characters reach the engine, the play
// scene answers the frame, the block conditions and the front end's stage starts, and the
// sound load keeps the frame timer's stamp current.
#include <gtest/gtest.h>

#include "actors/flow_runner.h"
#include "app/frame_timing.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "audio/direct_sound.h"
#include "audio/sound_load_hook.h"
#include "data/stage/definition.h"
#include "engine/engine_flow_runner.h"
#include "frontend/stage_starter.h"
#include "platform/audio/audio_device.h"
#include "program/wiring.h"
#include "support/fake_clock.h"
#include "support/scoped_override.h"

namespace {

using quorvex::test::FakeClock;
using quorvex::test::ScopedOverrides;

// Every seam the wiring installs, at its default until `seams` puts back what was there, so
// that whatever an earlier start in this process installed comes back.
void DefaultTheWiredSeams(ScopedOverrides& seams) {
    seams.Add(SetFlowRunner, nullptr);
    seams.Add(SetPlaySceneHooks, nullptr);
    seams.Add(SetStageStarter, nullptr);
    seams.Add(SetBlockCondEvaluator, nullptr);
    seams.Add(SetBlockIconDrawer, nullptr);
    seams.Add(SetSoundLoadHook, nullptr);
    for (int kind = 0; kind < SCENE_KIND_COUNT; ++kind) seams.Add(SetSceneCreator, kind, nullptr);
}

TEST(Wiring, InstallsTheSceneClassesAndTheFlowRunner) {
    FlowRunner* const before = &Flows();
    ScopedOverrides seams;
    DefaultTheWiredSeams(seams);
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

// Each sound made at start-up renews the frame timer's stamp first, so the time the files take
// is not measured as the first frame's. The file here is missing: the stamp is renewed before
// the file is read, whatever comes of it.
TEST(Wiring, MakingASoundRenewsTheFrameTimersStamp) {
    struct Case {
        bool wired;
        uint32_t elapsedAfterLoad;  // ms since the stamp, read after a load 700 ms after it
    };
    const Case cases[] = {{false, 700}, {true, 0}};
    ScopedOverrides seams;
    DefaultTheWiredSeams(seams);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wired ? "wired" : "not wired");
        if (c.wired) InstallWiring();
        FakeClock clock(1000);
        ResetFrameTiming();
        platform::AudioDevice::Instance().OpenOffline(44100);
        ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
        StampTime();
        clock.Advance(700);
        DSSOUNDDATA entry;
        EXPECT_FALSE(DS_CreateSound(entry, "wave\\missing.wav", 1, 0));
        EXPECT_EQ(ElapsedTime(0), c.elapsedAfterLoad);
        DS_ReleaseSound(entry);
        DS_End();
        platform::AudioDevice::Instance().CloseOffline();
        ResetFrameTiming();
    }
}

}  // namespace
