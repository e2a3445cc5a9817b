#pragma once
// The launch values one formation hands to each object it creates: the volley, the speed and
// angle, range and lifetime, where the object starts and how it flies off, and the working
// values the spawners pass between their stages.
#include <cstdint>

struct ShotLaunch {
    int16_t nVolley = 0;  // volley index, the attack's clone value
    double dSpeed = 0;    // dots per frame
    int32_t nAngle = 0;   // degrees: 0 flies left, 90 up
    int32_t nRange = 0;   // half blocks
    int32_t nLife = 0;    // tenths of a second
    double dVx = 0;       // launch speed, dots per frame
    double dVy = 0;
    int32_t nX = 0;  // top-left of the object in map dots
    int32_t nY = 0;
    // Working values of the spawners.
    double dBaseX = 0;
    double dBaseY = 0;
    double dStepX = 0;  // between the objects of a line
    double dStepY = 0;
    int32_t nRowStepX = 0;  // between the rows of "落雷"
    int32_t nRowStepY = 0;
    int32_t nW = 16;  // object size
    int32_t nH = 16;
    int32_t nDx = 0;  // launch offset of the volley
    int32_t nDy = 0;
    int32_t nDir = 0;  // direction code
};
