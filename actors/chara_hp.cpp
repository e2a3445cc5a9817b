// HP and SP changes and the gauges that animate them. Sums are made in 64 bits: maxima come
// from definitions and status operations unclamped.
#include <algorithm>

#include "actors/chara_base.h"

namespace {

// Caps healing at what is missing, applies the change and keeps the value within 0..max.
void ApplyChange(int32_t& value, int32_t max, int64_t& amount) {
    if (amount > 0) amount = std::min<int64_t>(amount, int64_t{max} - value);
    int64_t next = int64_t{value} + amount;
    if (next < 0) next = 0;
    if (next > max) next = max;
    value = static_cast<int32_t>(next);
}

void StartGauge(HpGauge& gauge, int32_t value, int32_t max, int64_t amount) {
    // A gauge without a maximum has no scale to draw on.
    if (amount == 0 || max <= 0) return;
    gauge.nTimer = 120;
    gauge.nBar = static_cast<int32_t>(int64_t{value} * 50 / max);
    gauge.dChange = static_cast<double>(amount) * 50 / max;
    gauge.dShrink = gauge.dChange * (1.0 / 60);
}

}  // namespace

int cCharaBase::AddHp(int32_t amount, int ignoreInvincible, int startGauge) {
    // An invincible character refuses damage and a zero change; healing passes.
    if (!ignoreInvincible && amount <= 0 && def.nInvincible != 0) return 0;
    int64_t a = amount;
    ApplyChange(ch.nHp, ch.nMaxHp, a);
    if (ch.nHp <= 0) {
        ch.nHp = 0;
        return 1;
    }
    if (startGauge) StartGauge(ch.hpGauge, ch.nHp, ch.nMaxHp, a);
    return 0;
}

void cCharaBase::StartHpGauge(int32_t amount) {
    StartGauge(ch.hpGauge, ch.nHp, ch.nMaxHp, amount);
}

int cCharaBase::AddSp(int32_t amount, int startGauge) {
    int64_t a = amount;
    ApplyChange(ch.nSp, ch.nMaxSp, a);
    if (ch.nMaxSp <= 0) return 1;
    if (startGauge) StartGauge(ch.spGauge, ch.nSp, ch.nMaxSp, a);
    return 0;
}

void cCharaBase::StartSpGauge(int32_t amount) {
    StartGauge(ch.spGauge, ch.nSp, ch.nMaxSp, amount);
}
