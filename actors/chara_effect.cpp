#include "actors/chara_effect.h"

#include <cmath>
#include <limits>

#include "base/guarded_access.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"

std::vector<cCharaEffectInst> CharaEffectForward;
std::vector<cCharaEffectInst> CharaEffectReversed;

void cCharaEffectInst::Prepare(int16_t n, int reversed) {
    nEffect = n;
    std::vector<cDbCharaEffect>& db = reversed ? Database.CharaEffectWork : Database.CharaEffect;
    const cDbCharaEffect& e = cVector::At(db, n);
    pEntry = &e;
    nTime = e.nParam[FX_TIME];
    const int32_t kind = e.nKind;
    if (kind == CEFF_BLINK || kind == CEFF_TRANSLUCENT) {
        nStart = 0;
        nEnd = nTime;
        dCurrent = 0;
        dStep = 1.0 / 6;
        nPhase = 0;
        nBlinkState = 0;
    } else if (kind >= 1 && kind <= 16) {
        // The reversed state runs from parameter 2 to parameter 1. The entry itself is left
        // as it is, so preparing again gives the same table.
        const int32_t p1 = e.nParam[FX_P2];
        const int32_t p2 = e.nParam[FX_P3];
        nStart = reversed ? p2 : p1;
        nEnd = reversed ? p1 : p2;
        dCurrent = nStart;
        const double diff = std::fabs(static_cast<double>(nEnd) - nStart);
        // A time of 0 (a damaged entry) ends the tween at its first step.
        dStep = nTime > 0 ? diff / (nTime * 6.0) : std::numeric_limits<double>::infinity();
        if (kind == CEFF_WAVE_H || kind == CEFF_WAVE_V) nPhase = 0;
    }
    if (kind != CEFF_NONE && nStart == nEnd) {
        // Equal values: the effect simply runs for its time.
        dStep = 1.0 / 6;
        dCounter = 0;
    }
}

void cCharaEffectInst::Apply(const cCharaEffectInst& p) {
    pEntry = p.pEntry;
    nStart = p.nStart;
    nEnd = p.nEnd;
    dCurrent = p.dCurrent;
    dStep = p.dStep;
    dCounter = p.dCounter;
    nTime = p.nTime;
    nPhase = p.nPhase;
    nBlinkState = p.nBlinkState;
}

void cCharaEffectInst::Start(int16_t n, int32_t mode, int32_t loop) {
    if (mode == CEFF_MODE_REVERSED) {
        Apply(cVector::At(CharaEffectReversed, n));
        bReversed = 1;
    } else {
        Apply(cVector::At(CharaEffectForward, n));
        bReversed = 0;
    }
    nEffect = n;
    nMode = mode;
    bLoop = loop;
    nSpare = 0;
}

void cCharaEffectInst::Restart() {
    if (nMode == CEFF_MODE_BOTH_WAYS) bReversed = bReversed ? 0 : 1;
    Apply(cVector::At(bReversed ? CharaEffectReversed : CharaEffectForward, nEffect));
    nSpare = 0;
}

int cCharaEffectInst::Step() {
    bool running;
    if (nStart == nEnd) {
        dCounter += dStep;
        running = dCounter <= nTime;
    } else if (nStart < nEnd) {
        dCurrent += dStep;
        running = dCurrent <= nEnd;
    } else {
        dCurrent -= dStep;
        running = dCurrent >= nEnd;
    }
    if (running) return 0;
    if (bLoop) {
        Restart();
        return 0;
    }
    if (nMode == CEFF_MODE_BOTH_WAYS && bReversed == 0) {
        Restart();  // the way back
        return 0;
    }
    return 1;
}

void cCharaEffectInst::Reset() {
    nEffect = 0;
    pEntry = nullptr;
    bLoop = 0;
    bReversed = 0;
}

int32_t cCharaEffectInst::Kind() const {
    return pEntry ? pEntry->nKind : CEFF_NONE;
}

void InitDbWorkTableA() {
    // The reversed states read the work copy; it must have an entry for every entry.
    if (Database.CharaEffectWork.size() != Database.CharaEffect.size()) {
        Database.CharaEffectWork = Database.CharaEffect;
    }
    InitDbWorkTable(CharaEffectForward, CharaEffectReversed, Database.CharaEffect.size());
}
