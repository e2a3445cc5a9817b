#pragma once
// The geometry the solid characters share: position boxes, lines and overlap sizes.
#include "actors/chara_base.h"

// The box an object had at the start of its step.
inline cDRect SavedBox(const cCharaBase& c) {
    return {c.ch.dSavedX, c.ch.dSavedY, c.ch.dSavedRight, c.ch.dSavedBottom};
}

// The overlap of `o` with `k`: width = o.right - k.left + 1 when k.left lies in
// (o.left, o.right], else k.right - o.left + 1; the height likewise; both 0 when the boxes do
// not touch.
struct OverlapSize {
    double w = 0;
    double h = 0;
};
inline OverlapSize OverlapOf(const cDRect& o, const cDRect& k) {
    if (!o.Overlaps(k)) return {};
    OverlapSize s;
    s.w = (k.left > o.left && k.left <= o.right) ? o.right - k.left + 1 : k.right - o.left + 1;
    s.h = (k.top > o.top && k.top <= o.bottom) ? o.bottom - k.top + 1 : k.bottom - o.top + 1;
    return s;
}

// A live solid character: a block character that is active and not dying.
inline bool IsLiveSolid(const cCharaBase& c) {
    return c.def.bBlockChara != 0 && c.mv.bActive && !c.ch.bDying;
}

class cPlayScene;
// The solid characters against an object under gravity (solids_gravity.cpp): BLOCK_TEST_OK,
// or BLOCK_TEST_DESTROYED when it is crushed.
int ResolveSolidsUnderGravity(cPlayScene& scene, cCharaBase& object);
// Whether a live solid character other than `ownId` and `excludedId` touches `box`.
bool SolidOverlapsBox(cPlayScene& scene, const cDRect& box, int32_t ownId, int32_t excludedId);
