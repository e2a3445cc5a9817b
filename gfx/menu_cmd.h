#pragma once
// Menu commands and the command window. A menu is a vector of cCmd entries, each an enabled
// flag and a caption (CP932); disabled entries are hidden, and a menu position counts only
// the enabled ones.
#include <cstdint>
#include <string>
#include <vector>

struct DDSURFACEDATA;

struct cCmd {
    int32_t bEnabled = 1;
    std::string strCaption;

    // Entries whose enabled flag is not 0.
    static int CountEnabled(const std::vector<cCmd>& menu);
    // The vector index of the n-th enabled entry (n from 0); 0 when there is none.
    static int GetCmdNum(int n, const std::vector<cCmd>& menu);
};

// A framed box of the enabled captions in font 1, one 16-dot row each, the first 16 dots of a
// row left for the cursor. Nothing when no enabled entry has a caption.
void DrawCmdWindow(DDSURFACEDATA* dst, int x, int y, const std::vector<cCmd>& menu);
// The left edge that centres the command window on `x` (x itself when nothing is shown).
int GetCmdWindowX(int x, const std::vector<cCmd>& menu);
