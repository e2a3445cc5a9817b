#pragma once
// Menus of the system data on screen: positions count only the enabled commands, and the
// command window shows their captions.
#include <vector>

#include "data/system/menu_cmd.h"

struct DDSURFACEDATA;

// Entries whose enabled flag is not 0.
int CountEnabledCmds(const std::vector<cCmd>& menu);
// The vector index of the n-th enabled entry (n from 0); 0 (with a debug box) when there is none.
int GetCmdNum(int n, const std::vector<cCmd>& menu);
// The command window of a menu's enabled captions, and the left edge that centres it on `x`.
void DrawCmdWindow(DDSURFACEDATA* dst, int x, int y, const std::vector<cCmd>& menu);
int GetCmdWindowX(int x, const std::vector<cCmd>& menu);
