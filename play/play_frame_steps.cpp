// The hero's step and a character's step inside one logic sub-step: flows, moves, block and
// screen tests, solid characters, and the hero's miss checks in their fixed order.
#include "actors/chara.h"
#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "data/system/behaviour_switches.h"
#include "data/system/system_sounds.h"
#include "play/play_frame_trace.h"
#include "play/play_scene.h"

namespace {

bool SqueezedX(const cCharaBase& c) {
    return c.ch.bPushedLeft && c.ch.bPushedRight;
}

bool SqueezedY(const cCharaBase& c) {
    return c.ch.bPushedTop && c.ch.bPushedBottom;
}

bool IsSolid(const cCharaBase& c) {
    return c.def.bBlockChara != 0;
}

}  // namespace

bool cPlayScene::StepHero(cHero& hero) {
    TraceObjectStep("hero", hero.mv.nObjId);
    Flows().FireTrigger(hero, TRIG_ALWAYS);
    const int prepared = hero.PreUpdate(0);
    if (prepared == 1) return HeroMiss(nullptr);
    if (!HandleCheck(m_control.nEndRequest)) return false;
    if (m_control.bSweepPending) {
        m_control.bSweepPending = 0;
        if (SweepDefeated() != 0) return false;
    }
    if (!HandleCheck(ApplyHeroBlockEffect(hero))) return false;
    if (hero.ch.bRiding) CarryRider(hero);

    hero.StepX();
    ClampHeroX(hero);
    if (TestBlocksX(hero) == BLOCK_TEST_DESTROYED) return HeroMiss("Dead 1");
    ClampHeroX(hero);

    hero.ApplyGravityStep();
    if (hero.StepY() == CLAMP_FELL_OFF) return HeroMiss("Dead 2");
    if (ClampHeroY(hero) == BLOCK_TEST_DESTROYED) return HeroMiss("Dead 3");
    if (TestBlocksY(hero) == BLOCK_TEST_DESTROYED) return HeroMiss("Dead 4");
    if (ClampHeroY(hero) == BLOCK_TEST_DESTROYED) return HeroMiss("Dead 5");

    // Squeezed between two opposite pushes: only a movement-type change just made may undo it.
    if ((SqueezedX(hero) || SqueezedY(hero)) && !hero.RestoreMovePos()) {
        hero.RestorePosition();
        return HeroMiss("Dead SP");
    }
    if (ResolveContacts(hero) == BLOCK_TEST_DESTROYED && !hero.ch.bDying && !hero.RestoreMovePos())
        return HeroMiss("Dead 6");
    if (hero.ch.bPushedLeft || hero.ch.bPushedRight) {
        if (TestBlocksXAgain(hero) == BLOCK_TEST_DESTROYED && !hero.ch.bDying) {
            // A restored place ends the frame here; the next frame tests it afresh.
            if (hero.RestoreMovePos()) return false;
            return HeroMiss("Dead 7");
        }
    }
    if (hero.ch.bPushedTop || hero.ch.bPushedBottom) {
        if (TestBlocksYAgain(hero) == BLOCK_TEST_DESTROYED && !hero.ch.bDying &&
            !hero.RestoreMovePos())
            return HeroMiss("Dead 8");
    }
    if ((SqueezedX(hero) || SqueezedY(hero)) && !hero.RestoreMovePos()) {
        hero.RestorePosition();
        return HeroMiss("Dead 9");
    }
    hero.DecayKnockX();
    hero.DecayKnockY();
    return true;
}

bool cPlayScene::StepChara(size_t index, bool solid) {
    cCharaBase* c = m_charas.At(index);
    if (!c || IsSolid(*c) != solid || c->ch.bDying || !c->mv.bActive || !IsActing(index))
        return true;
    TraceObjectStep(solid ? "solid" : "chara", c->mv.nObjId);
    Flows().FireTrigger(*c, TRIG_ALWAYS);
    if (c->PreUpdate(0) == 1) {
        if (!solid && c->ch.bVanish) {
            RemoveChara(*c);
            return true;
        }
        const int r = HandleCharaDeath(*c);
        if (KeepDefeatedInLists()) {
            // Listed until its death effect has played; the draw pass takes it out then.
            if (r == 1) {
                RemoveChara(*c);
                return false;
            }
            PlaySystemSound(SE_DEFEATED);
            return r == 0;
        }
        RemoveChara(*c);
        return r == 0;
    }
    if (m_control.bSweepPending) {
        m_control.bSweepPending = 0;
        if (SweepDefeated() != 0) return false;
        if (!m_charas.IsLive(c)) return true;
    }
    if (!solid && c->ch.bRiding) CarryRider(*c);

    bool dead = false, vanish = false;
    if (c->StepX() == CLAMP_CHARA_MAP_EDGE) vanish = true;
    if (TestBlocksX(*c) == BLOCK_TEST_DESTROYED) dead = true;
    c->ApplyGravityStep();
    const int moved = c->StepY();
    if (moved == CLAMP_FELL_OFF)
        dead = true;
    else if (moved == CLAMP_FLOAT_MAP_EDGE)
        vanish = true;
    if (TestBlocksY(*c) == BLOCK_TEST_DESTROYED) dead = true;
    if (!solid) {
        if (ResolveContacts(*c) == BLOCK_TEST_DESTROYED) dead = true;
        TestBlocksXAgain(*c);
        TestBlocksYAgain(*c);
        if (SqueezedX(*c) || SqueezedY(*c)) dead = true;
    }
    if (dead) {
        PlaySystemSound(SE_DEFEATED);
        const int r = HandleCharaDeath(*c);
        if (r == 1) RemoveChara(*c);
        return r == 0;
    }
    if (vanish) {
        RemoveChara(*c);
        return true;
    }
    c->DecayKnockX();
    c->DecayKnockY();
    return true;
}
