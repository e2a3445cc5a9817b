// Jumps, falls and knock-backs of a placed character and the hero stepped by the real play
// frame over a floor, against their closed forms: every logic step's position is read at the
// start of the next one (and after the last frame), so traces at several steps a frame show
// each step.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "actors/chara.h"
#include "app/input.h"
#include "data/behaviour/command_kinds.h"
#include "data/system/system_data.h"
#include "engine/engine_flow_runner.h"
#include "engine/flow_cmds.h"
#include "play_frame_fixture.h"

namespace {

constexpr int kFloorRow = 12;
constexpr double kFloorTop = 704;  // map dot of the floor's top: (12 + 10) x 32

struct StepRow {
    int step;
    double x, y, vx, vy, knockX;
};

// Triggers fired on one object, and the flow passes of the engine run as usual.
class TriggerLog final : public FlowRunner {
public:
    explicit TriggerLog(FlowRunner& inner) : m_inner(inner) {}
    int SetupFlows(cCharaBase& c, const cFlowList& defs, int insert, int id) override {
        return m_inner.SetupFlows(c, defs, insert, id);
    }
    int RunFlowPass(cCharaBase& c, int dying) override { return m_inner.RunFlowPass(c, dying); }
    void FireTriggerBy(cCharaBase& c, int kind, cCharaBase* causer, int flowId) override {
        if (&c == watched && kind != 0) kinds.push_back(kind);
        m_inner.FireTriggerBy(c, kind, causer, flowId);
    }
    void StartCmdAnimes(cCharaBase& c) override { m_inner.StartCmdAnimes(c); }
    void RemoveFlow(cCharaBase& c, int index) override { m_inner.RemoveFlow(c, index); }
    int RemoveFlowsById(cCharaBase& c, int id) override { return m_inner.RemoveFlowsById(c, id); }
    int RunItemCommands(cCharaBase& c, std::vector<cEdCommand>& commands) override {
        return m_inner.RunItemCommands(c, commands);
    }
    int RunItemList(cCharaBase& c, const cCommandList& commands, cItemCmdEdits& edits) override {
        return m_inner.RunItemList(c, commands, edits);
    }
    void ApplyDeferredFlowChanges(cCharaBase& hero, std::vector<cEdCommand>& changes) override {
        m_inner.ApplyDeferredFlowChanges(hero, changes);
    }
    void ExpandLoops(cCommandList& commands) override { m_inner.ExpandLoops(commands); }

    const cCharaBase* watched = nullptr;
    std::vector<int> kinds;

private:
    FlowRunner& m_inner;
};

class PlayFramePhysics : public PlayFrameTest {
protected:
    void SetUp() override {
        PlayFrameTest::SetUp();
        m_previousFlows = SetFlowRunner(&m_triggers);
        cStageData& s = LoadedStage();
        s.charas = {Placement(0, 5, 0)};
        s.geometry[0] = 16;  // the hero's hit box under gravity
        s.geometry[1] = 24;
        s.geometry[24] = 16;  // characters' hit box under gravity
        s.geometry[25] = 24;
        AddFloor(kFloorRow);
        m_savedCompat = SystemData.bCompat749;
    }
    void TearDown() override {
        SystemData.bCompat749 = m_savedCompat;
        Unwatch();
        SetFlowRunner(m_previousFlows);
        PlayFrameTest::TearDown();
    }

