// The contact pass between sides on a tiny stage: each case runs with the grid-assisted pass
// and with the plain list walk, which must agree.
#include <gtest/gtest.h>

#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "play_contacts_rig.h"

namespace {

using Log = std::vector<std::string>;

constexpr cDRect kBox{400, 400, 431, 431};
constexpr cDRect kFar{800, 400, 831, 431};

class PlayContacts : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { rig.Scene().UseLiteralContactPass(GetParam()); }
    int Pass() { return rig.Scene().CheckContacts(); }
    ContactRig rig;
};

TEST_P(PlayContacts, EqualBreakablesDestroyEachOtherAndTheUnbreakableOneSurvives) {
    cAttack& a = rig.AddAttack(1, 0, kBox);
    cAttack& b = rig.AddAttack(2, 1, kBox);
    a.shotRec.bCancellable = b.shotRec.bCancellable = 1;
    a.shotRec.nVanish = b.shotRec.nVanish = 3;
    cAttack& c = rig.AddAttack(3, 0, kFar);
    cAttack& d = rig.AddAttack(4, 2, kFar);
    c.shotRec.bCancellable = 1;
    // A stronger breakable one beats a weaker one and stays.
    cAttack& e = rig.AddAttack(5, 3, {100, 100, 110, 110});
    cAttack& g = rig.AddAttack(6, 4, {100, 100, 110, 110});
    e.shotRec.bCancellable = g.shotRec.bCancellable = 1;
    e.shotRec.nVanish = 2;
    g.shotRec.nVanish = 5;
    (void)d;
    EXPECT_EQ(Pass(), 0);
    EXPECT_FALSE(rig.AttackLive(1));
    EXPECT_FALSE(rig.AttackLive(2));
    EXPECT_FALSE(rig.AttackLive(3));
    EXPECT_TRUE(rig.AttackLive(4));
    EXPECT_FALSE(rig.AttackLive(5));
    EXPECT_TRUE(rig.AttackLive(6));
}

TEST_P(PlayContacts, AttacksOfOneSideNeverMeet) {
    cAttack& a = rig.AddAttack(1, 2, kBox);
    cAttack& b = rig.AddAttack(2, 2, kBox);
    a.shotRec.bCancellable = b.shotRec.bCancellable = 1;
    Pass();
    EXPECT_TRUE(rig.AttackLive(1));
    EXPECT_TRUE(rig.AttackLive(2));
}

struct ZeroPowerCase {
    int32_t alwaysReinvincible;
    Log want;
    bool attackLeft;
};

TEST_P(PlayContacts, AttackWithoutEffectFollowsTheReinvincibleSwitch) {
    const ZeroPowerCase cases[] = {
        // On: triggers 7 and 20 only; nothing dealt, no hit list, the shot flies on.
        {1, {"T20 k7 c10", "T10 k20 c20 f4"}, true},
        // Off: a zero hit with its sound, and the shot vanishes.
        {0, {"T20 k7 c10", "T10 k20 c20 f4", "S7"}, false},
    };
    for (const ZeroPowerCase& c : cases) {
        ContactRig r;
        r.Scene().UseLiteralContactPass(GetParam());
        SystemData.bCompat763b = c.alwaysReinvincible;
        cChara& owner = r.AddChara(10, 0, kFar);
        cChara& target = r.AddChara(20, 1, kBox);
        target.ch.nInvincible = 5;  // an attack without effect still reaches it
        cAttack& shot = r.AddAttack(1, 0, kBox, 0);
        shot.SetOwner(&owner);
        shot.at.bNotifyOwner = 1;
        shot.at.nFlowFilter = 4;
        EXPECT_EQ(r.Scene().CheckContacts(), 0);
        EXPECT_EQ(r.log, c.want) << c.alwaysReinvincible;
        EXPECT_EQ(r.AttackLive(1), c.attackLeft);
        EXPECT_EQ(target.ch.nHp, 10);
        if (c.attackLeft) {
            EXPECT_TRUE(shot.hitIds.empty());
        }
    }
}

TEST_P(PlayContacts, VanishingShotHitsEveryCharacterOfTheSideItOverlaps) {
    cChara& a = rig.AddChara(20, 1, kBox);
    cChara& b = rig.AddChara(21, 1, kBox);
    cChara& otherSide = rig.AddChara(22, 2, kBox);
    otherSide.body.rect = kFar;
    rig.AddAttack(1, 0, kBox, 3);
    Pass();
    EXPECT_EQ(a.ch.nHp, 7);
    EXPECT_EQ(b.ch.nHp, 7);
    EXPECT_EQ(rig.Matching("T"), (Log{"T20 k7 c-1", "T20 k1 c-1", "T21 k7 c-1", "T21 k1 c-1"}));
    EXPECT_FALSE(rig.AttackLive(1));
}

