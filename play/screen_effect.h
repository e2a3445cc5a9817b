#pragma once
// The running screen effect's tween state (one in the play scene) and the two tables of ready
// states per screen-effect database entry, built once at start-up: the stored table from the
// entries as they are, the reversed table with start and end exchanged. Starting an effect
// copies a ready state; the play scene's draw steps it once per drawn frame.
#include <array>
#include <cstdint>
#include <vector>

#include "base/state_fields.h"

struct cDbScrEffect;

// Run modes of a screen effect.
enum : int32_t { SEFF_MODE_NORMAL = 0, SEFF_MODE_REVERSED = 1, SEFF_MODE_BOTH_WAYS = 2 };

class cScrEffectInst {
public:
    int16_t nEffect = 0;  // database entry, 0 = no effect
    const cDbScrEffect* pRecord = nullptr;
    int32_t nMode = SEFF_MODE_NORMAL;
    int32_t bLoop = 0;
    int32_t bReversed = 0;  // the state came from the reversed table
    int32_t nCounter = 0;
    double dValue = 0;   // the tween value v
    double dValue2 = 0;  // the shake offset
    double dStep = 0;    // increment per frame
    int32_t nWork1 = 0;  // direction flag, x, or wave phase, by kind
    int32_t nWork2 = 0;  // y, or the blink counter
    int32_t nWork3 = 0;  // the blink phase
    int32_t bTimed = 0;
    double dTime = 0;
    int32_t nDuration = 0;  // tenths of a second
    // Start and end values as this state runs them (the reversed state has them exchanged),
    // so the database entries themselves never change.
    std::array<int32_t, 4> nParam{};

    void Prepare(int16_t n, int reversed);
    // Takes the record, the values and the timing of a ready state (not the number, the mode,
    // the loop, the pass flag or the counter).
    void Apply(const cScrEffectInst& prepared);
    void Start(int16_t n, int32_t mode, int32_t loop);
    void Restart();
    // One frame of the tween from `from` to `to`; 1 when the effect has finished.
    int Step(double from, double to);
    void Clear();
    int32_t Kind() const;
    int32_t P(int i) const { return nParam[static_cast<size_t>(i - 1)]; }

    static constexpr auto Fields() {
        using C = cScrEffectInst;
        return std::tuple{
            state::Field("effect", &C::nEffect),   state::Field("mode", &C::nMode),
            state::Field("loop", &C::bLoop),       state::Field("reversed", &C::bReversed),
            state::Field("counter", &C::nCounter), state::Field("value", &C::dValue),
            state::Field("value2", &C::dValue2),   state::Field("step", &C::dStep),
            state::Field("work1", &C::nWork1),     state::Field("work2", &C::nWork2),
            state::Field("work3", &C::nWork3),     state::Field("timed", &C::bTimed),
            state::Field("time", &C::dTime),       state::Field("duration", &C::nDuration)};
    }
};

extern std::vector<cScrEffectInst> ScrEffectForward;
extern std::vector<cScrEffectInst> ScrEffectReversed;

// Builds both tables from the loaded screen-effect database (start-up, after loading).
void InitDbWorkTableB();
