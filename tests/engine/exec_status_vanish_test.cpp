// "ステータスの操作2", "消滅" and the commands that change how a character looks.
#include "actors/attack.h"
#include "actors/hero.h"
#include "data/system/system_data.h"
#include "engine/exec_chara_cmds.h"
#include "engine/exec_status2.h"
#include "engine/exec_vanish.h"
#include "flow_fixture.h"

namespace {

cEdCommand Status2(int subject, int op, int value, int p3 = 0, int p4 = 0) {
    cEdCommand c = Cmd(CCMD_STATUS_OP2);
    c.params = {subject, op, value, p3, p4};
    return c;
}

cEdCommand Vanish(int what, int side = 0, int range = 1) {
    cEdCommand c = Cmd(CCMD_VANISH);
    c.params = {what, side, range};
    return c;
}

class StatusVanishTest : public EngineFlowTest {
protected:
    void SetUp() override {
        EngineFlowTest::SetUp();
        savedSystem = SystemData;
    }
    void TearDown() override {
        for (auto& c : kids) c->UnlinkAll();
        for (auto& a : shots) a->Unlink();
        chara.UnlinkAll();
        SystemData = savedSystem;
        EngineFlowTest::TearDown();
    }
    void Run(const cEdCommand& cmd) {
        SetFlows({FlowOf({cmd})});
        StartFlow(chara, Flow(0));
        RunFlowPass(chara, 0);
    }
    cCharaBase& Child(cCharaBase& parent, int id, bool appeared = true) {
        kids.push_back(std::make_unique<cCharaBase>());
        cCharaBase& c = *kids.back();
        c.mv.nObjId = id;
        c.mv.nOperator = 1;
        c.mv.bActive = appeared;
        c.ch.nHp = 5;
        c.SetParent(&parent);
        return c;
    }
    cAttack& Shot(cCharaBase& owner, int side = 0, bool onScreen = true) {
        shots.push_back(std::make_unique<cAttack>());
        cAttack& a = *shots.back();
        a.mv.nSide = side;
        a.mv.bOnScreen = onScreen;
        a.SetOwner(&owner);
        host.attacks.push_back(&a);
        return a;
    }
    bool Removed(const cAttack& a) const {
        return std::find(host.removedAttacks.begin(), host.removedAttacks.end(), &a) !=
               host.removedAttacks.end();
    }