    // A computer-operated character placed above the floor, the hero at the left end.
    cCharaBase& StartWithChara(cPlayScene& scene, int level, double gravity, cEdChara chara = {}) {
        cStageData& s = LoadedStage();
        s.nHitLevel = level;
        s.StageGravity = gravity;
        if (chara.nGraphic == 0) chara = Placement(12, 8, 1);
        s.charas.push_back(chara);
        Start(scene);
        cCharaBase* c = scene.Charas().At(0);
        EXPECT_NE(c, nullptr);
        return *c;
    }
    static void PutAt(cCharaBase& c, double x, double y) {
        c.mv.dX = x;
        c.mv.dY = y;
        c.BoundX();
        c.BoundY();
    }
    // Plays until `c` stands on the floor, then puts it exactly on the floor line at x.
    void Stand(cPlayScene& scene, cCharaBase& c, double x) {
        for (int i = 0; i < 600 && (c.ch.bFalling || c.mv.dBottom < kFloorTop - 2); ++i)
            Play(scene, 1);
        ASSERT_EQ(c.ch.bFalling, 0);
        PutAt(c, x, kFloorTop - c.mv.nHitH);
        c.mv.dVy = 0;
    }
    // Records `c` once a logic step from now on.
    void Watch(const cCharaBase& c) {
        Unwatch();
        m_rows.clear();
        m_steps = 0;
        m_pendingClose = false;
        m_watched = &c;
        m_triggers.watched = &c;
        m_triggers.kinds.clear();
        m_beforeWatch = SetSubStepObserver(nullptr);
        m_watching = true;
        SetSubStepObserver(
            [this, previous = m_beforeWatch](const char* kind, int32_t v, const char* tag) {
                if (std::string(kind) == "subStep") TakeRow();
                if (previous) previous(kind, v, tag);
            });
    }
    // Stops recording; the rows taken stay.
    void Unwatch() {
        if (m_watching) SetSubStepObserver(m_beforeWatch);
        m_watching = false;
        m_watched = nullptr;
        m_triggers.watched = nullptr;
    }
    // Plays frames; the rows then end with the last step played.
    void PlayWatched(cPlayScene& scene, int frames) {
        Play(scene, frames);
        TakeRow();
        m_pendingClose = true;
    }
    const std::vector<StepRow>& Rows() const { return m_rows; }
    std::string Format() const {
        std::string out;
        char line[200];
        for (const StepRow& r : m_rows) {
            std::snprintf(line, sizeof line, "%d x=%.17g y=%.17g vx=%.17g vy=%.17g kx=%.17g\n",
                          r.step, r.x, r.y, r.vx, r.vy, r.knockX);
            out += line;
        }
        return out;
    }
    // The first step that ended with no vertical speed (the landing of a fall), or -1.
    int LandingStep() const {
        for (const StepRow& r : m_rows)
            if (r.vy == 0) return r.step;
        return -1;
    }
    std::vector<int> Triggers() const { return m_triggers.kinds; }

    TriggerLog m_triggers{EngineFlows()};

private:
    void TakeRow() {
        if (m_pendingClose) {
            // The frame-end row was taken already; this sub-step event starts the next frame.
            m_pendingClose = false;
            return;
        }
        if (!m_watched) return;
        if (m_steps > 0) {
            const cCharaBase& c = *m_watched;
            m_rows.push_back({m_steps, c.mv.dX, c.mv.dY, c.mv.dVx, c.mv.dVy, c.ch.dKnockX});
        }
        ++m_steps;
    }

