#pragma once
// The slot list the title and world-map menus show, drawn from the slot summaries.
#include <vector>

#include "data/user/save_slots.h"

struct DDSURFACEDATA;

// The save date of a used slot with font 1.
void DrawSlotDate(const cSlotInfo& slot, DDSURFACEDATA* sd, int x, int y);
// Slots first .. first + rows - 1 in a window box of font 1, 320 dots wide, 16 per row.
void DrawSlotList(DDSURFACEDATA* sd, int x, int y, const std::vector<cSlotInfo>& slots, int first,
                  int rows);