TEST_P(PlayContacts, PiercingShotAndSlashKeepAHitListAndNeverHitTwice) {
    cChara& a = rig.AddChara(20, 1, kBox);
    cAttack& pierce = rig.AddAttack(1, 0, kBox, 2);
    pierce.shotRec.bPierceChars = 1;
    rig.AddAttack(2, 0, kBox, 2, 0);  // a sword slash
    Pass();
    Pass();
    EXPECT_EQ(a.ch.nHp, 6);
    EXPECT_TRUE(rig.AttackLive(1));
    EXPECT_TRUE(rig.AttackLive(2));
}

TEST_P(PlayContacts, InvincibleAndImmuneCharactersNeitherTouchNorTakeDamage) {
    cChara& u = rig.AddChara(20, 1, kBox);
    cChara& w = rig.AddChara(30, 2, kBox);
    u.def.nBodyPower = 2;
    w.def.nBodyPower = 3;
    u.ch.nInvincible = 4;
    Pass();
    // U is invincible: only W is touched and hurt, then W is immune to U for a while.
    EXPECT_EQ(rig.Matching("T"), (Log{"T30 k4 c20", "T30 k1 c20"}));
    EXPECT_EQ(u.ch.nHp, 10);
    EXPECT_EQ(w.ch.nHp, 8);
    EXPECT_TRUE(w.IsImmuneTo(20));
    rig.log.clear();
    u.ch.nInvincible = 0;
    w.ch.nInvincible = 0;
    Pass();
    // W is still immune to U; U, not immune, is touched and hurt.
    EXPECT_EQ(rig.Matching("T"), (Log{"T20 k4 c30", "T20 k1 c30"}));
    EXPECT_EQ(u.ch.nHp, 7);
    EXPECT_EQ(w.ch.nHp, 8);
}

TEST_P(PlayContacts, EffectiveAttackIgnoresAnInvincibleCharacter) {
    cChara& a = rig.AddChara(20, 1, kBox);
    a.ch.nInvincible = 3;
    rig.AddAttack(1, 0, kBox, 5);
    Pass();
    EXPECT_TRUE(rig.log.empty());
    EXPECT_TRUE(rig.AttackLive(1));
}

TEST_P(PlayContacts, OffScreenObjectsTakeNoPartWhenOnlyOnScreenContactsCount) {
    for (int32_t onScreenOnly : {0, 1}) {
        ContactRig r;
        r.Scene().UseLiteralContactPass(GetParam());
        LoadedStage().nContactOption = onScreenOnly;
        cChara& hidden = r.AddChara(20, 1, kBox);
        hidden.mv.bOnScreen = 0;
        cChara& toucher = r.AddChara(30, 2, kBox);
        toucher.def.nBodyPower = 1;
        r.AddAttack(1, 0, kBox, 4);
        r.Scene().CheckContacts();
        EXPECT_EQ(hidden.ch.nHp, onScreenOnly ? 10 : 5) << onScreenOnly;
    }
}

TEST_P(PlayContacts, BlockCharactersTakeNoPartInBodyContacts) {
    cChara& solid = rig.AddChara(20, 1, kBox);
    solid.def.bBlockChara = 1;
    solid.def.nBodyPower = 1;
    cChara& w = rig.AddChara(30, 2, kBox);
    w.def.nBodyPower = 1;
    Pass();
    EXPECT_TRUE(rig.log.empty());
}

TEST_P(PlayContacts, DefeatedHeroEndsThePassWithAMiss) {
    cHero& hero = rig.AddHero(1, 0, kBox, 2);
    rig.AddAttack(5, 1, kBox, 9);
    cChara& later = rig.AddChara(20, 2, kBox);
    later.def.nBodyPower = 1;
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(hero.ch.nHp, 0);
    EXPECT_EQ(rig.Scene().ContactPassRunning(), 0);
    // No body contact ran after the miss.
    EXPECT_EQ(later.ch.nHp, 10);
}

TEST_P(PlayContacts, DefeatedCharacterPlaysTheDefeatSoundAndDies) {
    cChara& a = rig.AddChara(20, 1, kBox, 1);
    rig.AddAttack(1, 0, kBox, 1);
    EXPECT_EQ(Pass(), 0);
    EXPECT_EQ(rig.Matching("S"), (Log{"S9"}));
    EXPECT_EQ(a.ch.bDying, 1);
    EXPECT_EQ(rig.Matching("P"), (Log{"P20"}));
}