    const cCharaBase* m_watched = nullptr;
    std::vector<StepRow> m_rows;
    int m_steps = 0;
    bool m_pendingClose = false;
    FlowRunner* m_previousFlows = nullptr;
    SubStepObserver m_beforeWatch;
    bool m_watching = false;
    uint8_t m_savedCompat = 0;
};

// Sets the character jumping as the jump command's take-off does.
void TakeOff(cCharaBase& c, double speed) {
    c.mv.dVy = speed;
    c.ch.bJumping = 1;
    c.ch.bRiseDone = 1;
}

// The highest point of the rows: its step and its height above y0.
std::pair<int, double> Apex(const std::vector<StepRow>& rows, double y0) {
    int best = 0;
    double height = 0;
    for (const StepRow& r : rows) {
        if (y0 - r.y > height) {
            height = y0 - r.y;
            best = r.step;
        }
    }
    return {best, height};
}

TEST_F(PlayFramePhysics, ComputerTwoBlockJumpAtLevelTenFollowsTheParabola) {
    cPlayScene scene;
    cCharaBase& c = StartWithChara(scene, 10, 0.4);
    Stand(scene, c, 600);
    const double y0 = c.mv.dY;
    ASSERT_EQ(y0, kFloorTop - 24);
    const double s0 = c.JumpSpeedForHeight(2);
    EXPECT_DOUBLE_EQ(s0, -0.5079683784585752);
    EXPECT_EQ(c.StepsToApex(s0), 136);
    EXPECT_EQ(c.JumpDuration(2), 3);
    TakeOff(c, s0);
    Watch(c);
    PlayWatched(scene, 40);
    const double g = LoadedStage().GravityPerStep;
    int landed = -1;
    for (const StepRow& r : Rows()) {
        if (r.vy == 0 && r.step > 1) {
            landed = r.step;
            break;
        }
        const double k = r.step;
        ASSERT_NEAR(r.y - y0, k * s0 + g * k * (k + 1) / 2, 1e-9) << "step " << r.step << "\n"
                                                                  << Format();
    }
    ASSERT_GT(landed, 200) << Format();
    const auto [step, height] = Apex(Rows(), y0);
    EXPECT_EQ(step, 126);
    EXPECT_NEAR(height, 32.0000157, 1e-7);
    // Back on the floor: the bottom on the last dot row above the cell line.
    EXPECT_EQ(static_cast<int>(c.mv.dBottom), kFloorTop - 1);
}

TEST_F(PlayFramePhysics, SpeedLimitCutsTheRiseAtLevelOne) {
    cPlayScene scene;
    cCharaBase& c = StartWithChara(scene, 1, 1.0);
    Stand(scene, c, 600);
    const double y0 = c.mv.dY;
    TakeOff(c, c.JumpSpeedForHeight(2));
    Watch(c);
    PlayWatched(scene, 8);
    const double rise[] = {-6, -11, -15, -18, -20, -21, -21};
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(Rows()[i].y - y0, rise[i]) << Format();
    const auto [step, height] = Apex(Rows(), y0);
    EXPECT_EQ(step, 6);
    EXPECT_DOUBLE_EQ(height, 21);
}

TEST_F(PlayFramePhysics, LevelThreeJumpReachesTheHeight) {
    cPlayScene scene;
    cCharaBase& c = StartWithChara(scene, 3, 1.0);
    Stand(scene, c, 600);
    const double y0 = c.mv.dY;
    TakeOff(c, c.JumpSpeedForHeight(2));
    Watch(c);
    PlayWatched(scene, 60);
    const auto [step, height] = Apex(Rows(), y0);
    EXPECT_EQ(step, 24);
    EXPECT_NEAR(height, 32.0138874, 1e-7) << Format();
}

struct KnockCase {
    int level;
    int impact;
    double distance;
    int steps;  // steps that moved; 0 leaves it unchecked
};

TEST_F(PlayFramePhysics, HorizontalKnockBackTravelsItsDistance) {
    const KnockCase cases[] = {
        {10, 10, 160.0032873, 57}, {1, 10, 89.373181, 18}, {10, -15, 235.703019, 0}};
    for (const KnockCase& k : cases) {
        SCOPED_TRACE("level " + std::to_string(k.level) + " impact " + std::to_string(k.impact));
        LoadedStage().charas = {Placement(0, 5, 0)};
        cPlayScene scene;
        cCharaBase& c = StartWithChara(scene, k.level, 0.4);
        Stand(scene, c, 600);
        c.ApplyKnockBack(k.impact, 1, 0);
        EXPECT_EQ(c.ch.bKnocked, 1);
        if (k.level == 10 && k.impact == 10) {
            EXPECT_DOUBLE_EQ(c.ch.dKnockX, 5.607075216045833);  // the start speed
            EXPECT_EQ(c.ch.dKnockY, 0);
        }
        Watch(c);
        PlayWatched(scene, 200 / LoadedStage().StepsPerFrame);
        int moving = 0;
        double last = 600;
        for (const StepRow& r : Rows()) {
            if (r.x != last) ++moving;
            last = r.x;
        }
        EXPECT_NEAR(std::fabs(c.mv.dX - 600), k.distance, 1e-6) << Format();
        if (k.steps) {
            EXPECT_EQ(moving, k.steps);
        }
        EXPECT_EQ(c.ch.dKnockX, 0);
        Unwatch();
    }
}

TEST_F(PlayFramePhysics, FallUnderTheSpeedLimitLandsOnTheCellLine) {
    cPlayScene scene;
    cCharaBase& c = StartWithChara(scene, 1, 1.0);
    PutAt(c, 600, 424);
    c.mv.dVy = 0;
    Watch(c);
    PlayWatched(scene, 60);
    const double path[] = {425, 427, 430, 434, 439, 445, 451};
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(Rows()[i].y, path[i]) << Format();
    EXPECT_EQ(LandingStep(), 46) << Format();
    EXPECT_EQ(Rows()[45].y, 680);
    EXPECT_DOUBLE_EQ(c.mv.dY, 680);
    EXPECT_DOUBLE_EQ(c.mv.dBottom, 703);
    EXPECT_EQ(c.mv.dVy, 0);
    EXPECT_EQ(c.ch.bFalling, 0);
    // The landing's triggers, once.
    const std::vector<int> landing = {9, 13, 15};
    const std::vector<int> fired = Triggers();
    ASSERT_GE(fired.size(), 3u);
    EXPECT_EQ(std::vector<int>(fired.begin(), fired.begin() + 3), landing);
}

TEST_F(PlayFramePhysics, LevelThreeFallLandsAndRests) {
    cPlayScene scene;
    cCharaBase& c = StartWithChara(scene, 3, 1.0);
    PutAt(c, 600, 424);
    c.mv.dVy = 0;
    Watch(c);
    PlayWatched(scene, 30);
    const auto& t = Rows();
    const auto frameEnd = [&](int frame) { return t[static_cast<size_t>(frame * 3 - 1)].y; };
    EXPECT_NEAR(frameEnd(1), 424 + 2.0 / 3, 1e-12) << Format();
    EXPECT_NEAR(frameEnd(2), 426 + 1.0 / 3, 1e-12);
    EXPECT_NEAR(frameEnd(3), 429, 1e-12);
    EXPECT_NEAR(frameEnd(4), 432 + 2.0 / 3, 1e-12);
    // Landed in the first step of frame 24, resting on the line from then on.
    EXPECT_EQ(LandingStep(), 23 * 3 + 1) << Format();
    EXPECT_EQ(t[23 * 3].y, 680);
    for (const StepRow& r : t) {
        if (r.step > 23 * 3) {
            EXPECT_GE(r.y, 680) << Format();
            EXPECT_LT(r.y, 681) << Format();
        }
    }
}

}  // namespace

