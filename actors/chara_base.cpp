#include "actors/chara_base.h"

cCharaBase::cCharaBase() {
    effect.Reset();
}

cCharaBase::~cCharaBase() {
    UnlinkAll();
}

void cCharaBase::CopyFrom(const cCharaBase& other) {
    if (&other == this) return;
    CopyBase(other);
    def = other.def;
    ch = other.ch;
    flow = other.flow;
    // The copied instances are numbered by their places.
    flow.Relink();
    vars = other.vars;
    immunity = other.immunity;
    effect = other.effect;
    body = other.body;
    shot = other.shot;
}

std::array<int32_t, 9> cCharaBase::DefInPlay() const {
    return {def.nSize,       def.bTransparent,    def.bFacingLock,
            def.nInvincible, def.bAutoScrollSync, def.nGraphicKind,
            def.nGraphic,    def.nPatternBase,    def.nFlight};
}
