// A shot record from a file of any version fired by an owner at a hit-judge level from 1 to
// 100 and stepped 200 logic steps: no crash, no leak, and every link between the owner, its
// targets and the attacks holds both ways after each step. The first four bytes choose the
// level, the owner and the command; the rest is the record file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "actors/attack.h"
#include "actors/formation.h"
#include "base/close_request.h"
#include "base/game_random.h"
#include "data/database/database.h"
#include "data/record/data_file.h"
#include "data/record/record_walk.h"
#include "tests/actors/actor_fakes.cpp"

namespace {

constexpr int kSteps = 200;

TestChara& AddChara(FakeWorld&, ObjectStore<cCharaBase>& store, int id, int side, int op, double x,
                    double y, int facing) {
    return AddTestChara(store, id, side, op, x, y, facing);
}

void Check(const std::vector<cCharaBase*>& charas, FakeWorld& world) {
    std::vector<cAttack*> attacks;
    for (size_t i = 0; i < world.attacks.Size(); ++i)
        if (cAttack* a = world.attacks.At(i)) attacks.push_back(a);
    if (!CheckLinks(charas, attacks).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    ReadContext options;
    cEdShot rec;
    const auto status = ReadDataBytes(data + 4, size - 4, "fuzz.shot", options,
                                      [&](DataReader& in) { rec::ReadRecord(in, rec); });
    if (!status.Ok()) return 0;

    const int level = data[0] % 100 + 1;
    FakeWorld world(20 + data[1] % 8, 15, level, (data[1] >> 3) % 4 * 0.5);
    RecordingFlows flows;
    world.axisX.dAutoSpeed = data[2] % 5 == 0 ? 0.25 : 0;  // now and then the screen scrolls
    world.axisY.dAutoSpeed = data[2] % 7 == 0 ? -0.25 : 0;
    GameSrand(data[3]);
    const int facing = data[2] & 1;
    const int op = (data[2] >> 1) & 1;
    TestChara& hero = AddChara(world, world.heroes, 1, 0, 0, 500, 500, 0);
    TestChara& owner = AddChara(world, world.charas, 2, 1, op, 320 + data[3] % 600,
                                320 + (data[3] * 7) % 440, facing);
    TestChara& other = AddChara(world, world.charas, 3, 2, 1, 700, 420, 1);
    for (int slot = 0; slot < kTargetSlots; ++slot)
        owner.SetTarget(slot, slot % 2 ? static_cast<cCharaBase*>(&hero) : &other);
    const std::vector<cCharaBase*> charas = {&hero, &owner, &other};

    const int command = (data[2] >> 2) % 5;
    if (command == 1) {
        ShotLaunch launch;
        AddAttack(&owner, CCMD_SWORD, rec, launch);
    } else if (command == 2) {
        SummonBlock(owner, rec, data[3] % 13);
        SummonChara(owner, rec, data[3] % 13);
        SummonItem(owner, rec, data[3] % 13);
    } else {
        FireShot(owner, rec, command == 4 ? data[3] % 13 : -1);
    }
    Check(charas, world);
    for (int step = 0; step < kSteps; ++step) {
        for (size_t i = 0; i < world.attacks.Size(); ++i)
            if (cAttack* a = world.attacks.At(i)) StepAttack(*a, step % level == 0);
        if (step == kSteps / 2 && (data[2] & 0x80)) world.charas.Remove(&other);
        world.attacks.Compact();
        // The check walks every link against every attack: with thousands of shots only
        // every 25th step, so one input stays within seconds.
        if (world.attacks.Size() < 200 || step % 25 == 0) Check(charas, world);
        for (size_t i = 0; i < world.attacks.Size(); ++i)
            if (cAttack* a = world.attacks.At(i)) a->Draw(nullptr, (step & 1) != 0);
    }
    ResetAppCloseRequest();
    return 0;
}
