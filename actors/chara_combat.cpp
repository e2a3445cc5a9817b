// Hits between characters and from attacks: damage (power minus defence), hit effects,
// knock-back, the triggers that tell both sides, invincibility and immunity, and defeat.
#include <algorithm>

#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/chara_base.h"
#include "actors/flow_runner.h"
#include "data/stage/stage.h"

namespace {

constexpr int64_t kMaxDamage = 999999;
constexpr int64_t kMaxScore = 999999;

// A positive power loses the defence and is capped; zero or less heals by its amount.
int64_t Damage(int32_t power, int32_t defence) {
    if (power > 0) return std::clamp<int64_t>(int64_t{power} - defence, 0, kMaxDamage);
    return power;
}

// Frames from the stage header as logic steps, by the character's operator.
int32_t Steps(int32_t frames) {
    return ClampToInt(int64_t{frames} * World().Stage().StepsPerFrame);
}

}  // namespace

void cCharaBase::ResetInvincible() {
    const cStageData& s = World().Stage();
    ch.nInvincible = Steps(mv.nOperator == 0 ? s.nPlayerInvincible : s.nCompInvincible);
}

void cCharaBase::StartInvincible(int32_t attackerId) {
    ResetInvincible();
    const cStageData& s = World().Stage();
    immunity.push_back(
        ImmunityEntry{attackerId, Steps(mv.nOperator == 0 ? s.nPlayerImmunity : s.nCompImmunity)});
}

void cCharaBase::TickInvincible() {
    ch.nInvincible -= 1;
    if (ch.nInvincible <= 0) ch.nInvincible = 0;
    for (ImmunityEntry& e : immunity) e.nSteps -= 1;
    immunity.erase(std::remove_if(immunity.begin(), immunity.end(),
                                  [](const ImmunityEntry& e) { return e.nSteps <= 0; }),
                   immunity.end());
}

bool cCharaBase::IsImmuneTo(int32_t objId) const {
    if (ch.nInvincible > 0) return true;
    return std::any_of(immunity.begin(), immunity.end(),
                       [objId](const ImmunityEntry& e) { return e.nAttackerId == objId; });
}

int cCharaBase::TakeHit(cCharaBase& a) {
    const int64_t damage = Damage(a.def.nBodyPower, def.nDefence);
    const int result = AddHp(ClampToInt(-damage), 0, 1);
    if (a.def.nHitEffect != 0) {
        World().SpawnHitEffect(a.def.nHitEffect, body.rect, a.body.rect,
                               std::max<int>(a.def.nSize, 1));
    }
    KnockBackFromChara(a);
    return result;
}

int cCharaBase::TakeAttackHit(cAttack& t) {
    const int64_t damage = Damage(t.shotRec.nPower, def.nDefence);
    const int result = AddHp(ClampToInt(-damage), 0, 1);
    if (t.shotRec.nHitEffect != 0) {
        World().SpawnHitEffect(t.shotRec.nHitEffect, shot.rect, t.box,
                               std::max<int>(t.shotRec.nSize, 1));
    }
    KnockBackFromAttack(t);
    return result;
}

void cCharaBase::NotifyHitBy(cCharaBase& a) {
    FlowRunner& flows = Flows();
    cCharaBase* parent = a.links.pParent;
    const bool credit = parent && a.ch.bCreditParent;
    const auto tell = [&](int taken, int dealt) {
        if (credit) {
            flows.FireTriggerBy(*this, taken, parent, 0);
            flows.FireTriggerBy(*parent, dealt, this, a.ch.nParentFlowFilter);
        } else {
            flows.FireTriggerBy(*this, taken, &a, 0);
        }
    };
    if (a.def.nBodyPower != 0) tell(TRIG_DAMAGED, TRIG_DAMAGED_OTHER);
    if (a.def.nBodyImpact != 0) tell(TRIG_KNOCKED, TRIG_KNOCKED_OTHER);
}

void cCharaBase::NotifyAttackHit(cAttack& t) {
    FlowRunner& flows = Flows();
    const auto tell = [&](int taken, int dealt) {
        // The owner is read afresh: a trigger may have unlinked it.
        cCharaBase* owner = t.Owner();
        flows.FireTriggerBy(*this, taken, owner, 0);
        owner = t.Owner();
        if (owner && t.at.bNotifyOwner) flows.FireTriggerBy(*owner, dealt, this, t.at.nFlowFilter);
    };
    if (t.shotRec.nPower != 0) tell(TRIG_DAMAGED, TRIG_DAMAGED_OTHER);
    if (t.shotRec.nImpact != 0) tell(TRIG_KNOCKED, TRIG_KNOCKED_OTHER);
}

int cCharaBase::Defeat() {
    ActorWorld& world = World();
    Flows().FireTrigger(*this, TRIG_DIED);
    // The death flows act in this very step.
    PreUpdate(1);
    world.SetStageScore(static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{world.StageScore()} + def.nScore, 0, kMaxScore)));
    int taken = 0;
    if (cItemObj* item = GetCarriedItem()) {
        if (cCharaBase* hero = world.Heroes().At(0)) taken = world.TakeItemEffect(item, *hero);
    }
    // The stage ends: the character keeps its links and gets no death effect.
    if (world.EndRequest() == 1 || taken == 1) return 1;
    UnlinkAll();
    ch.bDying = 1;
    effect.Start(def.nDeathEffect, def.nDeathEffectDir, 0);
    return 0;
}