// The death flows of a character run inside the pass: a character they summon is reached by
// the same pass, and a character they remove leaves through the store and is not hit.
TEST_P(PlayContacts, PassReachesSummonsAndSkipsRemovalsOfDeathFlows) {
    rig.AddChara(20, 1, kBox, 1);
    rig.AddChara(21, 1, kBox);
    rig.AddAttack(1, 0, kBox, 1, 0);  // a slash meets everyone it overlaps
    cChara* summoned = nullptr;
    rig.flows.onFlowPass = [&](cCharaBase& dying) {
        if (dying.mv.nObjId != 20) return;
        rig.Scene().Charas().Remove(21);
        summoned = &rig.AddChara(40, 1, kBox);
    };
    Pass();
    ASSERT_NE(summoned, nullptr);
    EXPECT_EQ(summoned->ch.nHp, 9);
    EXPECT_FALSE(rig.CharaListed(21));
    EXPECT_TRUE(rig.Matching("T21").empty());
}

TEST_P(PlayContacts, AttackRemovedByACommandDuringThePassIsOnlyFlaggedThenErased) {
    rig.AddChara(20, 1, kBox, 1);
    cAttack& other = rig.AddAttack(2, 3, kFar);
    rig.AddAttack(1, 0, kBox, 1);
    rig.flows.onFlowPass = [&](cCharaBase&) {
        RemoveAttackByCommand(other);
        EXPECT_TRUE(rig.AttackLive(2));
        EXPECT_EQ(other.at.bDead, 1);
    };
    Pass();
    EXPECT_FALSE(rig.AttackLive(2));
    // Outside the pass the removal is at once.
    cAttack& third = rig.AddAttack(3, 3, kFar);
    RemoveAttackByCommand(third);
    EXPECT_FALSE(rig.AttackLive(3));
}

TEST_P(PlayContacts, OwnerNotifiedAndTouchCreditedToTheParent) {
    cChara& parent = rig.AddChara(10, 1, kFar);
    cChara& child = rig.AddChara(11, 1, kBox);
    child.SetParent(&parent);
    child.ch.bCreditParent = 1;
    child.ch.nParentFlowFilter = 6;
    rig.AddChara(30, 2, kBox);
    Pass();
    EXPECT_EQ(rig.Matching("T"), (Log{"T11 k4 c30", "T30 k4 c10", "T10 k20 c30 f6"}));
}

INSTANTIATE_TEST_SUITE_P(Pass, PlayContacts, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Literal" : "Grid"; });

// ---- Item pickup and the sweep after a command.

TEST(PlayContactsPickup, ModeOneFiresEveryStepButIsTakenOnceUntilLeft) {
    ContactRig rig;
    cHero& hero = rig.AddHero(1, 0, kBox);
    rig.AddItem(7, kBox, TAKE_ALWAYS);
    rig.AddItem(8, kBox, TAKE_NEVER);
    rig.Scene().CheckItemPickup(hero);
    rig.Scene().CheckItemPickup(hero);
    EXPECT_EQ(rig.Matching("T1 k8").size(), 2u);
    EXPECT_EQ(hero.contacts, (std::vector<int32_t>{7}));
    EXPECT_NE(rig.Scene().Items().FindById(7), nullptr);
    ContactRig::Place(hero, kFar);
    hero.extra.rect = kFar;
    rig.Scene().CheckItemPickup(hero);
    EXPECT_TRUE(hero.contacts.empty());
}

TEST(PlayContactsPickup, ModeZeroItemIsRemovedWhenTaken) {
    ContactRig rig;
    cHero& hero = rig.AddHero(1, 0, kBox);
    rig.AddItem(7, kBox, TAKE_ONCE);
    rig.Scene().CheckItemPickup(hero);
    EXPECT_EQ(rig.Scene().Items().FindById(7), nullptr);
    EXPECT_EQ(rig.Matching("T1 k8").size(), 1u);
}

TEST(PlayContactsSweep, DefeatedCharacterStaysListedOnlyWhenTheSwitchKeepsIt) {
    for (int32_t keep : {0, 1}) {
        ContactRig rig;
        SystemData.bDefeatMode = keep;
        rig.AddHero(1, 0, kFar);
        rig.AddChara(20, 1, kBox, 0);
        cChara& vanished = rig.AddChara(21, 1, kBox);
        vanished.ch.bVanish = 1;
        EXPECT_EQ(rig.Scene().SweepDefeated(), 0);
        EXPECT_EQ(rig.CharaListed(20), keep == 1) << keep;
        EXPECT_FALSE(rig.CharaListed(21));
        EXPECT_EQ(rig.Matching("S9").size(), keep == 1 ? 1u : 0u);
    }
}

TEST(PlayContactsSweep, HeroWithoutHitPointsMisses) {
    ContactRig rig;
    rig.AddHero(1, 0, kBox, 0);
    EXPECT_EQ(rig.Scene().SweepDefeated(), 1);
    EXPECT_EQ(rig.Matching("S"), (Log{"S8"}));
}

}  // namespace
