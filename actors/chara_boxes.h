#pragma once
// The boxes of a character or the hero, scaled by its size and placed at its position: shared
// by both, so that a box is placed one way whoever owns it.
#include <cstdint>

#include "actors/chara_base.h"

// Movement types 1..3 float: no gravity.
inline bool IsFloatingType(int moveType) {
    return moveType >= 1 && moveType <= 3;
}

inline void ScaleBox(CharaBox& box, int scale) {
    box.nInsetX = scale * box.nBaseInsetX;
    box.nInsetY = scale * box.nBaseInsetY;
    box.nW = scale * box.nBaseW;
    box.nH = scale * box.nBaseH;
}

// The box's edge is summed as a double: a place truncated to the end of the int range (an
// object far off the map) plus its inset would overflow an int. Any sum an int holds is the
// same either way.
inline void PlaceBoxX(CharaBox& box, int32_t x) {
    box.rect.left = static_cast<double>(x) + box.nInsetX;
    box.rect.right = box.rect.left + box.nW - 1;
}

inline void PlaceBoxY(CharaBox& box, int32_t y) {
    box.rect.top = static_cast<double>(y) + box.nInsetY;
    box.rect.bottom = box.rect.top + box.nH - 1;
}
