// Message windows: the variable expansion table, sizes, and the message command on a real
// play scene (IDs, deletion, in-place updates, waits and their clean-up).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/chara_base.h"
#include "app/frame_trace.h"
#include "app/scene_kinds.h"
#include "data/behaviour/flow.h"
#include "play/message.h"
#include "play/message_list.h"
#include "play/play_scene.h"
#include "play_flow_fixture.h"

namespace {

TEST(PlayMessageExpand, TheReferenceTable) {
    std::vector<int32_t> common(1001, 0);
    std::vector<int32_t> stage(1001, 0);
    common[5] = 42;
    common[6] = -7;
    common[1000] = 3;
    stage[12] = 8;
    stage[1] = 1234567;
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"#C5", "42"},
        {"#c5", "42"},
        {"#C5_4", "  42"},
        {"#C5_4Z", "0042"},
        {"#C5_P", "+42"},
        {"#C6_3", "-  7"},
        {"#C6_3z", "-007"},
        {"#5C", "42"},       // kind and number in any order
        {"a#S12.b", "a8b"},  // a closing full stop is part of the reference
        {"#S12x", "8x"},
        {"#S1", "1234567"},
        {"#C5_29", "       42"},  // the last width digit counts
        {"#C0", "#C0"},
        {"#C1001", "#C1001"},
        {"#S1000", "0"},
        {"#C1000", "3"},
        {"#C99999999999999999999", "#C99999999999999999999"},  // saturates, stays
        {"#X5", "#X5"},
        {"#", "#"},
        {"##C5#", "#42#"},
        {"\x82\xa0#C5",
         "\x82\xa0"
         "42"},  // after a double-byte character
        {"x#C5_", "x42"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        ExpandMessageVars(text, common, stage);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

class PlayMessage : public PlayFlowTest {
protected:
    cEdCommand Cmd(const std::string& text, std::vector<int32_t> params) {
        cEdCommand cmd;
        cmd.nKind = CCMD_MESSAGE;
        cmd.strText = text;
        params.resize(18, 0);
        cmd.params = params;
        return cmd;
    }
    // Params: 6 time mode, 7 tenths, 8 wait, 12 has ID, 13 ID, 15 delete.
    cEdCommand Shown(const std::string& text, int id = -1) {
        std::vector<int32_t> p(18, 0);
        p[6] = 1;  // until the stage ends
        if (id >= 0) {
            p[12] = 1;
            p[13] = id;
        }
        return Cmd(text, p);
    }
    std::list<cMessage>& List() { return Scene().Messages().list; }
    cCharaBase& Hero() { return *Scene().Hero(); }
};

TEST_F(PlayMessage, AnIdUpdatesInPlaceWhenTheSizeStaysAndReplacesInPlaceOtherwise) {
    cPlayScene& s = Scene();
    s.ShowMessageCmd(Hero(), Shown("abc", 4), false);
    s.ShowMessageCmd(Hero(), Shown("after"), false);
    ASSERT_EQ(List().size(), 2u);
    cMessage* first = &List().front();
    DDSURFACEDATA* surface = first->Surface();
    ASSERT_NE(surface, nullptr);

    s.ShowMessageCmd(Hero(), Shown("xyz", 4), false);
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(&List().front(), first);
    EXPECT_EQ(List().front().Surface(), surface);
    EXPECT_EQ(List().front().ShownText(), "xyz");

    s.ShowMessageCmd(Hero(), Shown("much longer", 4), false);
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List().front().ShownText(), "much longer");
    EXPECT_EQ(List().back().ShownText(), "after");
    EXPECT_EQ(s.Messages().surfaces.surfaces.size(), 2u);
}

TEST_F(PlayMessage, DeletionByIdRemovesOnlyAShownOne) {
    cPlayScene& s = Scene();
    s.ShowMessageCmd(Hero(), Shown("keep", 1), false);
    cEdCommand del = Shown("", 2);
    del.params[15] = 1;
    s.ShowMessageCmd(Hero(), del, false);  // ID 2 is not shown: nothing happens
    EXPECT_EQ(List().size(), 1u);
    cEdCommand noId = Shown("");
    noId.params[15] = 1;
    s.ShowMessageCmd(Hero(), noId, false);
    EXPECT_EQ(List().size(), 1u);
    del.params[13] = 1;
    s.ShowMessageCmd(Hero(), del, false);
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(s.Messages().surfaces.surfaces.empty());
}

TEST_F(PlayMessage, APendingQuitShowsNothing) {
    cPlayScene& s = Scene();
    SetPlaySceneQuit();
    s.ShowMessageCmd(Hero(), Shown("x"), false);
    EXPECT_TRUE(List().empty());
    OnPlaySceneChanged(nullptr);
}

TEST_F(PlayMessage, ATimedWaitLastsItsFramesAndTheWindowGoesAfterwards) {
    cPlayScene& s = Scene();
    std::vector<int32_t> p(18, 0);
    p[6] = 2;  // by time
    p[7] = 2;  // 0.2 s: 12 frames
    p[8] = 1;  // wait
    StartScript("100 -\n");
    s.ShowMessageCmd(Hero(), Cmd("timed", p), false);
    EXPECT_EQ(ModalFrames(StopScript()), 12);
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(PlayMessage, AKeyWaitSoundsOpensLockedAndAFollowerOpensAtOnce) {
    cPlayScene& s = Scene();
    std::vector<int32_t> p(18, 0);
    p[8] = 1;  // wait, until decide
    StartScript("10 -\n1 Z\n1 -\n1 Z\n100 -\n");
    s.ShowMessageCmd(Hero(), Cmd("first", p), false);
    s.ShowMessageCmd(Hero(), Cmd("second", p), true);
    // The first ignores its first 10 frames; the second is closed by the next press.
    EXPECT_EQ(ModalFrames(StopScript()), 11);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{11, 12, 12}));
    EXPECT_TRUE(List().empty());
}

