// Damage, invincibility, defeat and the links that must vanish with a character.
#include <gtest/gtest.h>

#include "actor_fakes.h"
#include "chara_setup_helper.h"

namespace {

struct Arena {
    Arena() : world(20, 15, 2, 1.0) {}
    TestChara& Add(int id, int side, int hp) {
        TestChara& c = world.charas.Emplace<TestChara>(id, side);
        SetUpChara(c, 1, 0, 16, 24, 400 + id * 40, 500);
        c.mv.nObjId = id;
        c.mv.nSide = side;
        c.ch.nMaxHp = c.ch.nHp = hp;
        return c;
    }
    cAttack& Shot(int id, cCharaBase* owner, cCharaBase* target, int power) {
        cAttack& a = world.attacks.Emplace(id, 0);
        a.mv.nObjId = id;
        a.shotRec.nPower = power;
        a.SetOwner(owner);
        a.SetTarget(target);
        return a;
    }
    FakeWorld world;
    RecordingFlows flows;
};

struct DamageCase {
    int power, defence, hpBefore, hpAfter, result;
};
// Test names show the case by its fields, never the struct's bytes.
void PrintTo(const DamageCase& d, std::ostream* os) {
    *os << "power " << d.power << " defence " << d.defence << " hp " << d.hpBefore << " to "
        << d.hpAfter << " result " << d.result;
}
class DamageTable : public ::testing::TestWithParam<DamageCase> {};
TEST_P(DamageTable, PowerMinusDefence) {
    const DamageCase d = GetParam();
    Arena a;
    TestChara& x = a.Add(1, 1, 100);
    TestChara& y = a.Add(2, 2, 100);
    y.ch.nHp = d.hpBefore;
    y.def.nDefence = d.defence;
    x.def.nBodyPower = d.power;
    x.def.nHitEffect = 3;
    x.def.nBodyImpact = 4;
    x.mv.dVx = 1;
    EXPECT_EQ(y.TakeHit(x), d.result);
    EXPECT_EQ(y.ch.nHp, d.hpAfter);
    // The hit counts whatever the damage: effect and knock-back.
    EXPECT_EQ(a.world.log, (std::vector<std::string>{"effect 3 x1"}));
    EXPECT_EQ(y.ch.bKnocked, 1);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTable,
    ::testing::Values(DamageCase{0, 0, 50, 50, 0}, DamageCase{5, 10, 50, 50, 0},
                      DamageCase{2000000, 0, 100, 0, 1}, DamageCase{-30, 1000, 50, 80, 0},
                      DamageCase{-30, 0, 90, 100, 0}, DamageCase{30, INT32_MIN, 100, 0, 1},
                      DamageCase{INT32_MIN, 0, 50, 100, 0}));

TEST(Combat, InvincibleModeTakesNoDamageButTheHitStillCounts) {
    Arena a;
    TestChara& x = a.Add(1, 1, 100);
    TestChara& y = a.Add(2, 2, 100);
    y.def.nInvincible = 1;
    x.def.nBodyPower = 40;
    x.def.nBodyImpact = 5;
    x.mv.dVx = -2;
    x.def.nHitEffect = 1;
    EXPECT_EQ(y.TakeHit(x), 0);
    EXPECT_EQ(y.ch.nHp, 100);
    EXPECT_LT(y.ch.dKnockX, 0);
    EXPECT_EQ(a.world.log.size(), 1u);
}

TEST(Combat, ImmunityToOneAttackerExpiresAfterItsTime) {
    Arena a;
    a.world.stage.nCompImmunity = 3;  // frames; 2 steps a frame
    a.world.stage.nCompInvincible = 0;
    TestChara& y = a.Add(2, 2, 100);
    y.StartInvincible(7);
    EXPECT_FALSE(y.IsInvincible());
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(y.IsImmuneTo(7)) << i;
        EXPECT_FALSE(y.IsImmuneTo(8));
        y.TickInvincible();
    }
    y.TickInvincible();
    EXPECT_FALSE(y.IsImmuneTo(7));
    a.world.stage.nCompInvincible = 2;
    y.ResetInvincible();
    EXPECT_EQ(y.ch.nInvincible, 4);
    EXPECT_TRUE(y.IsImmuneTo(99));
}

TEST(Combat, BodyHitTriggersCreditTheParent) {
    Arena a;
    TestChara& parent = a.Add(1, 1, 100);
    TestChara& summoned = a.Add(2, 1, 100);
    TestChara& victim = a.Add(3, 2, 100);
    summoned.SetParent(&parent);
    summoned.ch.bCreditParent = 1;
    summoned.ch.nParentFlowFilter = 5;
    summoned.def.nBodyPower = 1;
    summoned.def.nBodyImpact = 1;
    victim.NotifyHitBy(summoned);
    ASSERT_EQ(a.flows.fired.size(), 4u);
    EXPECT_EQ(a.flows.Kinds(), (std::vector<int>{1, 18, 2, 19}));
    EXPECT_EQ(a.flows.fired[0].chara, &victim);
    EXPECT_EQ(a.flows.fired[0].causer, &parent);
    EXPECT_EQ(a.flows.fired[1].chara, &parent);
    EXPECT_EQ(a.flows.fired[1].causer, &victim);
    EXPECT_EQ(a.flows.fired[1].flowId, 5);
    // Without credit, the toucher is the cause; a power of 0 fires no damage trigger.
    a.flows.fired.clear();
    summoned.ch.bCreditParent = 0;
    summoned.def.nBodyPower = 0;
    victim.NotifyHitBy(summoned);
    ASSERT_EQ(a.flows.fired.size(), 1u);
    EXPECT_EQ(a.flows.fired[0].kind, 2);
    EXPECT_EQ(a.flows.fired[0].causer, &summoned);
}

