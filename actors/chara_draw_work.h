#pragma once
// Blank work surfaces the character drawing composes into: a scaled character is drawn at its
// size before an effect bends it, a rotated or lens-bent one may pass through a second. They
// belong to the drawing layer that made them and are made again after it starts anew.
struct DDSURFACEDATA;

enum CharaWorkSlot : int { CHARA_WORK_PICTURE = 0, CHARA_WORK_SHAPE = 1, CHARA_WORK_COUNT = 2 };

// Work surface `slot`, at least w x h dots, with the w x h rectangle at (0, 0) cleared to the
// transparent colour; null when the layer cannot make it or a size is not positive.
DDSURFACEDATA* CharaWorkSurface(int slot, int w, int h);
// Releases the work surfaces (before the layer they belong to goes away).
void ReleaseCharaWorkSurfaces();
