// Attacks entering and leaving the stage's attack store, and the pass of logic steps over it.
#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/attack_boxes.h"
#include "actors/attack_pass.h"
#include "data/stage/stage.h"

cAttack& AddAttack(cCharaBase* owner, int cmdKind, const cEdShot& shot, const ShotLaunch& launch) {
    ActorWorld& world = World();
    const int32_t id = world.TakeAttackId();
    // Made where it stays: the links it takes in Init point at this very element.
    cAttack& attack = world.Attacks().Emplace(id, AttackSide(owner, shot));
    attack.Init(id, owner, cmdKind, shot, launch);
    return attack;
}

void EraseAttack(cAttack& attack) {
    World().Attacks().Remove(&attack);
}

void RemoveAttackByCommand(cAttack& attack) {
    if (World().ContactPassRunning() != 0) {
        attack.at.bDead = 1;
        World().NoteDeadAttack();
    } else {
        EraseAttack(attack);
    }
}

bool StepAttack(cAttack& attack, bool firstSubStep) {
    AttackPass pass(World());
    return StepAttack(pass, attack, firstSubStep);
}

void StepAttacks(ObjectStore<cAttack>& attacks, bool firstSubStep, AttackBoxes* boxes,
                 const GridFrame& frame) {
    AttackPass pass(World());
    if (boxes) boxes->Start(attacks, frame);
    for (size_t i = 0; i < attacks.Size(); ++i) {
        cAttack* attack = attacks.At(i);
        if (!attack || StepAttack(pass, *attack, firstSubStep)) continue;
        if (boxes) boxes->Record(attacks, i, *attack);
    }
    if (boxes) boxes->Finish(attacks);
}
