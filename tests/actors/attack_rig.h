#pragma once
// A stage for shot tests: a 20 x 15 block stage scrolled to its start (320, 320), and a
// computer-operated owner whose 32 x 32 cell sits at screen (160, 96)-(191, 127), in the
// stage's character store so that slashes find it by id.
#include <vector>

#include "actor_fakes.h"
#include "actors/attack.h"
#include "actors/formation.h"
#include "actors/trajectory.h"

struct AttackRig {
    explicit AttackRig(int level = 10, double gravity = 1.0, int facing = 1)
        : world(20, 15, level, gravity), owner(world.charas.Emplace<TestChara>(kOwnerId, 1)) {
        MoverInit in;
        in.id = kOwnerId;
        in.op = 1;
        in.side = 1;
        in.hitW = in.hitH = in.cellW = in.cellH = 32;
        in.facing = facing;
        in.moveType = 1;
        owner.Init(in);
        owner.mv.dX = 480;
        owner.mv.dY = 416;
        owner.ClampX(CLAMP_MAP);
        owner.ClampY(CLAMP_MAP);
        owner.CalcScreenRect();
        rec.nCount = 1;
        rec.nSpeed = 50;
        rec.nDirection = DIR_FRONT;
        rec.bShooterSide = 1;
        // Angle offsets are left unmirrored unless a test asks: a mirrored 0 is 360, which
        // turns a straight shot by the cosine rather than by its direction code.
        rec.bMirrorAngle = 0;
    }

    // A character of side 2 whose 32 x 32 cell has its top-left at map (x, y).
    TestChara& AddChara(int id, double x, double y, int side = 2) {
        return AddTestChara(world.charas, id, side, 1, x, y);
    }

    // The attacks in the store, in creation order.
    std::vector<cAttack*> Attacks() const {
        std::vector<cAttack*> out;
        for (size_t i = 0; i < world.attacks.Size(); ++i)
            if (cAttack* a = world.attacks.At(i)) out.push_back(a);
        return out;
    }
    cAttack& Fire() {
        FireShot(owner, rec);
        return *Attacks().back();
    }
    // Steps every attack once in the play frame's order; erased ones leave the store.
    void Step(bool firstSubStep = false) { StepAttacks(world.attacks, firstSubStep); }

    static constexpr int kOwnerId = 100;
    FakeWorld world;
    RecordingFlows flows;
    TestChara& owner;
    cEdShot rec;
};
