#pragma once
// The tween of a character effect: a value that runs from a start to an end value over the
// effect's time, one step per drawn frame, normally, reversed or there and back, once or for
// ever. Every character has one. The prepared forward and reversed states of every database
// entry are built once at start-up (`InitDbWorkTableA`); starting an effect copies one.
#include <cstdint>
#include <vector>

#include "base/state_fields.h"

struct cDbCharaEffect;

// Effect modes.
enum : int32_t { CEFF_MODE_NORMAL = 0, CEFF_MODE_REVERSED = 1, CEFF_MODE_BOTH_WAYS = 2 };

class cCharaEffectInst {
public:
    int16_t nEffect = 0;  // database entry, 0 = no effect
    const cDbCharaEffect* pEntry = nullptr;
    int32_t nMode = CEFF_MODE_NORMAL;
    int32_t bLoop = 0;
    int32_t bReversed = 0;
    int32_t nSpare = 0;
    int32_t nStart = 0;
    int32_t nEnd = 0;
    double dCurrent = 0;
    double dStep = 0;  // per frame
    double dCounter = 0;
    int32_t nTime = 0;        // tenths of a second
    int32_t nPhase = 0;       // wave phase in degrees, or the blink counter in frames
    int32_t nBlinkState = 0;  // blink: 1 shown; half-transparent: 1 hidden

    // Fills a prepared element from entry n of the database, or of its reversed copy.
    void Prepare(int16_t n, int reversed);
    // Takes over the running values of a prepared element.
    void Apply(const cCharaEffectInst& prepared);
    void Start(int16_t n, int32_t mode, int32_t loop);
    // The next pass of a looping or there-and-back effect.
    void Restart();
    // One frame of the tween; 1 when the effect has ended.
    int Step();
    void Reset();
    // The database kind of the running entry (0 without one).
    int32_t Kind() const;

    static constexpr auto Fields() {
        using C = cCharaEffectInst;
        return std::tuple{state::Field("effect", &C::nEffect),
                          state::Skip("entry", &C::pEntry),  // the database entry of nEffect
                          state::Field("mode", &C::nMode),
                          state::Field("loop", &C::bLoop),
                          state::Field("reversed", &C::bReversed),
                          state::Field("spare", &C::nSpare),
                          state::Field("start", &C::nStart),
                          state::Field("end", &C::nEnd),
                          state::Field("current", &C::dCurrent),
                          state::Field("step", &C::dStep),
                          state::Field("counter", &C::dCounter),
                          state::Field("time", &C::nTime),
                          state::Field("phase", &C::nPhase),
                          state::Field("blinkState", &C::nBlinkState)};
    }
};

// The prepared tables, one element per character-effect database entry.
extern std::vector<cCharaEffectInst> CharaEffectForward;
extern std::vector<cCharaEffectInst> CharaEffectReversed;

// Builds both tables from the loaded database (start-up, after the databases are loaded).
void InitDbWorkTableA();
