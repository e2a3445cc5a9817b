#pragma once
// The command window: a framed box of a menu's shown captions (CP932) in font 1, one 16-dot
// row each, the first 16 dots of a row left for the cursor.
#include <string>
#include <vector>

struct DDSURFACEDATA;

// A row of a command window (and of the lists drawn like one).
inline constexpr int kCmdRowHeight = 16;

// Nothing when no caption has a character.
void DrawCmdWindow(DDSURFACEDATA* dst, int x, int y, const std::vector<std::string>& captions);
// The left edge that centres the command window on `x` (x itself when nothing is shown).
int GetCmdWindowX(int x, const std::vector<std::string>& captions);
