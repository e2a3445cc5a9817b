// Engine behaviours played through the real frame on small stages: an item taken at the stage
// start that changes the hero's flows, a flow that pauses itself and is resumed, a flow that
// starts itself again as its last command, an operator next to another in a code text, a
// flow operation naming an empty target slot, and a condition on the sight of a computer
// character, and the stage music through the audio side. Every expected value is worked out from
// the rules in the comments, at one logic step a frame (hit level 1): each frame fires "常時" on
// the hero, then runs its flow pass, then the flow changes its items asked for while its flows were
// walked.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/requests.h"
#include "audio/audio_service.h"
#include "audio/bgm.h"
#include "audio/bgm_tables.h"
#include "audio/midi_output.h"
#include "audio/ogg_player.h"
#include "data/behaviour/cond.h"
#include "data/behaviour/trigger_kinds.h"
#include "data/database/database.h"
#include "data/user/user_data.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "play/message_list.h"
#include "play_stage_flows.h"
#include "support/audio_fixtures.h"

namespace {

// A flow change of an item: mode ("フローの変更": 0 add, 1 replace, 2 delete) and flow ID, and
// stage variables 1 and 2 after the frames played.
struct FlowChangeCase {
    const char* name;
    int mode;
    int id;
    int32_t s1, s2;
};

class PlayEngineFidelity : public PlayStageFlows {
protected:
    // Ten frames of a stage whose hero has `stageStart` (which takes stage item 0) and flow 1
    // (ID 3, "常時": S1 + 1). The item changes the hero's flows as the case says; the flow it
    // adds or puts in ("常時") adds 1 to S2.
    void PlayFlowChange(const FlowChangeCase& c, const cEdFlow& stageStart) {
        cEdCommand change = Command(CMDSET_ITEM, ICMD_CHANGE_FLOW, {c.mode, c.id});
        change.flows = {Flow({StageVar(2, 1, 1)})};
        LoadedStage().paletteItems[0].commands = {change};
        Hero().flows = {stageStart, Flow({StageVar(1, 1, 1)}, 0, 3)};
        cPlayScene& scene = Start();
        EXPECT_TRUE(scene.SetStage(1, 1));
        scene.m_nState = PLAY_PLAY;
        Play(scene, 10);
        EXPECT_EQ(S(scene, 1), c.s1);
        EXPECT_EQ(S(scene, 2), c.s2);
    }
};

TEST_F(PlayEngineFidelity, AnItemTakenAtTheStageStartChangesTheHerosFlowsAtItsFirstFrame) {
    // The hero's stage-start flow takes stage item 0 (a non-blocking "アイテムの取得": it runs
    // within the set-up). The item changes the hero's flows; the hero is walking its flows
    // then, so the change waits for the end of its first flow pass. Flow 1 (ID 3, "常時")
    // adds 1 to S1 in every frame it is there; the new flow ("常時") adds 1 to S2.
    // After 10 frames:
    //   add:        flow 1 ran in frames 1..10 (S1 = 10), the new one in 2..10 (S2 = 9);
    //   replace 3:  flow 1 ran in frame 1 only (S1 = 1), the new one in 2..10 (S2 = 9);
    //   delete all: flow 1 ran in frame 1 (S1 = 1), nothing else ever (S2 = 0).
    const FlowChangeCase cases[] = {
        {"add", 0, 0, 10, 9}, {"replace", 1, 3, 1, 9}, {"delete all", 2, 0, 1, 0}};
    const cEdFlow stageStart = Flow({Chara(CCMD_TAKE_ITEM, {1, 0}, true)}, TRIG_STAGE_START);
    for (const FlowChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFlowChange(c, stageStart);
    }
}

TEST_F(PlayEngineFidelity, AnotherCharacterStartsTheHerosStageStartFlowThatChangesItsFlows) {
    // The hero's stage-start flow (ID 2) takes stage item 0 as it starts; its condition S8 = 1
    // never holds, so the stage start leaves it alone. A computer character (its target 1 is
    // the hero) starts the hero's flows of ID 2 with "フローの操作" in its second frame (the
    // first closes its own condition): the flow runs its immediate commands inside that
    // operation, while the hero's flows are being gone through, so the item's change waits
    // for the hero's next flow pass, the third frame's, and shows from the fourth.
    // Flow 1 of the hero (ID 3, "常時") adds 1 to S1 in every frame it is there; the added
    // flow ("常時") adds 1 to S2. After 10 frames:
    //   add:        flow 1 in frames 1..10 (S1 = 10), the new one in 4..10 (S2 = 7);
    //   replace 3:  flow 1 in frames 1..3 (S1 = 3), the new one in 4..10 (S2 = 7);
    //   delete all: flow 1 in frames 1..3 (S1 = 3), nothing else ever (S2 = 0).
    const FlowChangeCase cases[] = {
        {"add", 0, 0, 10, 7}, {"replace", 1, 3, 3, 7}, {"delete all", 2, 0, 3, 0}};
    cEdChara starter = Hero();
    starter.nOperator = 1;
    starter.nSide = 1;
    starter.nCellX = 8;
    starter.flows = {OnceFlow({FlowOp(0, 2, 2, 1)})};
    LoadedStage().charas.push_back(starter);
    cEdFlow stageStart = Flow({Chara(CCMD_TAKE_ITEM, {1, 0}, true)}, TRIG_STAGE_START, 2);
    stageStart.conds = {StageVarIs(8, 1)};
    for (const FlowChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFlowChange(c, stageStart);
    }
}

TEST_F(PlayEngineFidelity, AFlowThatPausesItselfGoesOnAfterThePauseWhenResumed) {
    // Flow A (ID 1): a non-blocking S4 + 1 of 100 tenths, a pause of "このフロー", S2 + 1.
    // Flow B: a wait of 10 tenths (60 steps), then resume the flows of ID 1.
    // Frame 1: A starts S4's command and, in the same step, the pause: A pauses, the pause is
    // done and the cursor moves past it. B's wait ticks in frames 1..60 and ends in 60; in 61
    // B resumes A (A was visited first in that pass, still paused). In frame 62 A steps: its
    // cursor is on S2 + 1, the last command: S2 = 1.
    Hero().flows = {Flow({StageVar(4, 1, 1, true, 100), FlowOp(2, 0), StageVar(2, 1, 1)}, 0, 1),
                    Flow({Chara(CCMD_WAIT, {}, false, 10), FlowOp(3, 2, 1)})};
    cPlayScene& scene = Start();
    Play(scene, 61);
    EXPECT_EQ(S(scene, 2), 0);
    Play(scene, 1);
    EXPECT_EQ(S(scene, 2), 1);
}

TEST_F(PlayEngineFidelity, AFlowWhoseLastCommandStartsItAgainRunsAgain) {
    // A flow that fires once (S9 = 1 closes its condition), S3 + 1, then "開始" on
    // "このフロー" as its last command. Starting it again is the command's whole point: the run
    // starts over from the first command instead of ending the flow. One command a frame:
    // frames 1 (S9), 2 (S3 = 1), 3 (start again), 4 (S9), 5 (S3 = 2), 6, 7, 8 (S3 = 3), 9.
    Hero().flows = {OnceFlow({StageVar(3, 1, 1), FlowOp(0, 0)})};
    cPlayScene& scene = Start();
    Play(scene, 9);
    EXPECT_EQ(S(scene, 3), 3);
}

TEST_F(PlayEngineFidelity, SmallerDeviationsTable) {
    struct Case {
        const char* name;
        std::vector<cEdCommand> heroOnce;  // run once by the hero
        bool computerFlow;                 // the case's flow is a computer character's
        int frames;
        int var;
        int32_t expected;
    };
    // Codes: "C1 = 5 + - 3": "+" takes the "-" beside it as its operand (value 0), leaving
    // the 3 unused: S1 = 5 + 0 = 5. An operator at the end has nothing on that side: the
    // text fails and assigns nothing.
    cEdCommand adjacent = Chara(CCMD_RUN_CODE, {});
    adjacent.strText = "S1 = 5 + - 3";
    cEdCommand trailing = Chara(CCMD_RUN_CODE, {});
    trailing.strText = "S1 = 5 +";
    const Case cases[] = {
        // Frame 1: S9; frame 2: the code.
        {"adjacent operators", {adjacent}, false, 2, 1, 5},
        {"operator at the end", {trailing}, false, 2, 1, 0},
        // "終了" on "このフロー" naming target 2, which is empty (every character targets
        // only the hero, in slot 1): nothing happens and S5 + 1 runs in frame 3.
        {"empty target slot, scope 0", {FlowOp(1, 0, 0, 2), StageVar(5, 1, 1)}, false, 3, 5, 1},
        {"empty target slot, scope 1", {FlowOp(1, 1, 0, 2), StageVar(5, 1, 1)}, false, 3, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hero().flows = {OnceFlow(c.heroOnce)};
        cPlayScene& scene = Start();
        EXPECT_TRUE(scene.SetStage(1, 1));
        scene.m_nState = PLAY_PLAY;
        Play(scene, c.frames);
        EXPECT_EQ(S(scene, c.var), c.expected);
    }
}

TEST_F(PlayEngineFidelity, TheSightOfAComputerCharacterOnTheLeftOfAConditionIsItsStoredValue) {
    // A computer character whose "常時" flow holds "視界範囲(hbl) である 0" of itself: its
    // stored sight is 0, so the flow runs and S1 + 1 each frame (only an operand of that status
    // makes a condition false). Three frames: S1 = 3.
    cEdChara enemy = Hero();
    enemy.nOperator = 1;
    enemy.nSide = 1;
    enemy.nCellX = 8;
    cEdCond sight;
    sight.nKind = COND_STATUS;
    sight.nLeftSource = 0;
    sight.nLeftOwner = 0;
    sight.nLeftStatus = 8;
    sight.nRightKind = 0;
    sight.nValue = 0;
    sight.nCompare = CMP_EQUAL;
    cEdFlow f = Flow({StageVar(1, 1, 1)});
    f.conds = {sight};
    enemy.flows = {f};
    LoadedStage().charas.push_back(enemy);
    cPlayScene& scene = Start();
    Play(scene, 3);
    EXPECT_EQ(S(scene, 1), 3);
}

}  // namespace

TEST_F(PlayEngineFidelity, AGameWaitListsAnInvisibleTimerWhileItHoldsTheGame) {
    // "ゲームウエイト" of 1 tenth in the hero's flow (frame 2, after the condition closed):
    // 1 x 6 = 6 frames held, with one invisible message timed by those 6 frames listed while
    // they run (no other message is open), taken away when the wait ends.
    Hero().flows = {OnceFlow({Chara(CCMD_GAME_WAIT, {1})})};
    cPlayScene& scene = Start();
    StartScript("20 -\n");
    Play(scene, 2);
    const std::vector<std::string> trace = StopScript();
    const auto wait = std::find_if(trace.begin(), trace.end(), [](const std::string& line) {
        return line.find("\"gameWait\"") != std::string::npos;
    });
    ASSERT_NE(wait, trace.end());
    EXPECT_NE(wait->find("\"frames\":6"), std::string::npos) << *wait;
    EXPECT_NE(wait->find("\"messages\":1"), std::string::npos) << *wait;
    EXPECT_EQ(ModalFrames(trace), 6);
    EXPECT_TRUE(scene.Messages().list.empty());
}

// The stage's music through the real audio side: the play scene's BGM requests go to the
// audio service as the window thread serves them, on an offline device the test renders.
class PlayStageBgm : public PlayEngineFidelity {
protected:
    static constexpr int kRate = 48000;
    static constexpr double kSongSeconds = 0.25;
    static constexpr size_t kSongFrames = static_cast<size_t>(kRate * kSongSeconds);