namespace {

class PlayFrameHeroJump : public PlayFramePhysics {
protected:
    // The hero with one "常時" flow: a key step on button 1 and a jump of two half blocks in the
    // hold mode, with user sound 5.
    static cEdChara JumpingHero(int column, int row) {
        cEdChara hero = Placement(column, row, 0);
        cEdFlow flow;
        flow.nTrigger = 0;
        cEdKeyStep press;
        press.keyStates[11] = 1;
        press.bAnyHold = 1;
        flow.keySteps.push_back(press);
        cEdCommand jump;
        jump.nKind = CCMD_JUMP;
        jump.params = {1, 0, 2, 0, 0};
        jump.nSound = 5;
        jump.bSoundRestricted = 0;
        flow.commands.push_back(jump);
        hero.flows = {flow};
        return hero;
    }
    // The hero standing on the floor at level 1 (gravity 0.4), button 1 up.
    cHero& StartStanding(cPlayScene& scene) {
        LoadedStage().charas = {JumpingHero(4, 10)};
        LoadedStage().nHitLevel = 1;
        LoadedStage().StageGravity = 0.4;
        Start(scene);
        Press(false);
        cHero& hero = *scene.HeroObject();
        Play(scene, 30);
        EXPECT_EQ(hero.ch.bFalling, 0);
        return hero;
    }
    static void Press(bool down) {
        if (InputDevices.empty()) InputDevices.resize(1);
        InputDevices[0].m_nButton = down ? 1 : 0;
    }
    // Plays frames with button 1 held in the frames `held` says.
    void PlayKeys(cPlayScene& scene, int frames, const std::function<bool(int)>& held) {
        for (int frame = 1; frame <= frames; ++frame) {
            Press(held(frame));
            Play(scene, 1);
        }
        Press(false);
        PlayWatched(scene, 0);
    }
};

TEST_F(PlayFrameHeroJump, HeldKeyTakesOffAtTheJumpSpeedAndRisesToTheApex) {
    cPlayScene scene;
    cHero& hero = StartStanding(scene);
    const double y0 = hero.mv.dY;
    EXPECT_EQ(hero.JumpSpeedForHeight(2), -5.158323649259488);
    Watch(hero);
    PlayKeys(scene, 30, [](int) { return true; });
    ASSERT_FALSE(Rows().empty());
    // The take-off step moves by the speed plus one step of gravity.
    EXPECT_NEAR(Rows()[0].y - y0, -5.158323649259488 + 0.4, 1e-9) << Format();
    double apex = 0;
    for (const StepRow& r : Rows()) apex = std::min(apex, r.y - y0);
    EXPECT_NEAR(apex, -30.6998838, 1e-7) << Format();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 5 + 16), sounds.end());
}

TEST_F(PlayFrameHeroJump, KeyReleasedOneStepAfterTakeOffCutsTheRise) {
    cPlayScene scene;
    cHero& hero = StartStanding(scene);
    const double y0 = hero.mv.dY;
    Watch(hero);
    PlayKeys(scene, 8, [](int frame) { return frame == 1; });
    const double expected[] = {-4.758324, -5.785821, -6.413318, -6.640815};
    const auto& t = Rows();
    ASSERT_GE(t.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(t[i].y - y0, expected[i], 1e-6) << Format();
    // The apex is the fourth step; the fifth goes down.
    EXPECT_GT(t[4].y, t[3].y) << Format();
    EXPECT_LT(t[3].vy, 0);
}

TEST_F(PlayFrameHeroJump, ReleaseAfterTheHoldTimeChangesNothing) {
    std::vector<StepRow> held, released;
    for (const bool release : {false, true}) {
        cPlayScene scene;
        cHero& hero = StartStanding(scene);
        Watch(hero);
        // The jump's hold time is its duration, 18 steps at one step a frame.
        PlayKeys(scene, 30, [release](int frame) { return !release || frame <= 19; });
        (release ? released : held) = Rows();
        Unwatch();  // the hero goes with its scene
    }
    ASSERT_EQ(held.size(), released.size());
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(held[i].y, released[i].y) << i;
        EXPECT_EQ(held[i].vy, released[i].vy) << i;
    }
}

