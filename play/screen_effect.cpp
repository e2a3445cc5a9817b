#include "play/screen_effect.h"

#include <cmath>
#include <utility>

#include "base/guarded_access.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"

std::vector<cScrEffectInst> ScrEffectForward;
std::vector<cScrEffectInst> ScrEffectReversed;

namespace {
constexpr double kSixth = 1.0 / 6;

bool IsTweenKind(int32_t kind) {
    return (kind >= SEFF_SPLIT_H && kind <= SEFF_WAVE_V) ||
           (kind >= SEFF_ROTATE && kind <= SEFF_MOSAIC);
}
}  // namespace

void cScrEffectInst::Prepare(int16_t n, int reversed) {
    nEffect = n;
    bTimed = 0;
    std::vector<cDbScrEffect>& db = reversed ? Database.ScrEffectWork : Database.ScrEffect;
    const cDbScrEffect& e = cVector::At(db, n);
    pRecord = &e;
    nDuration = e.nParam[FX_TIME];
    for (int i = 0; i < 4; ++i)
        nParam[static_cast<size_t>(i)] = e.nParam[static_cast<size_t>(i + 1)];
    const int32_t kind = e.nKind;
    if (kind == SEFF_MOVE) {
        if (reversed) {
            std::swap(nParam[0], nParam[2]);
            std::swap(nParam[1], nParam[3]);
        }
        dValue = 0;
        dStep = kSixth;
        nWork1 = nParam[0];
        nWork2 = nParam[1];
    } else if (kind == SEFF_SHAKE_H || kind == SEFF_SHAKE_V) {
        dValue = 0;
        dValue2 = 0;
        dStep = kSixth;
        nWork1 = 0;
    } else if (kind == SEFF_BLINK) {
        dValue = 0;
        dStep = kSixth;
        nWork1 = nWork2 = nWork3 = 0;
    } else if (IsTweenKind(kind)) {
        if (reversed) std::swap(nParam[0], nParam[1]);
        dValue = nParam[0];
        if (nDuration > 0)
            dStep = std::fabs(static_cast<double>(nParam[1]) - nParam[0]) / (nDuration * 6.0);
        if (kind == SEFF_WAVE_H || kind == SEFF_WAVE_V) nWork1 = 0;
        if (nParam[0] == nParam[1]) {
            bTimed = 1;
            dStep = kSixth;
            dTime = 0;
        }
    }
    // A run time of 0 or less (a damaged entry) would divide by it or never end: such an
    // effect shows one frame and ends.
    if (kind != SEFF_NONE && nDuration <= 0) {
        bTimed = 1;
        dStep = kSixth;
        dTime = 0;
        nDuration = 0;
    }
}

void cScrEffectInst::Apply(const cScrEffectInst& p) {
    pRecord = p.pRecord;
    dValue = p.dValue;
    dValue2 = p.dValue2;
    dStep = p.dStep;
    nWork1 = p.nWork1;
    nWork2 = p.nWork2;
    nWork3 = p.nWork3;
    bTimed = p.bTimed;
    dTime = p.dTime;
    nDuration = p.nDuration;
    nParam = p.nParam;
}

void cScrEffectInst::Start(int16_t n, int32_t mode, int32_t loop) {
    if (mode == SEFF_MODE_REVERSED) {
        Apply(cVector::At(ScrEffectReversed, n));
        bReversed = 1;
    } else {
        Apply(cVector::At(ScrEffectForward, n));
        bReversed = 0;
    }
    nEffect = n;
    nMode = mode;
    nCounter = 0;
    bLoop = loop;
}

void cScrEffectInst::Restart() {
    if (nMode == SEFF_MODE_BOTH_WAYS) bReversed = bReversed ? 0 : 1;
    Apply(cVector::At(bReversed ? ScrEffectReversed : ScrEffectForward, nEffect));
    nCounter = 0;
}

int cScrEffectInst::Step(double from, double to) {
    bool running;
    if (bTimed) {
        dTime += dStep;
        running = dTime <= nDuration;
    } else if (to < from) {
        dValue -= dStep;
        running = std::trunc(dValue) >= to;
    } else {
        dValue += dStep;
        running = std::trunc(dValue) <= to;
    }
    if (running) return 0;
    if (bLoop || (nMode == SEFF_MODE_BOTH_WAYS && bReversed == 0)) {
        Restart();
        return 0;
    }
    return 1;
}

void cScrEffectInst::Clear() {
    nEffect = 0;
    pRecord = nullptr;
    bLoop = 0;
    bReversed = 0;
    bTimed = 0;
}

int32_t cScrEffectInst::Kind() const {
    return pRecord ? pRecord->nKind : SEFF_NONE;
}

void InitDbWorkTableB() {
    // The reversed states read the work copy; it must match the stored entries one for one.
    if (Database.ScrEffectWork.size() != Database.ScrEffect.size())
        Database.ScrEffectWork = Database.ScrEffect;
    InitDbWorkTable(ScrEffectForward, ScrEffectReversed, Database.ScrEffect.size());
}