TEST(Combat, AttackHitTriggersTellTheOwnerWhenAsked) {
    Arena a;
    TestChara& owner = a.Add(1, 1, 100);
    TestChara& victim = a.Add(2, 2, 100);
    cAttack& shot = a.Shot(10, &owner, nullptr, 5);
    shot.at.bNotifyOwner = 1;
    shot.at.nFlowFilter = 2;
    victim.NotifyAttackHit(shot);
    EXPECT_EQ(a.flows.Kinds(), (std::vector<int>{1, 18}));
    EXPECT_EQ(a.flows.fired[1].flowId, 2);
    // A slash knocks by its facing only.
    shot.shotRec.nImpact = 10;
    shot.at.bShot = 0;
    shot.mv.nFacing = 0;
    shot.mv.dVx = 5;
    victim.TakeAttackHit(shot);
    EXPECT_LT(victim.ch.dKnockX, 0);
    EXPECT_EQ(victim.ch.dKnockY, 0);
    EXPECT_EQ(victim.ch.nHp, 95);
}

TEST(Combat, DefeatRunsInOrderAndUnlinksEverything) {
    Arena a;
    TestChara& hero = a.world.heroes.Emplace<TestChara>(100, 0);
    hero.mv.nObjId = 100;
    TestChara& x = a.Add(1, 1, 10);
    TestChara& y = a.Add(2, 2, 10);
    TestChara& z = a.Add(3, 2, 10);
    x.TargetHero(nullptr);
    y.TargetHero(&x);
    y.SetTarget(1, &z);
    z.SetTarget(2, &y);
    z.SetParent(&y);
    cAttack& s1 = a.Shot(10, &y, &z, 5);
    cAttack& s2 = a.Shot(11, &z, &y, 5);
    std::vector<cCharaBase*> all{&hero, &x, &y, &z};
    std::vector<cAttack*> attacks{&s1, &s2};
    EXPECT_EQ(CheckLinks(all, attacks), "");
    y.def.nScore = 500;
    a.world.score = 999800;
    y.def.nDeathEffect = 0;
    y.Defeat();
    EXPECT_EQ(a.flows.Kinds(), (std::vector<int>{3}));
    EXPECT_EQ(y.preUpdates, (std::vector<int>{1}));
    EXPECT_EQ(a.world.score, 999999);
    EXPECT_EQ(y.ch.bDying, 1);
    EXPECT_FALSE(y.HasLinks());
    EXPECT_EQ(z.Target(2), nullptr);
    EXPECT_EQ(z.links.pParent, nullptr);
    EXPECT_EQ(s1.Owner(), nullptr);
    EXPECT_EQ(s2.Target(), nullptr);
    EXPECT_EQ(s1.Target(), &z);
    EXPECT_EQ(CheckLinks(all, attacks), "");
    // Removal from the store unlinks too, and the id finds nobody afterwards.
    EXPECT_EQ(FindCharaByObjId(3), &z);
    a.world.charas.Remove(3);
    EXPECT_EQ(FindCharaByObjId(3), nullptr);
    EXPECT_EQ(s1.Target(), nullptr);
    EXPECT_EQ(FindCharaByObjId(100), &hero);
    EXPECT_EQ(CheckLinks({&hero, &x}, attacks), "");
    a.world.attacks.Remove(10);
    a.world.attacks.Remove(11);
    EXPECT_TRUE(x.links.attackLinks.empty());
}

TEST(Combat, DefeatThatEndsTheStageKeepsLinksAndScoreNeverGoesNegative) {
    Arena a;
    a.world.heroes.Emplace<TestChara>(100, 0);
    TestChara& x = a.Add(1, 1, 10);
    TestChara& y = a.Add(2, 2, 10);
    y.SetTarget(0, &x);
    y.def.nScore = -500;
    a.world.score = 200;
    a.world.itemResult = 1;
    y.carried = reinterpret_cast<cItemObj*>(&a);  // only passed on, never read
    EXPECT_EQ(y.Defeat(), 1);
    EXPECT_EQ(a.world.score, 0);
    EXPECT_EQ(a.world.log.back(), "item");
    EXPECT_EQ(y.ch.bDying, 0);
    EXPECT_EQ(y.Target(0), &x);
}

TEST(Combat, ScratchCopyTakesNoLinksAndItsDestructionTouchesNobody) {
    Arena a;
    TestChara& x = a.Add(1, 1, 10);
    TestChara& y = a.Add(2, 2, 10);
    y.SetTarget(0, &x);
    cAttack& s = a.Shot(10, &y, &x, 1);
    {
        TestChara scratch;
        scratch.CopyFrom(y);
        EXPECT_FALSE(scratch.HasLinks());
        EXPECT_EQ(scratch.mv.dX, y.mv.dX);
        scratch.mv.dX += 5;
        y.CopyFrom(scratch);
    }
    EXPECT_EQ(y.Target(0), &x);
    EXPECT_EQ(s.Owner(), &y);
    EXPECT_EQ(CheckLinks({&x, &y}, {&s}), "");
}

}  // namespace
