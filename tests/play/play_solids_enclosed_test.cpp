// The crush test of an object that touches no solid character where it now stands: it is
// crushed only when solid characters touch all four edges of its start-of-step box. The
// resolution decides this from what it saw on its way through the solid characters; it must
// agree with the full enclosure test for any boxes, upright or not.
#include <gtest/gtest.h>

#include <random>

#include "play/solids.h"
#include "play_contacts_rig.h"

namespace {

constexpr cDRect kStart{400, 400, 431, 431};
constexpr cDRect kAway{500, 400, 531, 431};  // clear of every solid character below

// A solid character touching each edge of the start box from outside.
constexpr cDRect kAtEdge[4] = {
    {390, 405, 400, 420},  // left
    {431, 405, 440, 420},  // right
    {410, 390, 420, 400},  // top
    {410, 431, 420, 440},  // bottom
};

cChara& AddSolid(ContactRig& rig, int32_t id, const cDRect& box) {
    cChara& k = rig.AddChara(id, 1, box);
    k.def.bBlockChara = 1;
    return k;
}

TEST(PlaySolidsEnclosed, MovedAwayIsCrushedOnlyWhenAllFourStartEdgesAreTouched) {
    for (int missing = -1; missing < 4; ++missing) {
        ContactRig rig;
        for (int e = 0; e < 4; ++e)
            if (e != missing) AddSolid(rig, 20 + e, kAtEdge[e]);
        cChara& c = rig.AddChara(30, 2, kStart);  // its start-of-step box
        ContactRig::Place(c, kAway);
        EXPECT_EQ(rig.Scene().ResolveContacts(c), missing < 0 ? 2 : 0) << "missing " << missing;
    }
}

TEST(PlaySolidsEnclosed, DyingOrOwnSolidCharactersDoNotEnclose) {
    for (int which = 0; which < 2; ++which) {
        ContactRig rig;
        cChara* edges[4];
        for (int e = 0; e < 4; ++e) edges[e] = &AddSolid(rig, 20 + e, kAtEdge[e]);
        if (which == 0) edges[2]->ch.bDying = 1;
        if (which == 1) edges[3]->mv.bActive = 0;
        cChara& c = rig.AddChara(30, 2, kStart);
        ContactRig::Place(c, kAway);
        EXPECT_EQ(rig.Scene().ResolveContacts(c), 0) << which;
    }
}

double Coord(std::mt19937& g, double lo, double hi) {
    return std::floor(std::uniform_real_distribution<double>(lo, hi)(g));
}

cDRect RandomBox(std::mt19937& g, double lo, double hi, bool maybeInverted) {
    const double x = Coord(g, lo, hi), y = Coord(g, lo, hi);
    cDRect r{x, y, x + Coord(g, 4, 48), y + Coord(g, 4, 48)};
    if (maybeInverted && g() % 4 == 0) std::swap(r.left, r.right);
    if (maybeInverted && g() % 4 == 0) std::swap(r.top, r.bottom);
    return r;
}

TEST(PlaySolidsEnclosed, AgreesWithTheFullEnclosureTestOnRandomLayouts) {
    int compared = 0, enclosed = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        std::mt19937 g(seed);
        ContactRig rig;
        const int solids = 1 + static_cast<int>(g() % 12);
        for (int i = 0; i < solids; ++i) {
            cChara& k = AddSolid(rig, 20 + i, RandomBox(g, 360, 470, false));
            k.ch.bDying = g() % 10 == 0;
        }
        cChara& c = rig.AddChara(100, 2, RandomBox(g, 380, 440, true));
        ContactRig::Place(c, RandomBox(g, 360, 470, g() % 3 == 0));
        // Only an object clear of every solid character where it stands keeps still until
        // the crush test; the full test, asked first, is then the answer.
        const cDRect now = PositionBox(c);
        bool clear = true;
        for (const cCharaBase* k : rig.Scene().BlockCharas())
            if (IsLiveSolid(*k) && PositionBox(*k).Overlaps(now)) clear = false;
        if (!clear) continue;
        const int expected = rig.Scene().IsEnclosed(c, SavedBox(c)) ? 2 : 0;
        ASSERT_EQ(rig.Scene().ResolveContacts(c), expected) << "seed " << seed;
        ++compared;
        enclosed += expected != 0;
    }
    // The layouts reach both answers often enough to mean something.
    EXPECT_GT(compared, 500);
    EXPECT_GT(enclosed, 20);
}

}  // namespace
