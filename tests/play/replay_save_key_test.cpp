#include <gtest/gtest.h>

#include <vector>

#include "data/stage/replay.h"
#include "platform/input_devices.h"
#include "play/replay_save_key.h"

namespace {

class ReplaySaveKey : public testing::Test {
protected:
    static inline std::vector<int> sounds;
    static inline std::vector<int> saves;
    void SetUp() override {
        sounds.clear();
        saves.clear();
        ReplaySaveKeyPort port;
        port.playingReplay = [] { return false; };
        port.replaysOn = [] { return true; };
        port.playSystemSound = [](int id) { sounds.push_back(id); };
        port.requestSave = [](int buffer) {
            saves.push_back(buffer);
            return 1;
        };
        SetReplaySaveKeyPort(port);
        ReplayBuffer(0).Reset();
        ReplayBuffer(1).Reset();
    }
    void TearDown() override {
        platform::ReleaseAllKeys();
        SetReplaySaveKeyPort({});
        ReplayBuffer(0).Reset();
        ReplayBuffer(1).Reset();
    }
};

TEST_F(ReplaySaveKey, F1WinsAndAnEmptyBufferBuzzesOncePerSecond) {
    EXPECT_EQ(CheckReplaySaveKey(), 0);  // no key
    ReplayBuffer(1).AddInput(1, 0);
    platform::SetVirtualKeyDown(0x70, true);  // F1
    platform::SetVirtualKeyDown(0x71, true);  // F2
    for (int i = 0; i < 61; ++i) EXPECT_EQ(CheckReplaySaveKey(), 0);
    EXPECT_EQ(sounds, (std::vector<int>{3, 3}));  // at call 1 and call 61
    EXPECT_TRUE(saves.empty());

    platform::SetVirtualKeyDown(0x70, false);
    EXPECT_EQ(CheckReplaySaveKey(), 1);
    EXPECT_EQ(saves, (std::vector<int>{1}));
    EXPECT_EQ(sounds.back(), 1);
}

TEST_F(ReplaySaveKey, NothingDuringPlaybackOrWithReplaysOff) {
    ReplayBuffer(0).AddInput(1, 0);
    platform::SetVirtualKeyDown(0x70, true);
    ReplaySaveKeyPort port;
    port.playingReplay = [] { return true; };
    port.requestSave = [](int buffer) {
        saves.push_back(buffer);
        return 1;
    };
    SetReplaySaveKeyPort(port);
    EXPECT_EQ(CheckReplaySaveKey(), 0);
    port.playingReplay = [] { return false; };
    port.replaysOn = [] { return false; };
    SetReplaySaveKeyPort(port);
    EXPECT_EQ(CheckReplaySaveKey(), 0);
    EXPECT_TRUE(saves.empty());
}

}  // namespace