    void SetUp() override {
        PlayEngineFidelity::SetUp();
        platform::AudioDevice::Instance().OpenOffline(kRate);
        SetMidiSinkFactory(NoMidiSink);
        savedBgms_ = Database.Bgm;
        std::copy(std::begin(BgmOggTable), std::end(BgmOggTable), savedOgg_);
        std::copy(std::begin(BgmMidiTable), std::end(BgmMidiTable), savedMidi_);
        cDbBgm song;
        song.strMusic = "bgm\\song.ogg";
        Database.Bgm = {cDbBgm(), song};
        WriteSong(0.5);
        ASSERT_EQ(StartBgmManager(0), 1);
        // The window thread's handling of a BGM request, counted.
        SetAppRequestHandler([this](const AppRequest& request) {
            if (request.nMessage == WM_APP_BGM) {
                ++bgmRequests_;
                PlayBgmRequest(static_cast<int>(request.wParam), static_cast<int>(request.lParam));
            }
            AppAnswer answer;
            answer.bServed = true;
            return answer;
        });
    }
    void TearDown() override {
        g_Bgm.Release();
        std::copy(std::begin(savedOgg_), std::end(savedOgg_), BgmOggTable);
        std::copy(std::begin(savedMidi_), std::end(savedMidi_), BgmMidiTable);
        Database.Bgm = savedBgms_;
        SetMidiSinkFactory(nullptr);
        platform::AudioDevice::Instance().CloseOffline();
        PlayEngineFidelity::TearDown();
    }
    static std::shared_ptr<platform::MidiSink> NoMidiSink(int, std::string* error) {
        *error = "no SoundFont";
        return nullptr;
    }
    // BGM record 1's file: a sine of this amplitude, kSongSeconds long (loaded whole when it
    // starts, so rewriting it later changes only what a restart would load).
    void WriteSong(double amplitude) {
        const std::vector<uint8_t> ogg =
            audio_test::SineOgg(kRate, 1, kSongSeconds, 440.0, amplitude);
        folder_.WriteFile("bgm/song.ogg", std::string(ogg.begin(), ogg.end()));
    }
    std::vector<float> Render(size_t frames) {
        std::vector<float> out(frames * 2);
        platform::AudioDevice::Instance().GetMixer()->Render(out.data(), frames);
        return out;
    }
    static bool Playing() { return g_Bgm.OggPlayer().IsPlaying(0); }

