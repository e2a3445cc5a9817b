#pragma once
// Named views of the stage header's 49 geometry values (hit sizes, boxes, display settings):
// the one place that knows which entry is which. Entries are numbered from 1 as the header
// lists them.
#include <cstdint>

#include "data/stage/stage.h"

struct BoxSize {
    int32_t w = 0;
    int32_t h = 0;
};

class ActorGeometry {
public:
    explicit ActorGeometry(const cStageData& stage) : m_g(stage.geometry) {}

    // The hero: 1..24.
    BoxSize HeroHit(bool floating) const { return Pair(floating ? 3 : 1); }
    BoxSize HeroBody(bool floating) const { return Pair(floating ? 7 : 5); }
    BoxSize HeroShotBox() const { return Pair(9); }
    BoxSize HeroExtraBox() const { return Pair(11); }
    bool HeroHitBottomAligned(bool floating) const { return At(floating ? 14 : 13) != 0; }
    bool HeroBodyBottomAligned(bool floating) const { return At(floating ? 16 : 15) != 0; }
    // Display mode (0 hidden, 1, 2) and colour number (0..7) of box n (0..3).
    int32_t HeroBoxDisplay(int n) const { return At(17 + n); }
    int32_t HeroBoxColour(int n) const { return At(21 + n); }
    // Characters: 25..38.
    BoxSize CharaHit(bool floating) const { return Pair(floating ? 27 : 25); }
    BoxSize CharaBody(bool floating) const { return Pair(floating ? 31 : 29); }
    BoxSize CharaShotBox() const { return Pair(33); }
    bool CharaHitBottomAligned(bool floating) const { return At(floating ? 36 : 35) != 0; }
    bool CharaBodyBottomAligned(bool floating) const { return At(floating ? 38 : 37) != 0; }
    // Items and shots: 39..46.
    BoxSize ItemHit() const { return Pair(39); }
    BoxSize PlayerShot() const { return Pair(41); }
    BoxSize ComputerShot() const { return Pair(45); }

    int32_t At(int n) const { return n >= 1 && n <= kGeometryCount ? m_g[n - 1] : 0; }

private:
    BoxSize Pair(int n) const { return BoxSize{At(n), At(n + 1)}; }
    const std::array<int32_t, kGeometryCount>& m_g;
};
