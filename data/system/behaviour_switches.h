#pragma once
// Temporary: the accessors the actors read, until the full list of behaviour switches lands.
// The same declarations as the full header, so the merge takes that one as it is.
#include "data/system/system_data.h"

namespace switches_detail {
inline bool On(int32_t stored) {
    return stored != 0;
}
}  // namespace switches_detail

// On: steps toward a target and the hero's carry add the auto-scroll speed; off: objects
// synchronised with the screen take it as their carry. (on below 214)
inline bool SysAutoScrollCarry(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat214);
}
// On (with SysResizeKeepFeet): a resize keeps the hit box's bottom; off: the sprite's bottom.
// (on below 261)
inline bool SysResizeByHitBox(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat261);
}
// On: a resize ignores its caller's choice and follows SysResizeByHitBox. (on below 831; the
// same field as CompatResizeNoRequest)
inline bool SysResizeKeepFeet(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat831);
}
// On: a head hit keeps the vertical knock-back speed. (on below 781)
inline bool SysCeilingKeepsKnockY(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat781);
}
// On: the vertical knock-back share is replaced in every step, not only near rest.
// (on below 841)
inline bool SysVerticalKnockFree(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat841);
}