    int bgmRequests_ = 0;

private:
    std::vector<cDbBgm> savedBgms_;
    BgmOggRow savedOgg_[kBgmSlotCount];
    BgmMidiRow savedMidi_[kBgmSlotCount];
};

TEST_F(PlayStageBgm, MusicWithoutLoopEndsAtItsEndAndLoopingMusicGoesOn) {
    // The song lasts a quarter of a second. A request without the loop flag plays it once:
    // after half a second the mixer has nothing left to play and the output is silent from
    // the song's end on. With the flag the song starts over at its end and is still heard.
    // The request comes from the stage's own BGM option at the set-up, or from the hero's
    // "BGMの再生" (record 1, the case's loop value) in its flow's second frame (the first
    // closes the flow's condition).
    struct Case {
        const char* name;
        int stageBgm, stageOption;  // the stage's BGM and its loop option
        int commandLoop;            // -1: no command
        bool loops;
    };
    const Case cases[] = {
        {"stage option 0", 1, 0, -1, false},
        {"stage option 1", 1, 1, -1, true},
        {"command loop 0", 0, 0, 0, false},
        {"command loop 1", 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedStage().nBgm = c.stageBgm;
        LoadedStage().nBgmOption = c.stageOption;
        UserData.nStageBgm = 0;  // nothing playing before the stage
        Hero().flows = {};
        if (c.commandLoop >= 0)
            Hero().flows = {OnceFlow({Chara(CCMD_PLAY_BGM, {1, c.commandLoop})})};
        cPlayScene& scene = Start();
        EXPECT_TRUE(scene.SetStage(1, 1));
        scene.m_nState = PLAY_PLAY;
        Play(scene, 2);
        ASSERT_TRUE(Playing());
        const std::vector<float> out = Render(kSongFrames * 2);
        EXPECT_EQ(Playing(), c.loops);
        EXPECT_GT(audio_test::Rms(out, 0, kSongFrames), 0.3);
        const size_t end = audio_test::AudibleSpan(out, 0.01f).second;
        if (c.loops) {
            EXPECT_GT(audio_test::Rms(out, kSongFrames + kSongFrames / 4, kSongFrames / 2), 0.2);
        } else {
            // The song's last samples are within a few milliseconds of its end.
            EXPECT_LE(end, kSongFrames);
            EXPECT_GT(end, kSongFrames - kRate / 100);
            EXPECT_EQ(audio_test::Rms(out, kSongFrames, kSongFrames), 0.0);
        }
        g_Bgm.Stop();
    }
}

TEST_F(PlayStageBgm, TheSameLoopingMusicAskedForAgainPlaysOnWithoutARestart) {
    // The stage's BGM (record 1) starts at the set-up; the hero's "BGMの再生" asks for record 1
    // again in frame 2. Before that, the file is rewritten at a tenth of the amplitude, so a
    // restart (which loads the file again) is heard as a quieter song: the playing song is
    // skipped only when it loops and the new request loops too.
    struct Case {
        const char* name;
        int stageOption, commandLoop;
        bool restarts;
    };
    const Case cases[] = {
        {"both loop", 1, 1, false},
        {"the stage's does not loop", 0, 1, true},
        {"the new one does not loop", 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSong(0.5);
        LoadedStage().nBgm = 1;
        LoadedStage().nBgmOption = c.stageOption;
        UserData.nStageBgm = 0;
        Hero().flows = {OnceFlow({Chara(CCMD_PLAY_BGM, {1, c.commandLoop})})};
        cPlayScene& scene = Start();
        EXPECT_TRUE(scene.SetStage(1, 1));
        scene.m_nState = PLAY_PLAY;
        const int setUpRequests = bgmRequests_;
        Play(scene, 1);
        const double before = audio_test::Rms(Render(kSongFrames / 4), 0, kSongFrames / 4);
        EXPECT_GT(before, 0.3);
        WriteSong(0.05);
        Play(scene, 1);
        const double after = audio_test::Rms(Render(kSongFrames / 4), 0, kSongFrames / 4);
        if (c.restarts) {
            EXPECT_LT(after, 0.05);
            EXPECT_EQ(bgmRequests_ - setUpRequests, 1);
        } else {
            EXPECT_NEAR(after, before, 0.02);
            EXPECT_EQ(bgmRequests_ - setUpRequests, 0);
        }
        EXPECT_TRUE(Playing());
        g_Bgm.Stop();
    }
}
