// The grid-assisted contact pass against the plain list walk on random stages: sides,
// breakable and piercing attacks, slashes, invincible and off-screen characters, and death
// flows that move, summon and remove characters and remove attacks in the middle of the pass.
// Both must give the same events in the same order and leave the same stage.
//
// Long run: QUORVEX_CONTACT_SEEDS=100000 ctest --test-dir build -R PlayContactsProperty
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "play_contacts_rig.h"

namespace {

struct Outcome {
    std::vector<std::string> log;
    std::string state;
    int result = 0;
};

double Pick(std::mt19937& g, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(g);
}
int PickInt(std::mt19937& g, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(g);
}

cDRect RandomBox(std::mt19937& g) {
    const double x = std::floor(Pick(g, 300, 700));
    const double y = std::floor(Pick(g, 300, 560));
    return {x, y, x + PickInt(g, 8, 60), y + PickInt(g, 8, 60)};
}

std::string StateOf(ContactRig& rig) {
    std::ostringstream out;
    auto& charas = rig.Scene().Charas();
    for (size_t i = 0; i < charas.Size(); ++i) {
        if (const cCharaBase* c = charas.At(i))
            out << "c" << c->mv.nObjId << ":" << c->ch.nHp << "," << c->ch.bDying << ","
                << c->ch.nInvincible << "," << c->mv.dX << ";";
    }
    if (const cCharaBase* h = rig.Scene().Heroes().At(0)) out << "h" << h->ch.nHp << ";";
    auto& attacks = rig.Scene().Attacks();
    for (size_t i = 0; i < attacks.Size(); ++i) {
        if (const cAttack* a = attacks.At(i)) {
            out << "a" << a->mv.nObjId << "[";
            for (int32_t id : a->hitIds) out << id << ",";
            out << "];";
        }
    }
    return out.str();
}

// How the pass runs: the list walk or the grids, straight on the placed stage or after the
// attacks' step (whose boxes the grids then take instead of reading the attacks).
struct PassMode {
    bool literal;
    bool stepFirst;
};

Outcome RunStage(uint32_t seed, PassMode mode) {
    const bool literal = mode.literal;
    std::mt19937 g(seed);
    ContactRig rig;
    rig.Scene().UseLiteralContactPass(literal);
    SystemData.bCompat763a = PickInt(g, 0, 1);
    SystemData.bCompat763b = PickInt(g, 0, 1);
    LoadedStage().nContactOption = PickInt(g, 0, 3) == 0;
    const int sides = PickInt(g, 2, 8);
    rig.AddHero(1, 0, RandomBox(g), PickInt(g, 1, 40));
    int32_t nextId = 10;
    const int charas = PickInt(g, 0, 30);
    for (int i = 0; i < charas; ++i) {
        cChara& c =
            rig.AddChara(nextId++, PickInt(g, 0, sides - 1), RandomBox(g), PickInt(g, 1, 6));
        c.def.nBodyPower = PickInt(g, -1, 3);
        c.def.bBlockChara = PickInt(g, 0, 9) == 0;
        c.def.nInvincible = static_cast<uint8_t>(PickInt(g, 0, 9) == 0 ? 2 : 0);
        c.ch.nInvincible = PickInt(g, 0, 7) == 0 ? 3 : 0;
        c.mv.bOnScreen = PickInt(g, 0, 5) != 0;
        c.mv.bActive = PickInt(g, 0, 9) != 0;
    }
    const int attacks = PickInt(g, 0, 60);
    for (int i = 0; i < attacks; ++i) {
        cAttack& a = rig.AddAttack(1000 + i, PickInt(g, 0, sides - 1), RandomBox(g),
                                   PickInt(g, 0, 3), PickInt(g, 0, 4) != 0);
        a.shotRec.bPierceChars = PickInt(g, 0, 2) == 0;
        a.shotRec.bPierceBlockChars = PickInt(g, 0, 2) == 0;
        a.shotRec.bCancellable = PickInt(g, 0, 4) == 0;
        a.shotRec.nVanish = static_cast<uint8_t>(PickInt(g, 0, 3));
        a.mv.bOnScreen = PickInt(g, 0, 5) != 0;
        // Held where they were placed through their step: a shot with its box and no speed.
        a.mv.bNoGravity = 1;
        a.mv.nHitW = a.at.nBoxW = static_cast<int32_t>(a.box.right - a.box.left) + 1;
        a.mv.nHitH = a.at.nBoxH = static_cast<int32_t>(a.box.bottom - a.box.top) + 1;
    }
    // Death flows that change the stage under the pass, the same in both runs.
    rig.flows.onFlowPass = [&](cCharaBase& dying) {
        std::mt19937 h(seed * 7919u + static_cast<uint32_t>(dying.mv.nObjId));
        auto& store = rig.Scene().Charas();
        switch (PickInt(h, 0, 4)) {
            case 0:
                if (store.Size() > 0)
                    if (cCharaBase* c = store.At(
                            static_cast<size_t>(PickInt(h, 0, static_cast<int>(store.Size()) - 1))))
                        ContactRig::Place(*c, RandomBox(h));
                break;
            case 1:
                rig.AddChara(nextId++, PickInt(h, 0, sides - 1), RandomBox(h), 2).def.nBodyPower =
                    1;
                break;
            case 2:
                if (store.Size() > 0)
                    store.Remove(store.IdAt(
                        static_cast<size_t>(PickInt(h, 0, static_cast<int>(store.Size()) - 1))));
                break;
            case 3: {
                auto& as = rig.Scene().Attacks();
                if (as.Size() > 0)
                    if (cAttack* a = as.At(
                            static_cast<size_t>(PickInt(h, 0, static_cast<int>(as.Size()) - 1))))
                        RemoveAttackByCommand(*a);
                break;
            }
            default:
                break;
        }
    };
    Outcome out;
    for (int pass = 0; pass < 2 && out.result == 0; ++pass) {
        if (mode.stepFirst) rig.Scene().StepAttacks(2);
        out.result = rig.Scene().CheckContacts();
        rig.Scene().Charas().Compact();
        rig.Scene().Attacks().Compact();
    }
    out.log = rig.log;
    out.state = StateOf(rig);
    return out;
}

TEST(PlayContactsProperty, GridPassEqualsTheListWalkOnRandomStages) {
    uint32_t seeds = 300;
    if (const char* env = std::getenv("QUORVEX_CONTACT_SEEDS"))
        seeds = static_cast<uint32_t>(std::atoi(env));
    size_t eventsAfterSteps = 0;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        for (const bool stepFirst : {false, true}) {
            const Outcome literal = RunStage(seed, {true, stepFirst});
            const Outcome grid = RunStage(seed, {false, stepFirst});
            ASSERT_EQ(grid.result, literal.result) << "seed " << seed << " step " << stepFirst;
            ASSERT_EQ(grid.log, literal.log) << "seed " << seed << " step " << stepFirst;
            ASSERT_EQ(grid.state, literal.state) << "seed " << seed << " step " << stepFirst;
            if (stepFirst) eventsAfterSteps += literal.log.size();
        }
    }
    // The attacks are still there to meet after their step.
    EXPECT_GT(eventsAfterSteps, seeds * 2);
}

}  // namespace