TEST_F(PlayFrameHeroJump, NoJumpBlockRefusesTheTakeOff) {
    cPlayScene scene;
    cHero& hero = StartStanding(scene);
    hero.hs.bNoJump = 1;
    Watch(hero);
    PlayKeys(scene, 3, [](int) { return true; });
    for (const StepRow& r : Rows()) EXPECT_GE(r.vy, 0) << Format();
}

}  // namespace

namespace {

class PlayFrameCharaJump : public PlayFramePhysics {
protected:
    // A computer-operated character whose flow of trigger `trigger` is one jump of two half
    // blocks in the plain mode, with user sound 5.
    static cEdChara Jumper(int trigger) {
        cEdChara c = Placement(12, 8, 1);
        cEdFlow flow;
        flow.nTrigger = static_cast<uint8_t>(trigger);
        cEdCommand jump;
        jump.nKind = CCMD_JUMP;
        jump.params = {0, 0, 2, 0, 0};
        jump.nSound = 5;
        jump.bSoundRestricted = 0;
        flow.commands.push_back(jump);
        c.flows = {flow};
        return c;
    }
    int TakeOffSounds() const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), 5 + 16));
    }
};

TEST_F(PlayFrameCharaJump, NoTakeOffBeforeTheFirstLanding) {
    SystemData.bCompat749 = 0;
    cPlayScene scene;
    cCharaBase& c = StartWithChara(scene, 1, 0.4, Jumper(TRIG_ALWAYS));
    PutAt(c, 600, kFloorTop - 24 - 2);
    Watch(c);
    PlayWatched(scene, 12);
    const int landing = LandingStep();
    ASSERT_GT(landing, 0) << Format();
    for (const StepRow& r : Rows()) {
        if (r.step <= landing) {
            EXPECT_GE(r.vy, 0) << r.step << "\n" << Format();
        }
    }
    // The step after the landing takes off.
    EXPECT_LT(Rows()[static_cast<size_t>(landing)].vy, 0) << Format();
}

TEST_F(PlayFrameCharaJump, GivesUpAfterFourFramesWithoutGround) {
    SystemData.bCompat749 = 0;
    cPlayScene scene;
    cCharaBase& c = StartWithChara(scene, 2, 0.4, Jumper(TRIG_ALWAYS));
    PutAt(c, 600, 400);
    Watch(c);
    PlayWatched(scene, 4);
    ASSERT_FALSE(c.flow.vFlowInsts.empty());
    ASSERT_EQ(c.flow.vFlowInsts[0].CmdCount(), 1);
    const auto jump = [&] { return CmdState(c.flow.vFlowInsts[0], 0); };
    EXPECT_EQ(jump().bJumped, 0);
    EXPECT_GT(jump().nRest, 0);
    const int waited = jump().nCount;
    // After four frames (eight steps at two a frame) of waiting it gives up, without a
    // take-off; the flow, fired in every step, starts the jump afresh, ready to take off.
    PlayWatched(scene, 1);
    EXPECT_LT(jump().nCount, waited) << "the command ran again from its start";
    EXPECT_EQ(jump().bJumped, 0);
    EXPECT_EQ(TakeOffSounds(), 0);
    for (const StepRow& r : Rows()) EXPECT_GE(r.vy, 0) << Format();
}

TEST_F(PlayFrameCharaJump, JumpAnytimeTakesOffAsSoonAsItStands) {
    SystemData.bCompat749 = 1;
    cPlayScene scene;
    cCharaBase& c = StartWithChara(scene, 2, 0.4, Jumper(TRIG_ALWAYS));
    PutAt(c, 600, 400);
    Watch(c);
    PlayWatched(scene, 120);
    const int landing = LandingStep();
    ASSERT_GT(landing, 0) << Format();
    // The first step after the landing rises, and the sound plays on every take-off.
    EXPECT_LT(Rows()[static_cast<size_t>(landing)].vy, 0) << Format();
    EXPECT_GE(TakeOffSounds(), 2);
}

}  // namespace
