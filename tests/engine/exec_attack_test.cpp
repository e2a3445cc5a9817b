// The shot, sword and summon commands on real characters of a small stage: how many volleys a
// command's time gives, one slash per run, the command sound and its on-screen rule, and the
// records that are missing or empty.
#include <gtest/gtest.h>

#include "base/close_request.h"
#include "data/database/database.h"
#include "data/shot_kinds.h"
#include "move_rig.h"

namespace {

size_t AttackCount(MoveRig& rig) {
    size_t n = 0;
    for (size_t i = 0; i < rig.Scene().Attacks().Size(); ++i)
        if (rig.Scene().Attacks().At(i)) ++n;
    return n;
}

// Attacks made by a shot command of `tenths` run to its end at f logic steps per frame.
size_t VolleysOf(int tenths, int stepsPerFrame) {
    MoveRig rig(20, 15, stepsPerFrame);
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    rig.Give(c, ShotCmd(CCMD_SHOT, tenths));
    rig.RunToEnd(c, 10000);
    return AttackCount(rig);
}

TEST(ShotCommand, NoTimeFiresOneVolleyAndASecondFiresTen) {
    for (int f : {1, 3}) {
        const size_t one = VolleysOf(0, f);
        ASSERT_GT(one, 0u) << f;
        EXPECT_EQ(VolleysOf(1, f), one) << f;
        EXPECT_EQ(VolleysOf(10, f), 10 * one) << f;
    }
}

TEST(ShotCommand, SoundZeroIsSilentAndOffScreenIsSilentWithTheOnScreenFlag) {
    struct Case {
        int sound, restricted, onScreen;
        std::vector<int> want;
    };
    const Case cases[] = {
        {0, 0, 1, {}},
        {3, 1, 0, {}},
        {3, 1, 1, {3 + 16}},
        {3, 0, 0, {3 + 16}},
    };
    for (const Case& k : cases) {
        MoveRig rig;
        rig.Place(5, 5, 1, 1);
        rig.Start();
        cChara& c = rig.Chara(0);
        cEdCommand cmd = ShotCmd(CCMD_SHOT, 0);
        cmd.nSound = static_cast<int16_t>(k.sound);
        cmd.bSoundRestricted = static_cast<uint8_t>(k.restricted);
        rig.Give(c, cmd);
        c.mv.bOnScreen = k.onScreen;
        rig.Step(c);
        EXPECT_EQ(rig.Sounds(), k.want) << k.sound << " " << k.restricted << " " << k.onScreen;
    }
}

class SwordCommand : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Database.SwordType;
        Database.SwordType.assign(2, cDbSwordType{});
        Database.SwordType[0].Frames.assign(1, cDbSwordFrame{});
        Database.SwordType[0].Frames[0].nWidth = 24;
        Database.SwordType[0].Frames[0].nHeight = 8;
        Database.SwordType[0].Frames[0].nDuration = 1;
        Database.SwordType[1].Frames.clear();  // type 1 has no frames
    }
    void TearDown() override {
        Database.SwordType = saved;
        ResetAppCloseRequest();
    }
    std::vector<cDbSwordType> saved;
};

TEST_F(SwordCommand, OneSlashPerRunAndAnotherWhenTheCommandStartsAgain) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    rig.Give(c, ShotCmd(CCMD_SWORD, 10));
    EXPECT_EQ(rig.RunToEnd(c, 1000), 60);
    ASSERT_EQ(AttackCount(rig), 1u);
    cAttack* slash = rig.Scene().Attacks().At(0);
    EXPECT_EQ(slash->Owner(), &c);
    EXPECT_EQ(slash->Target(), nullptr);
    int ownerLinks = 0;
    for (const AttackLink& l : c.links.attackLinks)
        if (l.attack == slash && l.kind == kAttackLinkOwner) ++ownerLinks;
    EXPECT_EQ(ownerLinks, 1);
    rig.Step(c);  // the run starts again
    EXPECT_EQ(AttackCount(rig), 2u);
    EXPECT_FALSE(IsAppCloseRequested());
}

TEST_F(SwordCommand, NoShotRecordOrATypeWithoutFramesMakesNoSlash) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdCommand bare = ShotCmd(CCMD_SWORD, 1);
    bare.shot.reset();
    rig.Give(c, bare);
    rig.Step(c);
    EXPECT_EQ(AttackCount(rig), 0u);
    cEdCommand empty = ShotCmd(CCMD_SWORD, 1);
    empty.shot->nTrajectory = 1;
    rig.Give(c, empty);
    rig.Step(c);
    EXPECT_EQ(AttackCount(rig), 0u);
}

TEST_F(SwordCommand, ATypeOutOfRangeSlashesWithTheFirstTypeAndAsksToClose) {
    MoveRig rig;
    rig.Place(5, 5, 1, 1);
    rig.Start();
    cChara& c = rig.Chara(0);
    cEdCommand cmd = ShotCmd(CCMD_SWORD, 1);
    cmd.shot->nTrajectory = 7;
    rig.Give(c, cmd);
    rig.Step(c);
    ASSERT_EQ(AttackCount(rig), 1u);
    EXPECT_EQ(rig.Scene().Attacks().At(0)->shotRec.nTrajectory, TRAJ_STRAIGHT);
    EXPECT_EQ(rig.Scene().Attacks().At(0)->mv.nHitW, 24);
    EXPECT_TRUE(IsAppCloseRequested());
}

}  // namespace
