// A stage set up again (a retry, a replay played past its end) starts from what the first
// attempt started from: reset pads, the time limit's frame counter at 0, attack ids from 1.
#include <gtest/gtest.h>

#include "app/frame_timing.h"
#include "app/input.h"
#include "play/play_flow_fixture.h"
#include "play/play_scene.h"

namespace {

using ReplayRestart = PlayFlowTest;

TEST_F(ReplayRestart, ASecondSetUpStartsFromWhatTheFirstStartedFrom) {
    cPlayScene& scene = Scene();
    const cInput fresh = InputDevices[0];
    const int32_t firstAttack = scene.TakeAttackId();

    // What an attempt leaves behind: held keys in the histories, a counter half way, ids used.
    cInput& pad = InputDevices[0];
    pad.m_nButton = 1;
    pad.m_nDir = KEY_RIGHT;
    for (int i = 0; i < 5; ++i) pad.PushKeyHistory();
    pad.RecordKeyEvents();
    for (int i = 0; i < 25; ++i) CountEvery(1, 60);
    for (int i = 0; i < 7; ++i) scene.TakeAttackId();

    ASSERT_TRUE(scene.SetStage(1, 1));
    EXPECT_EQ(pad.m_nButton, fresh.m_nButton);
    EXPECT_EQ(pad.m_nDir, fresh.m_nDir);
    EXPECT_EQ(pad.m_wDirHistory, fresh.m_wDirHistory);
    for (int ch = 0; ch < 2; ++ch)
        for (int f = 0; f < 6; ++f) EXPECT_EQ(pad.GetPastInput(ch, f), fresh.GetPastInput(ch, f));
    EXPECT_TRUE(CountEvery(2, 60)) << "the time limit counts its 60 frames from the set-up";
    EXPECT_EQ(scene.TakeAttackId(), firstAttack);
}

}  // namespace
