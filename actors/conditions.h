#pragma once
// The area a distance condition judges, shared by the test and its drawing: a span along one
// axis of the view around the character's sprite, or a circle around its hit-box centre.
#include <cstdint>

class cCharaBase;
struct cEdCond;
struct DDSURFACEDATA;

enum AreaAxis : int { AREA_NONE = -1, AREA_X = 0, AREA_Y = 1, AREA_CIRCLE = 2 };

struct AreaSpan {
    int axis = AREA_NONE;
    int64_t lo = 0;  // screen dots: left or top line
    int64_t hi = 0;  // right or bottom line
};

// Half blocks x 16 + dots, in 64 bits: both come from the file.
int64_t CondAreaSize(const cEdCond& cond);
// The judged span of shapes 0..5 (from the character's screen rectangle as last computed);
// AREA_CIRCLE for shape 6, AREA_NONE for other shapes.
AreaSpan CondAreaSpan(const cCharaBase& self, const cEdCond& cond);

// Draws the shown distance conditions of every character on screen (their appearance lists
// and their flows' lists). Without a target only the blink advances.
void DrawCondAreas(DDSURFACEDATA* target);
