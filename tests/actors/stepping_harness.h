#pragma once
// Runs one character through logic steps in the order of the play frame, over a FakeWorld
// whose solid cells stand in for the block tests of the play scene (landing on a floor and
// hitting a ceiling). Every step adds a trace row; Format() prints them with 17 significant
// digits so a failing check shows the whole path.
#include <functional>
#include <string>
#include <vector>

#include "actor_fakes.h"

struct TraceRow {
    int step;
    double x, y, vx, vy, knockX, knockY;
};

class SteppingHarness {
public:
    SteppingHarness(FakeWorld& world, TestChara& chara) : m_world(world), m_chara(chara) {}

    // Called in the character's per-step preparation, where flows and commands act.
    std::function<void(TestChara&, int step)> prepare;

    // Runs `steps` logic steps.
    void Run(int steps);
    // Runs until the character lands (at most `limit` steps); the landing step or -1.
    int RunUntilLanded(int limit);

    const std::vector<TraceRow>& Trace() const { return m_trace; }
    std::string Format() const;

private:
    void Step();
    // The stand-in for the vertical block test: a bottom in a solid cell lands, a top in one
    // hits the ceiling; standing is tracked through the cell under the feet.
    void TestBlocksY();

    FakeWorld& m_world;
    TestChara& m_chara;
    std::vector<TraceRow> m_trace;
    int m_step = 0;
    bool m_landed = false;
};

// The stand-in for the play scene's vertical block test, for any character: a bottom in a solid
// cell lands, a top in one hits the ceiling; standing is tracked through the cell under the
// feet. True when the character landed.
bool StandInBlocksY(FakeWorld& world, cCharaBase& c);

// A character of a w x h hit box (cell 32 x 32, bottom-aligned insets) at map dots (x, y).
void SetUpChara(TestChara& c, int op, int moveType, int w, int h, double x, double y);
