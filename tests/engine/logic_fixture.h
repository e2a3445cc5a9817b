#pragma once
// A stage stand-in with system values for condition, status-operation and trigger tests, the
// behaviour switches set per test and put back afterwards, and the pad of an empty world driven
// frame by frame.
#include <array>

#include "actors/empty_world.h"
#include "app/input.h"
#include "base/game_random.h"
#include "data/system/system_data.h"
#include "flow_fixture.h"

class LogicHost : public TestEngineHost {
public:
    std::array<int32_t, 5> sys{};  // time, scroll x, scroll y, score, lives
    bool unlimitedLives = false;
    bool timeLimitOff = false;
    int defeatsNoted = 0;
    int sightRebuilds = 0;
    int sysWrites = 0;

    int32_t GetSystemValue(EngineSystemValue which) override {
        return sys[static_cast<size_t>(which)];
    }
    void SetSystemValue(EngineSystemValue which, int32_t value) override {
        ++sysWrites;
        sys[static_cast<size_t>(which)] = value;
    }
    bool LivesUnlimited() override { return unlimitedLives; }
    bool TimeLimitOff() override { return timeLimitOff; }
    void NoteDefeatByCommand() override { ++defeatsNoted; }
    void RequestSightMaskRebuild() override { ++sightRebuilds; }
};

// An empty stage whose pad the test drives, installed while it lives.
class PadWorld final : public EmptyWorld {
public:
    PadWorld() : m_previous(SetActorWorld(this)) { pad.ResetKeyEvents(); }
    ~PadWorld() override { SetActorWorld(m_previous); }
    PadWorld(const PadWorld&) = delete;
    PadWorld& operator=(const PadWorld&) = delete;
    const cInput& Pad() override { return pad; }

    cInput pad;

private:
    ActorWorld* m_previous;
};

class LogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAppCloseRequest();
        savedSystem = SystemData;
        host.recordEvents = false;
        self.ch.nHp = self.ch.nMaxHp = 10;
        self.mv.nOperator = 1;
        self.mv.nObjId = 1;
        other.ch.nHp = other.ch.nMaxHp = 10;
        other.mv.nOperator = 1;
        other.mv.nObjId = 2;
        GameSrand(1);
    }
    void TearDown() override {
        self.UnlinkAll();
        other.UnlinkAll();
        SystemData = savedSystem;
        EXPECT_FALSE(IsAppCloseRequested()) << "no guarded access failed";
        ResetAppCloseRequest();
    }
    // Frames of the stage's pad with these direction bits and buttons.
    void Pad(int16_t dir, int16_t buttons = 0, int frames = 1) {
        cInput& pad = world.pad;
        for (int i = 0; i < frames; ++i) {
            pad.m_nDir = dir;
            pad.m_nButton = buttons;
            pad.RecordKeyEvents();
        }
    }
    // How many rand() calls moved the generator from `before`.
    static int RandCallsSince(uint32_t before) {
        const uint32_t now = GameRandState();
        GameSrand(before);
        for (int n = 0; n < 1000; ++n) {
            if (GameRandState() == now) return n;
            GameRand();
        }
        return -1;
    }

    PadWorld world;
    LogicHost host;
    cCharaBase self;
    cCharaBase other;
    cSystemData savedSystem;
};