    cSystemData savedSystem;
    std::vector<std::unique_ptr<cCharaBase>> kids;
    std::vector<std::unique_ptr<cAttack>> shots;
};

TEST_F(StatusVanishTest, AVanishedPlayerCharacterLosesAllHpAComputerOneIsFlagged) {
    cCharaBase player;
    player.mv.nOperator = 0;
    player.ch.nHp = 30;
    VanishChara(chara, player);
    EXPECT_EQ(player.ch.nHp, 0);
    EXPECT_EQ(player.ch.bVanish, 0);
    EXPECT_EQ(host.defeatNotes, 1);
    VanishChara(chara, chara);
    EXPECT_EQ(chara.ch.bVanish, 1);
    EXPECT_EQ(chara.ch.nHp, 10);
    EXPECT_EQ(host.defeatNotes, 1) << "the executing character needs no note";
}

TEST_F(StatusVanishTest, CharactersOfASideOnScreenOrEverywhere) {
    cCharaBase a, b, c;
    for (cCharaBase* x : {&a, &b, &c}) {
        x->mv.nOperator = 1;
        x->mv.bActive = 1;
        host.charas.push_back(x);
    }
    b.mv.bOnScreen = 1;
    c.mv.bActive = 0;  // not appeared yet
    c.mv.bOnScreen = 1;
    Run(Vanish(VAN_CHARAS, 1, 0));
    EXPECT_EQ(a.ch.bVanish, 0);
    EXPECT_EQ(b.ch.bVanish, 1);
    EXPECT_EQ(c.ch.bVanish, 0);
    Run(Vanish(VAN_CHARAS, 1, 1));
    EXPECT_EQ(a.ch.bVanish, 1);
    EXPECT_EQ(c.ch.bVanish, 0);
    Run(Vanish(VAN_CHARAS, 9, 1));  // no such side
    host.charas.clear();
}

TEST_F(StatusVanishTest, ShotsOfASideLeaveAtOnce) {
    cCharaBase owner;
    cAttack& on = Shot(owner, 0, true);
    cAttack& off = Shot(owner, 0, false);
    Run(Vanish(VAN_SHOTS, 0, 0));
    EXPECT_TRUE(Removed(on));
    EXPECT_FALSE(Removed(off));
    EXPECT_EQ(owner.links.attackLinks.size(), 1u);
    Run(Vanish(VAN_SHOTS, 0, 1));
    EXPECT_TRUE(Removed(off));
    EXPECT_TRUE(owner.links.attackLinks.empty());
}

// chara -> a (-> a1 -> a11), b (not appeared, -> b1); every character fires one shot.
TEST_F(StatusVanishTest, SummonHierarchyByMode) {
    struct Case {
        int what;
        bool charas, ownShot, childShots;
    };
    const Case cases[] = {{VAN_CHILDREN, true, false, false},
                          {VAN_OWN_SHOTS, false, true, false},
                          {VAN_CHILDREN_AND_ALL_SHOTS, true, true, true},
                          {VAN_CHILDREN_AND_THEIR_SHOTS, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cCharaBase& a = Child(chara, 21);
        cCharaBase& a1 = Child(a, 22);
        cCharaBase& a11 = Child(a1, 23);
        cCharaBase& b = Child(chara, 24, false);
        cCharaBase& b1 = Child(b, 25);
        cAttack& own = Shot(chara);
        cAttack& aShot = Shot(a);
        cAttack& a11Shot = Shot(a11);
        cAttack& b1Shot = Shot(b1);
        Run(Vanish(c.what));
        for (cCharaBase* x : {&a, &a1, &a11}) EXPECT_EQ(x->ch.bVanish, c.charas);
        EXPECT_EQ(b.ch.bVanish, 0);
        EXPECT_EQ(b1.ch.bVanish, 0) << "a child that has not appeared hides its own";
        EXPECT_EQ(chara.ch.bVanish, 0);
        EXPECT_EQ(Removed(own), c.ownShot);
        EXPECT_EQ(Removed(aShot), c.childShots);
        EXPECT_EQ(Removed(a11Shot), c.childShots);
        EXPECT_FALSE(Removed(b1Shot));
        for (auto& k : kids) k->UnlinkAll();
        for (auto& s : shots) s->Unlink();
        kids.clear();
        shots.clear();
        host.attacks.clear();
        host.removedAttacks.clear();
    }
}

TEST_F(StatusVanishTest, ChildrenVanishAndWithoutChildrenNothingHappens) {
    Run(Vanish(VAN_CHILDREN));
    EXPECT_EQ(host.defeatNotes, 0);
    cCharaBase& a = Child(chara, 21);
    cCharaBase& a1 = Child(a, 22);
    a1.mv.nOperator = 0;  // a player-operated summon dies by its HP
    Run(Vanish(VAN_CHILDREN));
    EXPECT_EQ(a1.ch.nHp, 0);
    EXPECT_EQ(a.ch.bVanish, 1);
    EXPECT_EQ(host.defeatNotes, 2);
}

// Links that loop end where they come back: each character is walked once.
TEST_F(StatusVanishTest, ASummonLoopEndsWithEachCharacterOnce) {
    cCharaBase& a = Child(chara, 21);
    chara.SetParent(&a);  // the two summoned each other
    chara.mv.bActive = 1;
    Run(Vanish(VAN_CHILDREN));
    EXPECT_EQ(a.ch.bVanish, 1);
    EXPECT_EQ(chara.ch.bVanish, 1) << "its own descendant";
    chara.SetParent(nullptr);
}

// A lineage of 5,000 generations, each summoned by the one before: "子以下のキャラ" reaches the
// last, with no bound on the depth and no native frame a generation.
TEST_F(StatusVanishTest, ALongLineageVanishesWhole) {
    cCharaBase* parent = &chara;
    for (int g = 0; g < 5000; ++g) parent = &Child(*parent, 100 + g);
    Run(Vanish(VAN_CHILDREN));
    for (const auto& kid : kids) EXPECT_EQ(kid->ch.bVanish, 1);
    EXPECT_EQ(chara.ch.bVanish, 0);
    EXPECT_EQ(host.defeatNotes, 5000);
}

TEST_F(StatusVanishTest, FlagsOfTheCharacterATargetOrTheSystem) {
    cCharaBase target;
    chara.SetTarget(2, &target);
    struct Case {
        int subject, op, value;
        cCharaBase* who;
        uint8_t cEdChara::*field;
        int expected;
    };
    const Case cases[] = {{0, SOP2_TRANSPARENT, 1, &chara, &cEdChara::bTransparent, 1},
                          {3, SOP2_TRANSPARENT, 1, &target, &cEdChara::bTransparent, 1},
                          {0, SOP2_FIXED_FACING, 0, &chara, &cEdChara::bFacingLock, 0},
                          {0, SOP2_INVINCIBLE, 2, &chara, &cEdChara::nInvincible, 2},
                          {0, SOP2_AUTO_SCROLL_SYNC, 1, &chara, &cEdChara::bAutoScrollSync, 1}};
    for (const Case& c : cases) {
        Run(Status2(c.subject, c.op, c.value));
        EXPECT_EQ(c.who->def.*c.field, c.expected) << c.op;
    }
    EXPECT_EQ(chara.mv.bAutoScrollSync, 1);
    Run(Status2(2, SOP2_TRANSPARENT, 0));  // empty slot: nothing
    Run(Status2(3, SOP2_VANISH, 0));
    EXPECT_EQ(target.ch.bVanish, 0) << "a player-operated target loses its HP instead";
    host.axisX.nAutoSpeed = 12;
    host.axisY.nAutoSpeed = 7;
    Run(Status2(5, 0, 1));
    Run(Status2(5, 1, 0));
    Run(Status2(5, 2, 1));
    const std::vector<std::pair<int32_t, int32_t>> scrolls = {{0, 12}, {1, 0}};
    EXPECT_EQ(host.autoScrolls, scrolls);
    chara.SetTarget(2, nullptr);
}

TEST_F(StatusVanishTest, FlyingOnAComputerCharacterDoesNothing) {
    chara.def.nFlight = 0;
    Run(Status2(0, SOP2_FLYING, 1));
    EXPECT_EQ(chara.def.nFlight, 0);
    EXPECT_EQ(chara.mv.bNoGravity, 0);
}

TEST_F(StatusVanishTest, FlyingChangesTheHerosMovementType) {
    cHero hero;
    cEdChara d;
    d.nOperator = 0;
    hero.Init(1, d, 0, 0, 0);
    hero.ch.nHp = 5;
    host.hero = &hero;
    SetFlows({FlowOf({Status2(0, SOP2_FLYING, 1, 1, 0)})}, hero);
    StartFlow(hero, hero.flow.vFlowInsts[0]);
    RunFlowPass(hero, 0);
    EXPECT_EQ(hero.def.nFlight, 1);
    EXPECT_EQ(hero.mv.bNoGravity, 1);
    EXPECT_EQ(hero.hs.bMoveSaved, 1);
    host.hero = nullptr;
}

TEST_F(StatusVanishTest, SizeGivesTwoStepsOfSqueezeGraceUnlessTheOldProjectSwitchIsOn) {
    struct Case {
        int32_t compat831, size, grace;
    };
    for (const Case c : {Case{0, 3, 2}, Case{1, 3, 0}, Case{0, 1, 0}}) {
        SystemData.bCompat831 = c.compat831;
        chara.def.nSize = 1;
        chara.ch.nWaitTimer = 0;
        chara.mv.nBaseHitW = 20;
        chara.mv.nHitW = 20;
        Run(Status2(0, SOP2_SIZE, c.size));
        EXPECT_EQ(chara.ch.nWaitTimer, c.grace);
        EXPECT_EQ(chara.def.nSize, c.size);
        EXPECT_EQ(chara.mv.nHitW, 20 * c.size);
    }
    chara.def.nSize = 2;
    Run(Status2(0, SOP2_SIZE, 0));
    EXPECT_EQ(chara.def.nSize, 1) << "a size below 1 would leave no box";
}

// Growing pushes the hero's box into whatever is around it: the squeeze checks of the next two
// logic steps take the hero back instead of counting a miss, then the grace is over.
TEST_F(StatusVanishTest, AGrownHeroSurvivesASqueezeForTwoStepsOnly) {
    SystemData.bCompat831 = 0;
    cHero hero;
    cEdChara d;
    d.nOperator = 0;
    hero.Init(1, d, 0, 0, 0);
    hero.ch.nHp = 5;
    host.hero = &hero;
    SetFlows({FlowOf({Status2(0, SOP2_SIZE, 2)})}, hero);
    StartFlow(hero, hero.flow.vFlowInsts[0]);
    RunFlowPass(hero, 0);
    EXPECT_EQ(hero.def.nSize, 2);
    EXPECT_EQ(hero.RestoreMovePos(), 1) << "the step of the change";
    hero.ch.nWaitTimer -= 1;  // what the hero's per-step preparation counts down
    EXPECT_EQ(hero.RestoreMovePos(), 1) << "the next step";
    hero.ch.nWaitTimer -= 1;
    EXPECT_EQ(hero.RestoreMovePos(), 0) << "a squeeze two steps later is a miss again";
    host.hero = nullptr;
}

TEST_F(StatusVanishTest, GraphicAnimeSetAndCharacterEffect) {
    Run([] {
        cEdCommand c = Cmd(CCMD_CHANGE_GRAPHIC);
        c.params = {2, 345, 6};
        return c;
    }());
    EXPECT_EQ(chara.def.nGraphicKind, 2);
    EXPECT_EQ(chara.def.nGraphic, 345);
    EXPECT_EQ(chara.def.nPatternBase, 6);
    EXPECT_EQ(chara.mv.nValue1, 345);
}

// The request is tagged with the serial of its flow: removing another flow first (which
// shifts the indices) must not take it away, removing its own flow must.
TEST_F(StatusVanishTest, AnimationRequestsFollowTheirFlowBySerial) {
    cEdCommand anime = Cmd(CCMD_RUN_ANIME, 0, true);
    anime.params = {1};
    chara.flow.nFlowSerial = 40;  // serials that differ from the indices
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 9)}), FlowOf({Cmd(CCMD_WAIT, 9)}),
              FlowOf({anime, Cmd(CCMD_WAIT, 9)})});
    StartFlow(chara, Flow(2));
    chara.flow.animeReqs.emplace_back().nFlowSerial = 99;
    RunFlowPass(chara, 0);
    ASSERT_EQ(chara.flow.animeReqs.size(), 2u);
    EXPECT_EQ(chara.flow.animeReqs.front().nFlowSerial, Flow(2).nSerial) << "put first";
    RemoveFlow(chara, 0);
    EXPECT_EQ(chara.flow.animeReqs.size(), 2u);
    RemoveFlow(chara, 1);  // the animation's flow, now at index 1
    ASSERT_EQ(chara.flow.animeReqs.size(), 1u);
    EXPECT_EQ(chara.flow.animeReqs.front().nFlowSerial, 99);
}

// An animation command runs every step of its time, and a loop runs 500 copies of it at once:
// each new request takes the place of the one it hides, so the flow holds one.
TEST_F(StatusVanishTest, AnAnimationCommandHoldsOneRequestHoweverOftenItRuns) {
    cEdCommand anime = Cmd(CCMD_RUN_ANIME, 4, true);
    anime.params = {1};
    SetFlows({FlowOf({Loop(500, 1), anime, Cmd(CCMD_WAIT, 9)})});
    StartFlow(chara, Flow(0));
    for (int step = 0; step < 10; ++step) RunFlowPass(chara, 0);
    ASSERT_EQ(chara.flow.animeReqs.size(), 1u);
    EXPECT_EQ(chara.flow.animeReqs.front().nFlowSerial, Flow(0).nSerial);
}

}  // namespace