TEST_F(PlayMessage, AWaitUntilTheStageEndsWaitsForDecideNotForTheLastWait) {
    cPlayScene& s = Scene();
    s.ShowTime().Set(kShowTimeExtraLife, 0, 1000, 0);  // what an earlier wait left
    std::vector<int32_t> p(18, 0);
    p[6] = 1;
    p[8] = 1;
    StartScript("11 -\n1 Z\n100 -\n");
    s.ShowMessageCmd(Hero(), Cmd("end", p), false);
    // Like a message until decide: locked for 10 frames, then the press ends it.
    EXPECT_EQ(ModalFrames(StopScript()), 11);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{12}));
}

TEST_F(PlayMessage, AfterItsWaitTheCommandRemovesItsOwnWindowOnly) {
    cPlayScene& s = Scene();
    s.ShowMessageCmd(Hero(), Shown("other"), false);
    std::vector<int32_t> p(18, 0);
    p[8] = 1;
    int frames = 0;
    // The window ends during the wait (as when the character it follows is removed).
    TraceFields ender([&](state::Visitor&) {
        if (ModalLoopRunning() && ++frames == 2) s.Messages().Remove(&List().back());
    });
    StartScript("5 -\n1 Z\n100 -\n");
    s.ShowMessageCmd(Hero(), Cmd("waiting", p), true);
    StopScript();
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List().front().ShownText(), "other");
}

TEST_F(PlayMessage, SurfacesAreCapped) {
    Scene();
    std::string tall;
    for (int i = 0; i < 300; ++i) tall += "line\n";
    int w = 0, h = 0;
    MeasureText(w, h, tall);
    EXPECT_EQ(h, kMessageSurfaceMax);
    MeasureText(w, h, std::string(400, 'x'));
    EXPECT_EQ(w, kMessageSurfaceMax);
    MeasureText(w, h, "ab");
    EXPECT_EQ(w, 2 * 16 + 2);
    EXPECT_EQ(h, 16 + 2);
}

TEST_F(PlayMessage, AWindowOnScreenForThePicture) {
    cPlayScene& s = Scene();
    std::vector<int32_t> p(18, 0);
    p[6] = 2;
    p[7] = 3;
    p[8] = 1;
    p[14] = 1;  // framed
    StartScript("15 -\nshot message\n10 -\n");
    s.ShowMessageCmd(Hero(), Cmd("Hello, #S3 coins\nsecond line", p), false);
    StopScript();
    EXPECT_TRUE(folder_.Exists("shots/message.png"));
}

}  // namespace
